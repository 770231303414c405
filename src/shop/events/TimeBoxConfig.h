#pragma once

#include "shop/IdTableConfig.h"

namespace xq::shop {

// The time-box feature's table "TimeBox".
class TimeBoxConfig : public IdTableConfig {
 public:
  TimeBoxConfig() : IdTableConfig("TimeBox") {}
};

}  // namespace xq::shop
