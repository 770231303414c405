/*
 * Turns the data-change hook into a badge update limited to the TimeGift kind.
 */
#include "shop/events/TimeBoxVo.h"

#include "core/client/EventManager.h"
#include "core/client/RedPointEnum.h"

namespace xq::shop {

void TimeBoxVo::OnDataChangeEvent() {
  core::EventManager::RedPoint_UpdateEvent.Trigger({core::RedPointEnum::TimeGift});
}

}  // namespace xq::shop
