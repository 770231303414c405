#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/client/SeasonRankTable.h"
#include "core/items/ItemData.h"
#include "core/items/ItemInfo.h"
#include "core/items/ItemType.h"
#include "core/links/ISeasonModule.h"
#include "core/links/SeasonRankData.h"
#include "json/JToken.h"

namespace xq::lobby {

// The leaderboard kinds; also the value of RankDialog::Type.
enum class RankType : int {
  ChessPower = 1,
  Score = 2,
  Fans = 3,
  Season = 4,
  EndGame1 = 5,
  EndGame2 = 6,
};

// The season tiers ("RankType" of "SeasonRank").
enum class RankDataType : int {
  NewGuy = 101,
  Chessman = 102,
  Expert = 103,
  Master = 104,
  GrandMaster = 105,
};

// One row of "SeasonRank".
using RankData = core::SeasonRankData;

// One row of "SeasonReward": the band of final season scores that earns it,
// its item grant and the kind of season skin it unlocks.
struct RankReward {
  // The row's "ID", or its 1-based row number when the table has no ID column.
  int32_t ID = 0;
  int32_t MinScore = 0;
  int32_t MaxScore = 0;
  core::ItemInfoPtr ItemInfo;
  std::optional<core::ItemType> skinType;

  // The season skin of skinType for the client's current season; null
  // without a kind, without a client or when no such skin exists.
  core::ItemDataPtr SkinData() const;
};

// The season feature's module (the client's "Season"): the season numbers of
// the signed-in player and the tier and reward tables.
class SeasonModule : public core::ISeasonModule {
 public:
  static constexpr int32_t MaxSeason = 10;

  SeasonModule() = default;

  // Reads "SeasonRank" and "SeasonReward", then calls done. Rows whose cells
  // are not numbers are left out with a logged reason; a missing or empty
  // table is logged and leaves its list empty.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  void SetSeason(int32_t last, int32_t cur) {
    LastSeason = last;
    CurSeason = cur;
  }
  // The seasons are over: the ranked match is refused.
  bool SeasonOut() const { return CurSeason > MaxSeason; }
  // A season has passed unseen since the last one played: the main board's badge.
  bool ShowRedPoint() const { return CurSeason - LastSeason > 1; }

  // The last row whose Score is at or below the score; a score below the
  // first row gets the first row. None only while the table is empty.
  std::optional<core::SeasonRankData> GetRankDataByScore(int32_t score) const override;
  // The reward rows whose MinScore is at or below the score, in table order.
  std::vector<RankReward> GetRankReward(int32_t score) const;

  // Every tier row in ascending Score order, each with its MaxScore (one below
  // the next row's Score; the last row's is unbounded).
  const std::vector<core::SeasonRankData>& RankDatasList() const { return table_.Rows(); }
  const std::vector<RankReward>& RankRewards() const { return rankRewards; }

  // The season score of a player object ("sScore"); a missing or non-number
  // member counts 0 and is logged.
  static int32_t SeasonScoreOf(const json::JToken& player);
  // The change of one side in a game end's "scoreChange" list; a missing or
  // non-number entry counts 0 and is logged.
  static int32_t ScoreChangeOf(const json::JToken& scoreChange, int side);

 private:
  core::SeasonRankTable table_;
  std::vector<RankReward> rankRewards;
};

}  // namespace xq::lobby
