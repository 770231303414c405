#include "lobby/rank/SeasonModule.h"

#include <limits>
#include <string>
#include <utility>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

namespace {

using runtime::Log;

std::optional<int32_t> IntCell(const framework::JsonLiteDB::TableReader& r, const char* column) {
  json::JTokenPtr cell = r[column];
  if (!cell) return std::nullopt;
  return cell->GetInt();
}

void BadRow(const char* table, const framework::JsonLiteDB::TableReader& r, const char* need) {
  Log::Error(std::string("[SeasonModule] ") + table + " row " + std::to_string(r.index()) +
             " left out: " + need + " must be numbers: " + r.ToString());
}

}  // namespace

void SeasonModule::Init(const framework::JsonLiteDB& db, Done done) {
  rankDatasList.clear();
  rankRewards.clear();

  if (auto table = db.Get("SeasonRank")) {
    auto r = table->GetReader();
    while (r.Read()) {
      auto rankType = IntCell(r, "RankType");
      auto score = IntCell(r, "Score");
      if (!rankType || !score) {
        BadRow("SeasonRank", r, "RankType and Score");
        continue;
      }
      if (!rankDatasList.empty() && *score <= rankDatasList.back().Score)
        Log::Error("[SeasonModule] SeasonRank row " + std::to_string(r.index()) +
                   " is not in ascending Score order");
      core::SeasonRankData row;
      row.RankType = *rankType;
      row.Score = *score;
      rankDatasList.push_back(row);
    }
    for (size_t i = 0; i + 1 < rankDatasList.size(); i++) {
      const int32_t next = rankDatasList[i + 1].Score;
      rankDatasList[i].MaxScore = next == std::numeric_limits<int32_t>::min() ? next : next - 1;
    }
    if (rankDatasList.empty()) Log::Error("[SeasonModule] SeasonRank has no usable rows");
  } else {
    Log::Error("[SeasonModule] config table SeasonRank is missing");
  }

  if (auto table = db.Get("SeasonReward")) {
    auto r = table->GetReader();
    const bool keyedByRow = table->GetColumeOrdinal("ID") < 0;
    while (r.Read()) {
      // Reward rows carry no id of their own in the shipped table: keyed by row.
      auto id = keyedByRow ? std::optional<int32_t>(static_cast<int32_t>(r.index()) + 1)
                           : IntCell(r, "ID");
      if (!id) {
        BadRow("SeasonReward", r, "ID");
        continue;
      }
      rankRewards.push_back(RankReward{*id});
    }
  } else {
    Log::Error("[SeasonModule] config table SeasonReward is missing");
  }

  if (done) done();
}

std::optional<core::SeasonRankData> SeasonModule::GetRankDataByScore(int32_t score) const {
  if (rankDatasList.empty()) return std::nullopt;
  // A score below every row would have no title; it is given the lowest rank.
  const core::SeasonRankData* found = &rankDatasList.front();
  for (const auto& row : rankDatasList)
    if (row.Score <= score) found = &row;
  return *found;
}

}  // namespace xq::lobby
