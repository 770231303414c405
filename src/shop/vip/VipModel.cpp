#include "shop/vip/VipModel.h"

#include <memory>

namespace xq::shop {

VipModel::VipModel() {
  auto vo = std::make_unique<shop::VipVo>();
  auto proxy = std::make_unique<VipProxy>(vo.get());
  auto config = std::make_unique<VipConfig>();
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

}  // namespace xq::shop
