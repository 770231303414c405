#pragma once

#include <cstdint>
#include <limits>

namespace xq::core {

// One row of the "SeasonRank" table: a rank and the scores it covers.
struct SeasonRankData {
  int32_t RankType = 0;
  // The lowest score of the rank (the row's "Score").
  int32_t Score = 0;
  // The highest score of the rank: one below the next row's Score.
  int32_t MaxScore = std::numeric_limits<int32_t>::max();
  // The width of the rank's score band ("UpNeedScore") and its lit stars.
  int32_t UpNeedScore = 0;
  int32_t Star = 0;
};

}  // namespace xq::core
