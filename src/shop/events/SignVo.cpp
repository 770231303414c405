#include "shop/events/SignVo.h"

#include "core/client/EventManager.h"
#include "core/client/RedPointEnum.h"

namespace xq::shop {

// After every reply the sign-in badges ask their test again.
void SignVo::OnDataChangeEvent() {
  core::EventManager::Sign_DataChange.Trigger();
  core::EventManager::RedPoint_UpdateEvent.Trigger({core::RedPointEnum::Sign});
}

}  // namespace xq::shop
