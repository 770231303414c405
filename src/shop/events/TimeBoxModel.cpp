/*
 * Wires the time-box state, requests and table together and registers the badge test.
 */
#include "shop/events/TimeBoxModel.h"

#include <memory>

#include "shop/events/OwnedRedPoint.h"

namespace xq::shop {

TimeBoxModel::TimeBoxModel() {
  auto vo = std::make_unique<TimeBoxVo>();
  auto proxy = std::make_unique<TimeBoxProxy>(vo.get());
  auto config = std::make_unique<TimeBoxConfig>();
  // Raw pointers are taken before the moves empty the locals.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

void TimeBoxModel::RedSysRegister() {
  BaseModel::RedSysRegister();
  // The badge kind is TimeGift, unlike the feature's name.
  RegisterOwnedRedPoint(core::RedPointEnum::TimeGift, life_.Token(),
                        [this] { return TimeBoxRed(); });
}

}  // namespace xq::shop
