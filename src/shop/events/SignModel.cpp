/*
 * Wires the daily sign-in state and requests together and registers the badge test.
 */
#include "shop/events/SignModel.h"

#include <memory>

#include "shop/events/OwnedRedPoint.h"

namespace xq::shop {

SignModel::SignModel() {
  auto vo = std::make_unique<SignVo>();
  auto proxy = std::make_unique<SignProxy>(vo.get());
  vo_ = vo.get();
  proxy_ = proxy.get();
  RegisterVPC(std::move(vo), std::move(proxy), nullptr);
}

void SignModel::RedSysRegister() {
  BaseModel::RedSysRegister();
  // The lambda captures this, so it is tied to life_'s token.
  RegisterOwnedRedPoint(core::RedPointEnum::Sign, life_.Token(), [this] { return SignRed(); });
}

}  // namespace xq::shop
