#pragma once

#include <cstdint>

#include "shop/RewardTableConfig.h"

namespace xq::shop {

// The VIP table "VIP" (three rewards a row; row 1 is the package of the
// grant earned by videos) and the count of videos watched toward it, kept
// in the secure preferences.
class VipConfig : public RewardTableConfig {
 public:
  VipConfig() : RewardTableConfig("VIP") {}

  // Reads the table, then Load.
  void InitConfig(const framework::JsonLiteDB& db) override;
  // VipWatchAdTimes from the secure store (the current value when absent).
  void Load();
  void Save() const;
  // The count back to 0, in memory and in the store.
  void Reset();

  int32_t VipWatchAdTimes = 0;
};

}  // namespace xq::shop
