#pragma once

#include "shop/IdTableConfig.h"

namespace xq::shop {

// The lucky-wheel feature's table "LuckyTurn".
class LuckyTurnConfig : public IdTableConfig {
 public:
  LuckyTurnConfig() : IdTableConfig("LuckyTurn") {}
};

}  // namespace xq::shop
