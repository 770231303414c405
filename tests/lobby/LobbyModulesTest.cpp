/*
 * Checks how season ranks are looked up from configuration tables, and how the lobby's modules are
 * built and handed out. The season tests feed small JSON tables through Init and then ask for the
 * rank of a score, with sound rows, broken rows and no tables at all. The remaining tests look at
 * the rank model's parts and at the factories the lobby layer registers. There is no shared
 * fixture: a test builds its own modules and counts the Init callback to see that loading has
 * finished.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/RankModel.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/Log.h"

using namespace xq::lobby;
using xq::core::ISeasonModule;
using xq::core::NeighbourFactories;
using xq::framework::JsonLiteDB;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;

namespace {

// Text that fails to parse is reported as a test failure, but the database is returned all the
// same and the test runs on.
JsonLiteDB Db(const char* text) {
  JsonLiteDB db;
  EXPECT_TRUE(db.Load(text));
  return db;
}

// Three ranks starting at 100, so that scores below the first row exist.
const char* kSeasonTables = R"({
  "SeasonRank": {"Columns": ["RankType", "Score"],
                 "Values": [[101, 100], [102, 300], [103, 600]]},
  "SeasonReward": {"Columns": ["ID", "MinScore", "MaxScore", "ItemID", "ItemAmount", "UnlockSkin"],
                   "Values": [[1, 0, 99, 10, 100, null], [2, 100, 999, 10, 200, 401]]}
})";

}  // namespace

// A rank reaches up to one below the next row's score, so 100 and 300 give the range 100 to 299.
// The last row has no successor and ends at the largest int32. Scores below the first row, even
// negative ones, fall to that first row.
TEST(SeasonModule, RankOfAScoreFollowsTheRowBounds) {
  SeasonModule season;
  int done = 0;
  season.Init(Db(kSeasonTables), [&] { done++; });
  ASSERT_EQ(done, 1);
  struct Case {
    int32_t score;
    int32_t rankType;
    int32_t min;
    int32_t max;
  };
  const int32_t top = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {std::numeric_limits<int32_t>::min(), 101, 100, 299},  // far below the first row
      {-5, 101, 100, 299},
      {99, 101, 100, 299},  // just below the first row
      {100, 101, 100, 299},
      {299, 101, 100, 299},
      {300, 102, 300, 599},
      {450, 102, 300, 599},
      {599, 102, 300, 599},
      {600, 103, 600, top},
      {top, 103, 600, top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    auto row = season.GetRankDataByScore(c.score);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->RankType, c.rankType);
    EXPECT_EQ(row->Score, c.min);
    EXPECT_EQ(row->MaxScore, c.max);
  }
  ASSERT_EQ(season.RankRewards().size(), 2u);
  EXPECT_EQ(season.RankRewards()[1].ID, 2);
  EXPECT_EQ(season.LastSeason, 0);
  EXPECT_EQ(season.CurSeason, 0);
}

// Two rows are left out: one has text for its score and the other has no score at all. Rank 102
// remains and also answers for score 0, below its own 50. With no tables the lookup returns no
// value, and the callback still runs.
TEST(SeasonModule, BadRowsAndMissingTablesAreLoggedAndInitStillFinishes) {
  LogCapture log;
  SeasonModule season;
  int done = 0;
  season.Init(Db(R"({"SeasonRank": {"Columns": ["RankType", "Score"],
                                    "Values": [[101, "x"], [102, 50], [103]]}})"),
              [&] { done++; });
  EXPECT_EQ(done, 1);
  ASSERT_EQ(season.RankDatasList().size(), 1u);
  EXPECT_EQ(season.GetRankDataByScore(0)->RankType, 102);
  EXPECT_EQ(log.Count(LogLevel::Error, "left out"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "SeasonReward is missing"), 1);

  SeasonModule empty;
  empty.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(empty.GetRankDataByScore(100).has_value());
}

TEST(RankModel, HasValueObjectAndProxyButNoConfigOrQueries) {
  TestDriver driver;
  RecordingNetwork net;
  RankModel model;
  EXPECT_EQ(model.Config(), nullptr);
  ASSERT_NE(model.BaseModel::Proxy(), nullptr);
  EXPECT_EQ(model.BaseModel::Proxy()->GetVo(), model.BaseModel::Vo());
  int done = 0;
  model.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 1);
  // Collects what the proxy would request at login and on opening; both lists must be empty.
  auto q = RunQueries(model.Proxy(), net, driver);
  EXPECT_TRUE(q.login.empty());
  EXPECT_TRUE(q.open.empty());
}

TEST(LobbyModules, LayerFillsItsFactoriesWithTheRightModules) {
  NeighbourFactories f;
  AddLobbyModules(f);
  ASSERT_TRUE(f.Season && f.Rank);
  // A pointer that is merely non-null would not reveal two factories swapped by mistake, so the
  // type is checked. The temporary returned by the factory lives until the end of the statement,
  // long enough for the cast.
  EXPECT_NE(dynamic_cast<ISeasonModule*>(f.Season().get()), nullptr);
  EXPECT_NE(dynamic_cast<RankModel*>(f.Rank().get()), nullptr);
}
