/*
 * Checks the ranking logic without any screen: how the season module turns table rows into tiers,
 * fill levels and rewards, and how the rank model asks for leaderboards and stores the replies.
 * The first tests feed small JSON tables or literal replies straight into the module. The middle
 * ones drive the proxy over a recording network, where a spawned request gets a few driver steps
 * before its call, stored list and event are checked. The last test loads the shipped tables
 * through a full client, and therefore has to undo the global state it sets up.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/Defines.h"
#include "core/client/EventManager.h"
#include "core/items/ItemModule.h"
#include "core/links/ClientLink.h"
#include "core/support/RecordingNetwork.h"
#include "core/support/TestClient.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/storage/SecurityKeys.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/RankModel.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::lobby {
namespace {

using framework::JsonLiteDB;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::TestDriver;

JsonLiteDB Db(const std::string& text) {
  JsonLiteDB db;
  EXPECT_TRUE(db.Load(text));
  return db;
}

// Builds a module from the given tables alone, with no client around it. Init logs its complaints
// at once, so a test that counts them must create its LogCapture first.
std::unique_ptr<SeasonModule> Season(const std::string& tables) {
  auto s = std::make_unique<SeasonModule>();
  s->Init(Db(tables), nullptr);
  return s;
}

// Raises the client-exists flag for the life of the object. The destructor lowers it even when an
// ASSERT leaves the test early.
struct ClientScope {
  ClientScope() { core::ClientLink::SetClientExists(true); }
  ~ClientScope() { core::ClientLink::SetClientExists(false); }
};

TEST(SeasonModule, TierLookupByScore) {
  struct Case {
    const char* name;
    const char* rows;  // "Values" of a SeasonRank table
    int32_t score;
    int32_t rowScore;
    int32_t star;
  };
  // A score belongs to the last row whose Score it reaches: 99 stays in the row at 0, 100 enters
  // the row at 100, and 250 stays in the last row at 200.
  const char* three = "[[101, 0, 100, 0], [101, 100, 100, 1], [101, 200, 100, 2]]";
  // Two rows share Score 100: the later one is the score's row.
  const char* equal = "[[101, 0, 100, 0], [101, 100, 100, 1], [102, 100, 100, 7]]";
  const char* fromFifty = "[[101, 50, 100, 0], [101, 150, 100, 1]]";
  const Case cases[] = {
      {"first row", three, 0, 0, 0},
      {"top of the first row", three, 99, 0, 0},
      {"second row", three, 100, 100, 1},
      {"past the last row", three, 250, 200, 2},
      {"equal scores: the later row", equal, 100, 100, 7},
      {"below the first row: the first row", fromFifty, 10, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Season(std::string(R"({"SeasonRank": {"Columns": ["RankType", "Score",
        "UpNeedScore", "Star"], "Values": )") +
                    c.rows + "}}");
    auto row = s->GetRankDataByScore(c.score);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Score, c.rowScore);
    EXPECT_EQ(row->Star, c.star);
  }
}

TEST(SeasonModule, EmptyTierTableIsLoggedAndGivesNoRow) {
  // An empty table and a missing one must end the same way: an error in the log, no tiers, and a
  // lookup that yields nothing instead of reading a first row.
  for (const char* tables :
       {R"({"SeasonRank": {"Columns": ["RankType", "Score"], "Values": []}})", "{}"}) {
    SCOPED_TRACE(tables);
    LogCapture log;
    auto s = Season(tables);
    EXPECT_GE(log.Count(LogLevel::Error, "no season badge"), 1);
    EXPECT_FALSE(s->GetRankDataByScore(0));
    EXPECT_TRUE(s->RankDatasList().empty());
  }
}

TEST(SeasonModule, FillInsideARowAndAZeroBandShowsFull) {
  struct Case {
    int32_t up;
    int32_t score;
    float fill;
  };
  // Fill is (score - Score) / UpNeedScore, held between 0 and 1: 150 gives 50 / 100 = 0.5, 400
  // would give 3 and is cut to 1, and 50 would give -0.5 and is raised to 0. A band of zero or
  // less cannot be divided by and counts as full.
  const Case cases[] = {{100, 100, 0.0f}, {100, 150, 0.5f}, {100, 199, 0.99f}, {100, 400, 1.0f},
                        {100, 50, 0.0f},  {0, 100, 1.0f},   {0, 150, 1.0f},    {-5, 100, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.up) + " " + std::to_string(c.score));
    RankData row;
    row.Score = 100;
    row.UpNeedScore = c.up;
    EXPECT_FLOAT_EQ(core::SeasonRankTable::Fill(row, c.score), c.fill);
  }
}

TEST(SeasonModule, SeasonOutAndRedPoint) {
  struct Case {
    int32_t last;
    int32_t cur;
    bool out;
    bool redPoint;
  };
  // Moving on by one season shows no red point, while the jump from 3 to 5 does. Season 10 is not
  // out yet and season 11 is.
  const Case cases[] = {
      {9, 10, false, false}, {10, 11, true, false}, {3, 4, false, false},
      {3, 5, false, true},   {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.last) + "->" + std::to_string(c.cur));
    SeasonModule s;
    s.SetSeason(c.last, c.cur);
    EXPECT_EQ(s.LastSeason, c.last);
    EXPECT_EQ(s.CurSeason, c.cur);
    EXPECT_EQ(s.SeasonOut(), c.out);
    EXPECT_EQ(s.ShowRedPoint(), c.redPoint);
  }
}

TEST(SeasonModule, RewardRowsReadAndChosenByMinScore) {
  LogCapture log;
  // The last row has text where MinScore needs a number; it is dropped with one logged error and
  // the other three stay.
  auto seasonModule = Season(R"({"SeasonReward": {
      "Columns": ["MinScore", "MaxScore", "ItemID", "ItemAmount", "UnlockSkin"],
      "Values": [[0, 99, 10, 500, null], [100, 299, 10, 1500, 401], [300, 999, 11, 50, ""],
                 ["x", 1, 10, 1, 401]]}})");
  const SeasonModule& s = *seasonModule;
  ASSERT_EQ(s.RankRewards().size(), 3u);
  EXPECT_EQ(log.Count(LogLevel::Error, "left out"), 1);
  const RankReward& first = s.RankRewards()[0];
  EXPECT_EQ(first.ID, 1);
  EXPECT_EQ(first.MinScore, 0);
  EXPECT_EQ(first.MaxScore, 99);
  ASSERT_TRUE(first.ItemInfo);
  EXPECT_EQ(first.ItemInfo->Amount(), 500);
  EXPECT_EQ(first.ItemInfo->State(), 0);
  EXPECT_EQ(first.ItemInfo->ValidTime(), -1);
  // Empty or non-number cells unlock no skin.
  EXPECT_FALSE(first.skinType);
  EXPECT_FALSE(s.RankRewards()[2].skinType);
  EXPECT_EQ(s.RankRewards()[2].SkinData(), nullptr);
  EXPECT_EQ(s.RankRewards()[1].skinType, core::ItemType::RingSkin);

  struct Case {
    int32_t score;
    size_t rows;
  };
  // Rewards add up: a score earns each row whose MinScore it reaches, not just the row whose band
  // holds it. 100 earns two rows, and 5000 earns all three though it lies past the last MaxScore
  // of 999.
  for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{5000, 3}}) {
    EXPECT_EQ(s.GetRankReward(c.score).size(), c.rows) << c.score;
  }
}

TEST(SeasonModule, MissingScoresFromTheServerCountZeroAndAreLogged) {
  struct Case {
    const char* json;
    int side;
    int32_t change;
    bool logged;
  };
  // The reply holds one change for each side, indexed by side. A short array, a null entry, a
  // reply that is no array and a side of -1 all give 0 with a warning, so a broken reply cannot
  // move the score.
  const Case changes[] = {
      {"[30, -12]", 0, 30, false}, {"[30, -12]", 1, -12, false}, {"[30]", 1, 0, true},
      {"[30, null]", 1, 0, true},  {"{}", 0, 0, true},           {"[30, -12]", -1, 0, true},
  };
  for (const Case& c : changes) {
    SCOPED_TRACE(std::string(c.json) + " side " + std::to_string(c.side));
    LogCapture log;
    EXPECT_EQ(SeasonModule::ScoreChangeOf(*json::JToken::Parse(c.json), c.side), c.change);
    EXPECT_EQ(log.Count(LogLevel::Warning, "counted 0") == 1, c.logged);
  }
  const Case scores[] = {
      {R"({"sScore": 1500})", 0, 1500, false},
      {R"({"name": "a"})", 0, 0, true},
      {R"({"sScore": "x"})", 0, 0, true},
      {"[]", 0, 0, true},
  };
  for (const Case& c : scores) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(SeasonModule::SeasonScoreOf(*json::JToken::Parse(c.json)), c.change);
    EXPECT_EQ(log.Count(LogLevel::Warning, "counts 0") == 1, c.logged);
  }
}

TEST(RankProxy, LeaderboardRequestsCarryTheirParameters) {
  TestDriver driver;
  RecordingNetwork net;
  RankModel model;
  struct Case {
    int type;
    const char* param;
  };
  // Types 1 to 3 are sent along; the values tried outside that range go out as an empty object.
  const Case cases[] = {{1, R"({"type":1})"},
                        {2, R"({"type":2})"},
                        {3, R"({"type":3})"},
                        {4, "{}"},
                        {0, "{}"},
                        {6, "{}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    net.calls.clear();
    runtime::Spawn(model.Proxy().OnFetchRankList(c.type));
    driver.Steps(2);
    ASSERT_EQ(net.calls.size(), 1u);
    EXPECT_EQ(net.calls[0].action, "User.FetchRankList");
    EXPECT_EQ(net.calls[0].param->ToString(), c.param);
    EXPECT_TRUE(net.calls[0].block);
  }
  net.calls.clear();
  runtime::Spawn(model.Proxy().OnSeasonFetchRankList());
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "Season.FetchRankList");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"count":50})");
  EXPECT_TRUE(net.calls[0].block);
}

TEST(RankVo, RepliesStoreTheListsAndAlwaysFireTheirEvent) {
  struct Case {
    const char* name;
    const char* result;         // null: the reply fails
    bool ok;                    // the event's flag
    std::vector<int64_t> rows;  // ids stored after the reply
    int64_t me;
  };
  const char* good = R"({"me": {"id": 7, "index": 0}, "list": [{"id": 1, "index": 1},
                          {"id": 2, "index": 2}]})";
  // The cases share one model, so their order matters. The first stores rows 1 and 2 and me 7, the
  // failing ones must leave exactly that in place, and the last replaces it: its list entry 3 is
  // no object and is skipped, which leaves no rows.
  const Case cases[] = {
      {"success", good, true, {1, 2}, 7},
      {"failure keeps the rows", nullptr, false, {1, 2}, 7},
      {"no list counts as failed", R"({"me": {"id": 8}})", false, {1, 2}, 7},
      {"no me counts as failed", R"({"list": []})", false, {1, 2}, 7},
      {"not an object", "[1]", false, {1, 2}, 7},
      {"empty list", R"({"me": {"id": 9}, "list": [3]})", true, {}, 9},
  };
  // Both leaderboards go through the same cases, each with a fresh model, and the event of the
  // other one is watched to show that the two do not mix.
  for (bool season : {false, true}) {
    SCOPED_TRACE(season ? "season" : "leaderboard");
    TestDriver driver;
    ClientScope client;
    RecordingNetwork net;
    RankModel model;
    const std::string action = season ? "Season.FetchRankList" : "User.FetchRankList";
    const core::ClientEvent& event = season ? core::EventManager::Rank_SeasonMeRefreshList
                                            : core::EventManager::Rank_RefreshList;
    const core::ClientEvent& other = season ? core::EventManager::Rank_RefreshList
                                            : core::EventManager::Rank_SeasonMeRefreshList;
    std::vector<bool> fired;
    int otherFired = 0;
    auto h = event.Register(
        [&](auto&, const core::EventArgs& a) { fired.push_back(std::any_cast<bool>(a.at(0))); });
    auto ho = other.Register([&](auto&, auto&) { otherFired++; });
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      LogCapture log;
      // The last case's scripted reply or error would otherwise still answer this request.
      net.results.clear();
      net.errors.clear();
      if (c.result) {
        net.results[action] = json::JToken::Parse(c.result);
      } else {
        net.errors[action] = "busy";
      }
      fired.clear();
      if (season) {
        runtime::Spawn(model.Proxy().OnSeasonFetchRankList());
      } else {
        runtime::Spawn(model.Proxy().OnFetchRankList(2));
      }
      driver.Steps(2);
      ASSERT_EQ(fired.size(), 1u);
      EXPECT_EQ(fired[0], c.ok);
      const auto& list = season ? model.Vo().SeasonObjectList : model.Vo().ObjList;
      const auto& me = season ? model.Vo().SeasonMe : model.Vo().Me;
      std::vector<int64_t> ids;
      for (const auto& row : list) ids.push_back(row->Item("id")->AsLong());
      EXPECT_EQ(ids, c.rows);
      ASSERT_TRUE(me);
      EXPECT_EQ(me->Item("id")->AsLong(), c.me);
      if (c.result && !c.ok) {
        EXPECT_EQ(log.Count(LogLevel::Error, "counts as failed"), 1);
      }
    }
    EXPECT_EQ(otherFired, 0);
    // The other list is never touched.
    EXPECT_TRUE(season ? model.Vo().ObjList.empty() : model.Vo().SeasonObjectList.empty());
    // The handlers refer to locals of this loop pass, so they are removed before those go out of
    // scope.
    event.Remove(h);
    other.Remove(ho);
  }
}

// The shipped tables, read by the client's own modules.
TEST(SeasonTables, ShippedTiersHaveElevenRowsEachAndRewardsASkinOfEveryKind) {
  runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
  // Points the resource manager at the shipped assets. This happens before the client is created,
  // because its modules read their tables while they initialise.
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  runtime::ResManager::Reset(paths);
  framework::ResetSecurityKeys();
  runtime::ScopedMemoryPrefs prefs;
  TestDriver driver;
  core::NeighbourFactories n;
  AddLobbyModules(n);
  core::Client* client = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
  ASSERT_TRUE(client);
  core::test::InitClient(*client, driver);
  ASSERT_TRUE(client->Inited());
  auto* season = dynamic_cast<SeasonModule*>(client->Season);
  ASSERT_TRUE(season);

  const auto& rows = season->RankDatasList();
  std::map<int32_t, std::vector<int32_t>> starsByTier;
  // Each row must end where the next begins. With a gap or an overlap the fill would not reach
  // full at the very score that opens the next row.
  for (size_t i = 0; i < rows.size(); i++) {
    SCOPED_TRACE(i);
    starsByTier[rows[i].RankType].push_back(rows[i].Star);
    EXPECT_GT(rows[i].UpNeedScore, 0);
    if (i + 1 < rows.size()) {
      EXPECT_EQ(rows[i].Score + rows[i].UpNeedScore, rows[i + 1].Score);
    }
  }
  const std::vector<int32_t> stars = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(starsByTier.size(), 5u);
  for (int32_t tier = 101; tier <= 105; tier++) EXPECT_EQ(starsByTier[tier], stars) << tier;
  EXPECT_EQ(rows.front().Score, 0);
  // Every tier has its name in both languages: the season plates show it.
  for (auto lang : {framework::LanguageEnum::zh, framework::LanguageEnum::en}) {
    framework::Localization::Init(lang);
    ASSERT_TRUE(framework::LString::Load_ClientScriptText());
    for (const auto& row : rows) {
      const std::string name = core::Defines::GetSeasonRankNameByScore(row.Score);
      EXPECT_FALSE(name.empty()) << row.RankType;
      // rfind with position 0 looks at the start of the string alone. A name that still begins
      // with the key's prefix would be an untranslated key.
      EXPECT_EQ(name.rfind("SeasonRankName_", 0), std::string::npos) << name;
    }
  }
  framework::Localization::Init(framework::LanguageEnum::unkonwn);

  // Reward bands are contiguous from 0; the shipped season has a skin of
  // each kind, one kind per row.
  season->SetSeason(0, 1);
  // The season is set first because SkinData depends on it; the rows themselves stay the same.
  const auto& rewards = season->RankRewards();
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards.front().MinScore, 0);
  std::map<core::ItemType, int> skinRows;
  for (size_t i = 0; i < rewards.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_LE(rewards[i].MinScore, rewards[i].MaxScore);
    if (i + 1 < rewards.size()) {
      // Both ends of a band are inclusive, hence the + 1: a band that ends at 329 is followed by
      // one that starts at 330.
      EXPECT_EQ(rewards[i].MaxScore + 1, rewards[i + 1].MinScore);
    }
    ASSERT_TRUE(rewards[i].ItemInfo && rewards[i].ItemInfo->Data);
    if (!rewards[i].skinType) continue;
    skinRows[*rewards[i].skinType]++;
    core::ItemDataPtr skin = rewards[i].SkinData();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->ItemType, *rewards[i].skinType);
  }
  for (core::ItemType kind : {core::ItemType::BackgroundSkin, core::ItemType::ChessSkin,
                              core::ItemType::PieceSkin, core::ItemType::RingSkin})
    EXPECT_EQ(skinRows[kind], 1) << static_cast<int>(kind);
  // No season skins exist for a season that was never shipped.
  season->SetSeason(0, 9);
  // These are the rows that had skins a moment ago. SkinData looks at the season when it is
  // called, so they now give null.
  for (const RankReward& r : rewards) EXPECT_EQ(r.SkinData(), nullptr);

  core::Client::Destroy();
  runtime::ResManager::Drop();
  framework::ResetSecurityKeys();
}

}  // namespace
}  // namespace xq::lobby
