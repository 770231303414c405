#pragma once

#include "shop/IdTableConfig.h"

namespace xq::shop {

// The VIP feature's table "VIP", one row per grantable package.
class VipConfig : public IdTableConfig {
 public:
  VipConfig() : IdTableConfig("VIP") {}
};

}  // namespace xq::shop
