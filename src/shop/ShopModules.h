#pragma once

#include "core/links/ModuleFactories.h"

namespace xq::shop {

// Fills the factories of this layer's client modules (Activity, TimeBox,
// OnlineGift, LuckyTurn, FlashSales, Sign, FirstPay, VIP, NewYearSign,
// AvatarFrame).
void AddShopModules(core::NeighbourFactories& factories);

}  // namespace xq::shop
