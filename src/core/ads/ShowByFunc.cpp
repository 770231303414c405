/*
 * Sets the visibility of objects from a query found by component type name and function name in
 * one process-wide table. Apply takes the first component on InvokeTarget that has a matching
 * query. Start applies it once, so queries must be registered before the widget starts; on a
 * lookup or type error the visibility stays as it was.
 */
#include "core/ads/ShowByFunc.h"

#include <map>
#include <utility>

#include "runtime/core/Log.h"
#include "runtime/scene/RectTransform.h"

namespace xq::core {

namespace {

std::map<std::pair<std::string, std::string>, ShowByFunc::Query>& Queries() {
  static std::map<std::pair<std::string, std::string>, ShowByFunc::Query> queries;
  return queries;
}

}  // namespace

void ShowByFunc::RegisterQuery(const std::string& typeName, const std::string& funcName, Query q) {
  // Registering the same pair again replaces the earlier query.
  Queries()[{typeName, funcName}] = std::move(q);
}

void ShowByFunc::ClearQueries() { Queries().clear(); }

void ShowByFunc::Apply() {
  if (!InvokeTarget || FuncName.empty()) return;
  runtime::Component* target = nullptr;
  const Query* query = nullptr;
  std::string className;
  for (runtime::Component* c : InvokeTarget->GetComponents<runtime::Component>()) {
    // Only for the error message: names the first component that is not a RectTransform.
    if (className.empty() && !dynamic_cast<runtime::RectTransform*>(c)) className = c->TypeName();
    auto it = Queries().find({c->TypeName(), FuncName});
    if (it != Queries().end()) {
      target = c;
      query = &it->second;
      className = c->TypeName();
      break;
    }
  }
  if (!query) {
    runtime::Log::Error("ShowByFunc: " + className + "." + FuncName + " not found!");
    return;
  }
  std::any answer = (*query)(*target);
  // The pointer form yields null instead of throwing, so an int answer of 1 is reported as an
  // error, not taken as true.
  const bool* r = std::any_cast<bool>(&answer);
  if (!r) {
    runtime::Log::Error("ShowByFunc: " + className + "." + FuncName + " should return bool!");
    return;
  }
  const bool visible = Show ? *r : !*r;
  if (Targets.empty()) {
    gameObject().SetActive(visible);
    return;
  }
  for (const std::string& path : Targets) {
    if (runtime::RectTransform* o = transform().Find(path))
      o->gameObject().SetActive(visible);
    else
      runtime::Log::Error("ShowByFunc: no target " + path);
  }
}

void ShowByFunc::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("InvokeTarget", runtime::SlotFor(InvokeTarget));
  v.String("FuncName", FuncName);
  v.Bool("Show", Show);
  v.Strings("Targets", Targets);
}

}  // namespace xq::core
