#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/GameObject.h"

namespace xq::core {

// Shows or hides objects by a named query of a screen: at its creation it
// asks the query FuncName of the screen component on InvokeTarget and makes
// its targets visible when the answer equals Show. Screens make their
// queries reachable by name with RegisterQuery.
class ShowByFunc final : public runtime::ComponentOf<ShowByFunc> {
 public:
  static constexpr const char* kTypeName = "ShowByFunc";
  // A query: the answer of the component it is asked of.
  using Query = std::function<std::any(runtime::Component&)>;

  runtime::Ref<runtime::GameObject> InvokeTarget;
  std::string FuncName;
  bool Show = true;
  // Paths of the target objects below this widget's object; none: itself.
  std::vector<std::string> Targets;

  // Makes `typeName.funcName` answerable.
  static void RegisterQuery(const std::string& typeName, const std::string& funcName, Query q);
  static void ClearQueries();

  void Fields(runtime::FieldVisitor& v) override;

  // Asks the query and applies the answer; also what creation does.
  void Apply();

 protected:
  void Start() override { Apply(); }
};

}  // namespace xq::core
