/*
 * Wires the lucky-wheel state, requests and table together and registers the badge test.
 */
#include "shop/events/LuckyTurnModel.h"

#include <memory>

#include "shop/events/OwnedRedPoint.h"

namespace xq::shop {

LuckyTurnModel::LuckyTurnModel() {
  auto vo = std::make_unique<LuckyTurnVo>();
  auto proxy = std::make_unique<LuckyTrunProxy>(vo.get());
  auto config = std::make_unique<LuckyTurnConfig>();
  // Raw pointers are taken before the moves empty the locals.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

void LuckyTurnModel::RedSysRegister() {
  BaseModel::RedSysRegister();
  // The lambda captures this, so life_'s token guards it.
  RegisterOwnedRedPoint(core::RedPointEnum::LuckyTurn, life_.Token(),
                        [this] { return LuckTurnRed(); });
}

}  // namespace xq::shop
