#pragma once

#include "shop/IdTableConfig.h"

namespace xq::shop {

// The first-purchase feature's table "FirstPay".
class FirstPayConfig : public IdTableConfig {
 public:
  FirstPayConfig() : IdTableConfig("FirstPay") {}
};

}  // namespace xq::shop
