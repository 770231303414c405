#pragma once

#include "shop/IdTableConfig.h"

namespace xq::shop {

// The flash-sale feature's table "FlashSales".
class FlashSalesConfig : public IdTableConfig {
 public:
  FlashSalesConfig() : IdTableConfig("FlashSales") {}
};

}  // namespace xq::shop
