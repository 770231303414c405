/*
 * Loads the season configuration and answers score lookups from it. Init must run first: it fills
 * the tier table and the list of reward rows that the query methods later read. Tier lookups are
 * passed on to the tier table, while reward lookups scan the list kept here. The two static
 * readers take scores out of JSON and turn bad input into a logged 0, so callers always get a
 * number.
 */
#include "lobby/rank/SeasonModule.h"

#include <memory>
#include <string>
#include <utility>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

namespace {

using runtime::Log;

// An absent cell and a cell that is not a number both come back as nullopt, so callers need one
// test for either case.
std::optional<int32_t> IntCell(const framework::JsonLiteDB::TableReader& r, const char* column) {
  json::JTokenPtr cell = r[column];
  if (!cell) return std::nullopt;
  return cell->GetInt();
}

// The row number logged is the reader's 0-based index, one less than the ID given to a row keyed
// by position.
void BadRow(const char* table, const framework::JsonLiteDB::TableReader& r, const char* need) {
  Log::Error(std::string("[SeasonModule] ") + table + " row " + std::to_string(r.index()) +
             " left out: " + need + " must be numbers: " + r.ToString());
}

}  // namespace

// The test on skinType asks whether a kind was set, not whether its value is zero. The season is
// read at call time, so the same row can yield another skin once CurSeason changes.
core::ItemDataPtr RankReward::SkinData() const {
  core::Client* client = core::Client::Ins();
  if (!skinType || !client || !client->Item || !client->Season) return nullptr;
  return client->Item->FindSeasonSkinItem(skinType, client->Season->CurSeason);
}

void SeasonModule::Init(const framework::JsonLiteDB& db, Done done) {
  table_.Load(db);
  // Emptied first so that a second Init replaces the rewards instead of appending them again.
  rankRewards.clear();

  if (auto table = db.Get("SeasonReward")) {
    auto r = table->GetReader();
    const bool keyedByRow = table->GetColumeOrdinal("ID") < 0;
    while (r.Read()) {
      // A row that is left out still uses up its number: if the second of three rows is bad, the
      // others keep IDs 1 and 3.
      auto id = keyedByRow ? std::optional<int32_t>(static_cast<int32_t>(r.index()) + 1)
                           : IntCell(r, "ID");
      auto minScore = IntCell(r, "MinScore");
      auto maxScore = IntCell(r, "MaxScore");
      auto itemId = IntCell(r, "ItemID");
      auto amount = IntCell(r, "ItemAmount");
      if (!id || !minScore || !maxScore || !itemId || !amount) {
        BadRow("SeasonReward", r, "ID, MinScore, MaxScore, ItemID and ItemAmount");
        continue;
      }
      RankReward row;
      row.ID = *id;
      row.MinScore = *minScore;
      row.MaxScore = *maxScore;
      row.ItemInfo = std::make_shared<core::ItemInfo>(*itemId, *amount, 0, -1);
      // A cell that is not a number unlocks no skin.
      if (auto kind = IntCell(r, "UnlockSkin")) row.skinType = static_cast<core::ItemType>(*kind);
      rankRewards.push_back(std::move(row));
    }
  } else {
    Log::Error("[SeasonModule] config table SeasonReward is missing");
  }

  // Runs even when the table is missing, so whoever waits for this module is not held up by bad
  // configuration.
  if (done) done();
}

std::optional<core::SeasonRankData> SeasonModule::GetRankDataByScore(int32_t score) const {
  return table_.GetRankDataByScore(score);
}

// MaxScore is not consulted, so the bands below the score are included too: with MinScore 0, 1000
// and 2000, a score of 1500 returns the first two rows.
std::vector<RankReward> SeasonModule::GetRankReward(int32_t score) const {
  std::vector<RankReward> out;
  for (const RankReward& row : rankRewards)
    if (row.MinScore <= score) out.push_back(row);
  return out;
}

// A real score of 0 is returned without a warning; only an unreadable one is logged.
int32_t SeasonModule::SeasonScoreOf(const json::JToken& player) {
  auto score = player.IsObject() ? player["sScore"]->GetInt() : std::nullopt;
  if (!score) {
    Log::Warning("[SeasonModule] a player without a season score counts 0: " + player.ToString());
    return 0;
  }
  return *score;
}

// The side is checked against the list before indexing: with two entries, sides 0 and 1 are read,
// while -1 or 2 gives a logged 0.
int32_t SeasonModule::ScoreChangeOf(const json::JToken& scoreChange, int side) {
  std::optional<int32_t> change;
  if (scoreChange.IsArray() && side >= 0 && side < scoreChange.Count())
    change = scoreChange[side]->GetInt();
  if (!change) {
    Log::Warning("[SeasonModule] no score change for side " + std::to_string(side) +
                 ", counted 0: " + scoreChange.ToString());
    return 0;
  }
  return *change;
}

}  // namespace xq::lobby
