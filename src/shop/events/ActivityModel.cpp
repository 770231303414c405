#include "shop/events/ActivityModel.h"

#include <memory>

namespace xq::shop {

ActivityModel::ActivityModel() {
  auto vo = std::make_unique<ActivityVo>();
  auto config = std::make_unique<ActivityConfig>();
  auto proxy = std::make_unique<ActivityProxy>(vo.get(), config.get());
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

}  // namespace xq::shop
