#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/client/RedPointEnum.h"
#include "core/links/ClientEvent.h"
#include "runtime/scene/GameObject.h"

namespace xq::core {

// The red dot of a button that leads to live features, and the process-wide
// registry of badge tests it asks, one per kind.
//
// The registry outlives logouts and restarts of the client; the feature
// models fill it again after each login. A badge carries the kinds it stands
// for (TypeList, set in the layout by member name), evaluates itself when
// created and again whenever RedPoint_UpdateEvent names one of its kinds,
// and shows its object while any of its kinds' tests is true.
class RedPointSystem final : public runtime::ComponentOf<RedPointSystem> {
 public:
  static constexpr const char* kTypeName = "RedPointSystem";
  using Test = std::function<bool()>;

  // The kinds this badge stands for, asked in this order.
  std::vector<RedPointEnum> TypeList;

  RedPointSystem() = default;
  RedPointSystem(const RedPointSystem& o) : ComponentOf(o), TypeList(o.TypeList) {}
  ~RedPointSystem() override;

  // Stores the test under the kind, replacing any earlier one. None and an
  // empty test are ignored.
  static void RedPointRegister(RedPointEnum type, Test test);
  // Whether the kind has a test.
  static bool HasTest(RedPointEnum type);
  // Runs the kind's test: false without one, and false (logged) when it throws.
  static bool Evaluate(RedPointEnum type);
  static const std::map<RedPointEnum, Test>& RedCallBackDic();
  // Makes the type known to layouts.
  static void Register();

  // Re-evaluates this badge for a kind: a kind it does not carry changes
  // nothing; None stands for all of them. The walk stops at the first true
  // test; a test that throws is logged and leaves the badge as it was.
  void UpdateRedPoint(RedPointEnum type);
  // The listener on RedPoint_UpdateEvent: args[0] is the kind; an event
  // without arguments, or with something else, changes nothing.
  void UpdateRedPoint(const ClientEvent& evt, const EventArgs& args);

  void Awake() override;
  void OnDestroy() override;
  void Fields(runtime::FieldVisitor& v) override;

 private:
  static std::map<RedPointEnum, Test>& dic();
  void stopListening();

  ListenerHandle listener_ = 0;
};

}  // namespace xq::core
