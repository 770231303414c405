/*
 * Stores the new-year query result, then announces it to the screens and badges.
 */
#include "shop/events/NewYearSignVo.h"

#include "core/client/EventManager.h"
#include "core/client/RedPointEnum.h"
#include "shop/events/NewYearSignProxy.h"

namespace xq::shop {

void NewYearSignVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action != NewYearSignProxy::kQuery) return;
  if (resp.Success()) {
    NewYearSignInfo info;
    // A successful reply without an object still sets Info, with changeSkin false.
    if (json::JObjectPtr result = resp.Ret ? resp.Ret->GetObject() : nullptr)
      info.changeSkin = result->Item("changeSkin")->OptBool(false);
    Info = info;
  }
  // Triggered after Info is stored, so handlers read the new state.
  core::EventManager::newYearSign_RefreshNewYearsSign.Trigger();
  // The new-year badges ask their test again after the query.
  core::EventManager::RedPoint_UpdateEvent.Trigger({core::RedPointEnum::NewYearSign});
}

}  // namespace xq::shop
