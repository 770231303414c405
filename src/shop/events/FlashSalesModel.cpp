/*
 * Builds the flash-sale state, requests and table, then hands their ownership to RegisterVPC.
 */
#include "shop/events/FlashSalesModel.h"

#include <memory>

namespace xq::shop {

FlashSalesModel::FlashSalesModel() {
  auto vo = std::make_unique<FlashSalesVo>();
  auto proxy = std::make_unique<FlashSalesProxy>(vo.get());
  auto config = std::make_unique<FlashSalesConfig>();
  // Taken before the moves below, which leave the locals null.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

}  // namespace xq::shop
