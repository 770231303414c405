#pragma once

#include <cstdint>
#include <optional>

#include "core/links/BaseModule.h"
#include "core/links/SeasonRankData.h"

namespace xq::core {

// What the client core calls on the season feature's module (the client's
// module 28, "Season"), which reads "SeasonRank" and "SeasonReward".
class ISeasonModule : public BaseModule {
 public:
  // The rank row of the score: the last row whose Score is at or below it.
  // A score below the first row gets the first row, so every score has a
  // title; none only while the table is empty.
  virtual std::optional<SeasonRankData> GetRankDataByScore(int32_t score) const = 0;

  // Set from the login reply's "lastSeason" and "curSeason" (absent 0).
  int32_t LastSeason = 0;
  int32_t CurSeason = 0;
};

}  // namespace xq::core
