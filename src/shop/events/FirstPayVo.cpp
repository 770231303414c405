#include "shop/events/FirstPayVo.h"

#include "core/client/EventManager.h"

namespace xq::shop {

void FirstPayVo::OnDataChangeEvent() { core::EventManager::FirstPay_OnDataChangeEvent.Trigger(); }

void FirstPayVo::InitFromLogin(const json::JToken& loginResult) {
  if (!loginResult.IsObject()) return;
  [[maybe_unused]] const int32_t firstPayTimes = loginResult["firstPayTimes"]->OptInt(0);
}

}  // namespace xq::shop
