#include "core/client/RedPointSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "runtime/core/Log.h"

namespace xq::core {

std::map<RedPointEnum, RedPointSystem::Test>& RedPointSystem::dic() {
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

}  // namespace xq::core
