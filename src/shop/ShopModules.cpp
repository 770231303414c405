/*
 * Connects this layer's module classes to the core through factory functions, so that the core can
 * create them without naming their types. Nothing is built while the factories are being filled
 * in; a module comes into being when its factory is called.
 */
#include "shop/ShopModules.h"

#include <memory>

#include "shop/events/ActivityModel.h"
#include "shop/events/AvatarFrameModel.h"
#include "shop/events/FirstPayModel.h"
#include "shop/events/FlashSalesModel.h"
#include "shop/events/LuckyTurnModel.h"
#include "shop/events/NewYearSignModel.h"
#include "shop/events/OnlineGiftModel.h"
#include "shop/events/SignModel.h"
#include "shop/events/TimeBoxModel.h"
#include "shop/vip/VipModel.h"

namespace xq::shop {

// Assigns ten named fields, replacing what they held and leaving other fields of the struct alone.
// Each call of a factory makes a new module and passes its ownership to the caller as a
// unique_ptr. The lambdas capture nothing, so they depend on no object's lifetime.
void AddShopModules(core::NeighbourFactories& factories) {
  factories.Activity = [] { return std::make_unique<ActivityModel>(); };
  factories.TimeBox = [] { return std::make_unique<TimeBoxModel>(); };
  factories.OnlineGift = [] { return std::make_unique<OnlineGiftModel>(); };
  factories.LuckyTurn = [] { return std::make_unique<LuckyTurnModel>(); };
  factories.FlashSales = [] { return std::make_unique<FlashSalesModel>(); };
  factories.Sign = [] { return std::make_unique<SignModel>(); };
  factories.FirstPay = [] { return std::make_unique<FirstPayModel>(); };
  factories.VIP = [] { return std::make_unique<VipModel>(); };
  factories.NewYearSign = [] { return std::make_unique<NewYearSignModel>(); };
  factories.AvatarFrame = [] { return std::make_unique<AvatarFrameModel>(); };
}

}  // namespace xq::shop
