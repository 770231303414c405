#pragma once

#include "shop/RewardTableConfig.h"

namespace xq::shop {

// The first-purchase table "FirstPay": three rewards a row; row 1 is the
// pack claimed by video.
class FirstPayConfig : public RewardTableConfig {
 public:
  FirstPayConfig() : RewardTableConfig("FirstPay") {}
};

}  // namespace xq::shop
