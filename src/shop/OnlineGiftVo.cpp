/*
 * Raises the shared OnlineGift_OnDataChanged event for its listeners.
 */
#include "shop/OnlineGiftVo.h"

#include "core/EventManager.h"

namespace xq::shop {

void OnlineGiftVo::OnDataChangeEvent() { core::EventManager::OnlineGift_OnDataChanged.Trigger(); }

}  // namespace xq::shop
