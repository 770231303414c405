/*
 * Turns scores into title keys by scanning threshold tables, and into shown text by passing those
 * keys to LocalizedUtil; the season title takes its row from the client's season module instead.
 */
#include "core/client/Defines.h"

#include "core/client/Client.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/LocalizedUtil.h"

namespace xq::core {

// The scan runs to the end and keeps the last match, so thresholds must ascend: 119 gives
// DEFINES_RANK_1, 120 gives DEFINES_RANK_2.
const char* Defines::RankNameKeyByScore(int32_t score) {
  const char* key = RankName.front().second;
  for (const auto& [threshold, name] : RankName) {
    if (threshold <= score) key = name;
  }
  return key;
}

const char* Defines::ScoreNameKeyByScore(int32_t score) {
  for (const auto& [threshold, name] : ScoreName) {
    if (threshold >= score) return name;
  }
  // The last two entries both hold 8000, so a score of 8000 stops at DEFINES_SCORE_16 and
  // DEFINES_SCORE_17 is reached only here, from 8001 up.
  return ScoreName.back().second;
}

std::string Defines::SeasonRankNameKeyByScore(const ISeasonModule& season, int32_t score) {
  auto row = season.GetRankDataByScore(score);
  if (!row) return {};
  return "SeasonRankName_" + std::to_string(row->RankType);
}

std::string Defines::GetRankNameByScore(int32_t score) {
  return framework::LocalizedUtil::t(RankNameKeyByScore(score));
}

std::string Defines::GetScoreNameByScore(int32_t score) {
  return framework::LocalizedUtil::t(ScoreNameKeyByScore(score));
}

std::string Defines::GetSeasonRankNameByScore(int32_t score) {
  Client* client = Client::Ins();
  if (!client || !client->Season) return {};
  std::string key = SeasonRankNameKeyByScore(*client->Season, score);
  if (key.empty()) return {};
  return framework::LocalizedUtil::t(key);
}

}  // namespace xq::core
