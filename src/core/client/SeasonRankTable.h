#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/links/SeasonRankData.h"

namespace xq::framework {
class JsonLiteDB;
}

namespace xq::core {

// The "SeasonRank" rows ("RankType", "Score"), sorted by Score, and the
// lookup of a score's rank; for the season module's GetRankDataByScore.
class SeasonRankTable {
 public:
  // Rows whose cells are not integers are skipped with a logged reason.
  void Load(const framework::JsonLiteDB& db);
  // The last row whose Score is at or below the score. A score below the
  // first row gets the first row, so every score has a rank; none only
  // without rows.
  std::optional<SeasonRankData> GetRankDataByScore(int32_t score) const;
  const std::vector<SeasonRankData>& Rows() const { return rows_; }

 private:
  std::vector<SeasonRankData> rows_;
};

}  // namespace xq::core
