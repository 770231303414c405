#include "shop/ShopModules.h"

#include <memory>

#include "shop/ActivityModel.h"
#include "shop/AvatarFrameModel.h"
#include "shop/FirstPayModel.h"
#include "shop/FlashSalesModel.h"
#include "shop/LuckyTurnModel.h"
#include "shop/NewYearSignModel.h"
#include "shop/OnlineGiftModel.h"
#include "shop/SignModel.h"
#include "shop/TimeBoxModel.h"
#include "shop/VipModel.h"

namespace xq::shop {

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
