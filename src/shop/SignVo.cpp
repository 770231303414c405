/*
 * Raises the shared Sign_DataChange event for its listeners.
 */
#include "shop/SignVo.h"

#include "core/EventManager.h"

namespace xq::shop {

void SignVo::OnDataChangeEvent() { core::EventManager::Sign_DataChange.Trigger(); }

}  // namespace xq::shop
