#include "framework/platform/UpdateManager.h"

#include "runtime/core/Log.h"

namespace xq::framework {
using json::JObjectPtr;

UpdateManager& UpdateManager::Ins() {
  static UpdateManager ins;
  return ins;
}

void UpdateManager::Init(int versionCode, bool enable) {
  VersionCode_ = versionCode;
  // The download flow is not part of this client, so it stays off whatever is asked.
  if (enable) runtime::Log::Warning("updates are not available in this client; they stay off");
  isEnable_ = false;
}

// Each of these returns at once while updates are off, which they always are.
void UpdateManager::CheckUpdate(const std::string&, const JObjectPtr&,
                                std::shared_ptr<IUpdateListener>) {}
void UpdateManager::GoToMainUpdate() {}
void UpdateManager::GotoPatchUpdate() {}

}  // namespace xq::framework
