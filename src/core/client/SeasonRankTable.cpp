/*
 * Turns the SeasonRank config table into rows ascending by Score, then answers which row a score
 * falls in and how far through that row it has got. Load has to run first; until it has kept a
 * usable row, lookups return nullopt. Each Load discards the earlier rows, even when the table
 * turns out to be missing.
 */
#include "core/client/SeasonRankTable.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::core {

void SeasonRankTable::Load(const framework::JsonLiteDB& db) {
  rows_.clear();
  auto table = db.Get("SeasonRank");
  if (!table) {
    runtime::Log::Error("[SeasonRank] config table SeasonRank is missing: no season badge");
    return;
  }
  bool ascending = true;
  auto reader = table->GetReader();
  while (reader.Read()) {
    auto type = reader["RankType"];
    auto score = reader["Score"];
    auto t = type ? type->GetInt() : std::nullopt;
    auto s = score ? score->GetInt() : std::nullopt;
    if (!t || !s) {
      runtime::Log::Error("[SeasonRank] row " + std::to_string(reader.index()) +
                          " left out: RankType and Score must be numbers: " + reader.ToString());
      continue;
    }
    SeasonRankData row;
    row.RankType = *t;
    row.Score = *s;
    if (auto up = reader["UpNeedScore"]) row.UpNeedScore = up->OptInt(0);
    if (auto star = reader["Star"]) row.Star = star->OptInt(0);
    if (!rows_.empty() && row.Score < rows_.back().Score) ascending = false;
    rows_.push_back(row);
  }
  if (!ascending) {
    // The lookup needs ascending scores; equal scores keep their table order.
    runtime::Log::Error("[SeasonRank] rows are not in ascending Score order; sorted");
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [](const SeasonRankData& a, const SeasonRankData& b) { return a.Score < b.Score; });
  }
  // Runs after the sort because each band ends just below the next Score: scores 0, 100 and 250
  // give MaxScore 99, 249 and the int32 maximum. The check for the int32 minimum keeps next - 1
  // from overflowing.
  for (size_t i = 0; i < rows_.size(); i++) {
    const int32_t next = i + 1 < rows_.size() ? rows_[i + 1].Score : 0;
    rows_[i].MaxScore = i + 1 < rows_.size() && next != std::numeric_limits<int32_t>::min()
                            ? next - 1
                            : std::numeric_limits<int32_t>::max();
  }
  if (rows_.empty()) runtime::Log::Error("[SeasonRank] no usable rows: no season badge");
}

std::optional<SeasonRankData> SeasonRankTable::GetRankDataByScore(int32_t score) const {
  if (rows_.empty()) return std::nullopt;
  // Starting at the first row gives it the scores below its own threshold too. Among rows with
  // equal Score the later one wins.
  const SeasonRankData* found = &rows_.front();
  for (const SeasonRankData& row : rows_) {
    if (row.Score <= score) found = &row;
  }
  return *found;
}

float SeasonRankTable::Fill(const SeasonRankData& row, int32_t score) {
  // A row without a band width has nowhere to go: shown full.
  if (row.UpNeedScore <= 0) return 1.0f;
  // Subtracting as double avoids int32 overflow. With Score 100 and UpNeedScore 50, a score of 120
  // gives 0.4 and 170 is clamped to 1.
  const double f = (static_cast<double>(score) - row.Score) / row.UpNeedScore;
  return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

}  // namespace xq::core
