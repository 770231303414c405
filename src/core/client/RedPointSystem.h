#pragma once

#include <functional>
#include <map>

#include "core/client/RedPointEnum.h"

namespace xq::core {

// The process-wide registry of badge tests, one per kind. It outlives
// logouts and restarts of the client; the feature models fill it again after
// each login. The badge widget that asks it belongs to the screens.
class RedPointSystem {
 public:
  using Test = std::function<bool()>;

  // Stores the test under the kind, replacing any earlier one. None and an
  // empty test are ignored.
  static void RedPointRegister(RedPointEnum type, Test test);
  // Whether the kind has a test.
  static bool HasTest(RedPointEnum type);
  // Runs the kind's test: false without one, and false (logged) when it throws.
  static bool Evaluate(RedPointEnum type);
  static const std::map<RedPointEnum, Test>& RedCallBackDic();

 private:
  static std::map<RedPointEnum, Test>& dic();
};

}  // namespace xq::core
