#include "shop/events/SignVo.h"

#include "core/client/EventManager.h"

namespace xq::shop {

void SignVo::OnDataChangeEvent() { core::EventManager::Sign_DataChange.Trigger(); }

}  // namespace xq::shop
