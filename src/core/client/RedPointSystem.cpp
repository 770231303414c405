/*
 * Keeps one process-wide map from badge kind to test, and switches each badge's object on or off
 * by asking those tests. Feature code stores a test through RedPointRegister; firing
 * RedPoint_UpdateEvent with a kind makes the listening badges that carry it ask their tests again.
 * Storing a test does not itself refresh a badge, so an existing badge needs the event afterwards.
 */
#include "core/client/RedPointSystem.h"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <utility>

#include "core/client/EventManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"

namespace xq::core {

namespace {

// The layout names of the kinds, by value.
const std::vector<const char*>& KindNames() {
  // The index is the enum value, since Fields casts between the two: OnlineGift is 4 and must stay
  // at position 4. A new kind needs its name at the matching place.
  static const std::vector<const char*> names = {"None",      "Sign",       "TimeGift",
                                                 "LuckyTurn", "OnlineGift", "NewYearSign"};
  return names;
}

}  // namespace

std::map<RedPointEnum, RedPointSystem::Test>& RedPointSystem::dic() {
  // Created on first use, so a test can be registered even from another file's static initialiser.
  static std::map<RedPointEnum, Test> tests;
  return tests;
}

void RedPointSystem::RedPointRegister(RedPointEnum type, Test test) {
  if (type == RedPointEnum::None || !test) return;
  dic()[type] = std::move(test);
}

bool RedPointSystem::HasTest(RedPointEnum type) { return dic().count(type) > 0; }

bool RedPointSystem::Evaluate(RedPointEnum type) {
  auto it = dic().find(type);
  if (it == dic().end()) return false;
  try {
    return it->second();
  } catch (const std::exception& e) {
    runtime::Log::Error("red point test " + std::to_string(static_cast<int>(type)) +
                        " failed: " + e.what());
  } catch (...) {
    runtime::Log::Error("red point test " + std::to_string(static_cast<int>(type)) + " failed");
  }
  return false;
}

const std::map<RedPointEnum, RedPointSystem::Test>& RedPointSystem::RedCallBackDic() {
  return dic();
}

void RedPointSystem::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<RedPointSystem>();
}

RedPointSystem::~RedPointSystem() { stopListening(); }

void RedPointSystem::Awake() {
  UpdateRedPoint(RedPointEnum::None);
  // Dropping any earlier listener first keeps a repeated Awake from registering twice and losing
  // the first handle.
  stopListening();
  listener_ = EventManager::RedPoint_UpdateEvent.Register(
      [this](const ClientEvent& e, const EventArgs& args) { UpdateRedPoint(e, args); }, Token());
}

void RedPointSystem::OnDestroy() { stopListening(); }

void RedPointSystem::stopListening() {
  if (listener_ == 0) return;
  EventManager::RedPoint_UpdateEvent.Remove(listener_);
  listener_ = 0;
}

void RedPointSystem::UpdateRedPoint(const ClientEvent&, const EventArgs& args) {
  if (args.empty()) return;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing.
  if (const auto* kind = std::any_cast<RedPointEnum>(&args[0])) UpdateRedPoint(*kind);
}

void RedPointSystem::UpdateRedPoint(RedPointEnum type) {
  if (type != RedPointEnum::None &&
      std::find(TypeList.begin(), TypeList.end(), type) == TypeList.end()) {
    return;
  }
  bool show = false;
  try {
    // The carried kinds are asked again, not just the one named: if Sign turns false while
    // OnlineGift is still true, the badge has to stay shown.
    for (RedPointEnum kind : TypeList) {
      auto it = dic().find(kind);
      if (it != dic().end() && it->second()) {
        show = true;
        break;
      }
    }
  } catch (const std::exception& e) {
    runtime::Log::Error(std::string("red point badge: a test failed: ") + e.what());
    return;
  } catch (...) {
    runtime::Log::Error("red point badge: a test failed");
    return;
  }
  gameObject().SetActive(show);
}

void RedPointSystem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  std::vector<std::string> names;
  for (RedPointEnum kind : TypeList) {
    const auto i = static_cast<size_t>(kind);
    if (i < KindNames().size()) names.emplace_back(KindNames()[i]);
  }
  v.Strings("TypeList", names);
  // TypeList is rebuilt from whatever names holds after the visitor has seen it. Sign and
  // OnlineGift go out as their names and come back from positions 1 and 4.
  TypeList.clear();
  for (const std::string& name : names) {
    auto it = std::find(KindNames().begin(), KindNames().end(), name);
    if (it == KindNames().end()) {
      runtime::Log::Error("RedPointSystem: unknown kind \"" + name + "\" in TypeList");
      continue;
    }
    TypeList.push_back(static_cast<RedPointEnum>(it - KindNames().begin()));
  }
}

}  // namespace xq::core
