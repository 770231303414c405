/*
 * Passes the data-change hook on as the OnlineGift_OnDataChanged event.
 */
#include "shop/events/OnlineGiftVo.h"

#include "core/client/EventManager.h"

namespace xq::shop {

void OnlineGiftVo::OnDataChangeEvent() { core::EventManager::OnlineGift_OnDataChanged.Trigger(); }

}  // namespace xq::shop
