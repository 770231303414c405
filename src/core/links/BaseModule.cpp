/*
 * Guards a module's completion callback against a second call.
 */
#include "core/links/BaseModule.h"

#include <memory>
#include <utility>

#include "runtime/core/Log.h"

namespace xq::core {

BaseModule::Done BaseModule::OnceOnly(Done done, std::string moduleName) {
  // Shared by every copy of the returned function; a plain captured bool would be copied along
  // with it and let each copy call done once.
  auto called = std::make_shared<bool>(false);
  return [done = std::move(done), moduleName = std::move(moduleName), called] {
    if (*called) {
      runtime::Log::Error("module " + moduleName + " called done twice; ignored");
      return;
    }
    *called = true;
    // The flag is already set here, so a call made from inside done is ignored too.
    if (done) done();
  };
}

}  // namespace xq::core
