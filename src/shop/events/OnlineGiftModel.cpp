/*
 * Wires the online-gift state and requests together and registers the badge test.
 */
#include "shop/events/OnlineGiftModel.h"

#include <memory>

#include "shop/events/OwnedRedPoint.h"

namespace xq::shop {

OnlineGiftModel::OnlineGiftModel() {
  auto vo = std::make_unique<OnlineGiftVo>();
  auto proxy = std::make_unique<OnlineGiftProxy>(vo.get());
  // Kept before the moves empty the locals.
  vo_ = vo.get();
  proxy_ = proxy.get();
  RegisterVPC(std::move(vo), std::move(proxy), nullptr);
}

void OnlineGiftModel::RedSysRegister() {
  BaseModel::RedSysRegister();
  // The token stops the test once this model is gone.
  RegisterOwnedRedPoint(core::RedPointEnum::OnlineGift, life_.Token(),
                        [this] { return OnlineRed(); });
}

}  // namespace xq::shop
