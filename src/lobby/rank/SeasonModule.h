#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/links/ISeasonModule.h"
#include "core/links/SeasonRankData.h"

namespace xq::lobby {

// One row of "SeasonReward"; only its key is read here.
struct RankReward {
  int32_t ID = 0;
};

// The season feature's module (the client's "Season"): the season numbers of
// the signed-in player and the rank and reward tables.
class SeasonModule : public core::ISeasonModule {
 public:
  SeasonModule() = default;

  // Reads "SeasonRank" (RankType, Score) and "SeasonReward" (ID), then calls
  // done. Rows whose cells are not numbers are left out with a logged reason;
  // a missing table is logged and leaves its list empty.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // The last row whose Score is at or below the score; a score below the
  // first row gets the first row. None only while the table is empty.
  std::optional<core::SeasonRankData> GetRankDataByScore(int32_t score) const override;

  // Every rank row in table order, each with its MaxScore (one below the next
  // row's Score; the last row's is unbounded).
  const std::vector<core::SeasonRankData>& RankDatasList() const { return rankDatasList; }
  const std::vector<RankReward>& RankRewards() const { return rankRewards; }

 private:
  std::vector<core::SeasonRankData> rankDatasList;
  std::vector<RankReward> rankRewards;
};

}  // namespace xq::lobby
