/*
 * Wires the new-year sign-in parts together, exposes the skin flag and registers the badge test.
 */
#include "shop/events/NewYearSignModel.h"

#include <memory>

#include "shop/events/OwnedRedPoint.h"

namespace xq::shop {

NewYearSignModel::NewYearSignModel() {
  auto vo = std::make_unique<NewYearSignVo>();
  auto proxy = std::make_unique<NewYearSignProxy>(vo.get());
  vo_ = vo.get();
  proxy_ = proxy.get();
  // The null stands for the table this feature lacks.
  RegisterVPC(std::move(vo), std::move(proxy), nullptr);
}

std::optional<bool> NewYearSignModel::InfoChangeSkin() const {
  // An empty result means "not known yet", as distinct from a known false.
  if (!vo_->Info) return std::nullopt;
  return vo_->Info->changeSkin;
}

void NewYearSignModel::RedSysRegister() {
  BaseModel::RedSysRegister();
  RegisterOwnedRedPoint(core::RedPointEnum::NewYearSign, life_.Token(),
                        [this] { return redPoint(); });
}

}  // namespace xq::shop
