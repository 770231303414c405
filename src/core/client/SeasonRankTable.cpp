#include "core/client/SeasonRankTable.h"

#include <algorithm>
#include <limits>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::core {

void SeasonRankTable::Load(const framework::JsonLiteDB& db) {
  rows_.clear();
  auto table = db.Get("SeasonRank");
  if (!table) {
    runtime::Log::Warning("SeasonRank: no table");
    return;
  }
  auto reader = table->GetReader();
  while (reader.Read()) {
    auto type = reader["RankType"];
    auto score = reader["Score"];
    auto t = type ? type->GetInt() : std::nullopt;
    auto s = score ? score->GetInt() : std::nullopt;
    if (!t || !s) {
      runtime::Log::Warning("SeasonRank: row " + std::to_string(reader.index()) +
                            " skipped: " + reader.ToString());
      continue;
    }
    SeasonRankData row;
    row.RankType = *t;
    row.Score = *s;
    if (auto up = reader["UpNeedScore"]) row.UpNeedScore = up->OptInt(0);
    if (auto star = reader["Star"]) row.Star = star->OptInt(0);
    rows_.push_back(row);
  }
  std::stable_sort(
      rows_.begin(), rows_.end(),
      [](const SeasonRankData& a, const SeasonRankData& b) { return a.Score < b.Score; });
  for (size_t i = 0; i < rows_.size(); i++) {
    rows_[i].MaxScore =
        i + 1 < rows_.size() ? rows_[i + 1].Score - 1 : std::numeric_limits<int32_t>::max();
  }
}

std::optional<SeasonRankData> SeasonRankTable::GetRankDataByScore(int32_t score) const {
  if (rows_.empty()) return std::nullopt;
  const SeasonRankData* found = &rows_.front();
  for (const SeasonRankData& row : rows_) {
    if (row.Score <= score) found = &row;
  }
  return *found;
}

}  // namespace xq::core
