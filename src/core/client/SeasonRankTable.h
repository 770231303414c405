#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/links/SeasonRankData.h"

namespace xq::framework {
class JsonLiteDB;
}

namespace xq::core {

// The one reader of "SeasonRank" ("RankType", "Score", "UpNeedScore",
// "Star"): the season module's tier rows and the plates' season names both
// come from it. Rows are kept in ascending Score order.
class SeasonRankTable {
 public:
  // Rows whose cells are not integers are left out with a logged reason; a
  // missing or empty table is logged (no badge is shown then).
  void Load(const framework::JsonLiteDB& db);
  // The last row whose Score is at or below the score. A score below the
  // first row gets the first row, so every score has a rank; none only
  // without rows.
  std::optional<SeasonRankData> GetRankDataByScore(int32_t score) const;
  const std::vector<SeasonRankData>& Rows() const { return rows_; }
  // The progress of a score inside its row, held within 0 to 1; a row whose
  // band is not positive shows a full bar.
  static float Fill(const SeasonRankData& row, int32_t score);

 private:
  std::vector<SeasonRankData> rows_;
};

}  // namespace xq::core
