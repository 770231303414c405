/*
 * Parses player cards and full player records from JSON text, then checks their defaults, the
 * round trip through ToJson and the computed totals and rates. The JSON tests build each record
 * straight from a parsed token, with no client or network behind it. The rate test sets the
 * counters by hand instead, so each row shows its inputs next to the expected percentages.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core/player/FullPlayerInfo.h"
#include "core/player/PlayerInfo.h"
#include "json/JToken.h"

namespace xq::core {
namespace {

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
PlayerInfo Card(const char* text) { return PlayerInfo(*json::JToken::Parse(text)); }

TEST(PlayerRecords, MissingMembersTakeTheirDefaults) {
  struct Case {
    const char* json;
    int id;
    const char* name;
    std::optional<int> rScore, nScore, sScore;
    int ring;
  } cases[] = {
      {R"({})", -1, "", std::nullopt, std::nullopt, std::nullopt, 401},
      {R"({"id":7,"name":"甲","rScore":1500,"nScore":0,"sScore":30,"ring":402})", 7, "甲", 1500, 0,
       30, 402},
      // A score given as text or null is no score, not 0.
      {R"({"id":8,"rScore":"1500","nScore":null,"sScore":true})", 8, "", std::nullopt, std::nullopt,
       std::nullopt, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    PlayerInfo p = Card(c.json);
    EXPECT_EQ(p.ID, c.id);
    EXPECT_EQ(p.Name, c.name);
    EXPECT_EQ(p.RScore, c.rScore);
    EXPECT_EQ(p.NScore, c.nScore);
    EXPECT_EQ(p.SScore, c.sScore);
    EXPECT_EQ(p.Ring, c.ring);
  }
  // A card built without JSON starts at ID 0, while one read from an empty object gets -1; the two
  // defaults are not interchangeable.
  PlayerInfo empty;
  EXPECT_EQ(empty.ID, 0);
  EXPECT_EQ(empty.Ring, 401);
  EXPECT_FALSE(empty.RScore);
}

TEST(PlayerRecords, AvatarIsKeptAsTheServerSentIt) {
  EXPECT_EQ(Card(R"({"avatar":3})").Avatar->AsInt(), 3);
  EXPECT_EQ(Card(R"({"avatar":"http://127.0.0.1/a.png"})").Avatar->AsString(),
            "http://127.0.0.1/a.png");
  EXPECT_TRUE(Card(R"({})").Avatar->IsNone());
}

TEST(PlayerRecords, ToJsonWritesNullForAScoreWithoutValueAndNeverTheSeasonScore) {
  PlayerInfo p = Card(R"({"id":5,"name":"Yi","avatar":2,"nScore":1200,"sScore":40,"ring":403})");
  EXPECT_EQ(p.ToJson()->ToString(),
            R"({"id":5,"name":"Yi","avatar":2,"rScore":null,"nScore":1200,"ring":403})");
  // What ToJson writes reads back to the same card.
  PlayerInfo back(*p.ToJson());
  EXPECT_EQ(back.ID, 5);
  EXPECT_FALSE(back.RScore);
  EXPECT_EQ(back.NScore, 1200);
  // The 40 read as sScore is left out by ToJson, so the second card has no such score although the
  // first one did.
  EXPECT_FALSE(back.SScore);
  EXPECT_EQ(PlayerInfo().ToJson()->ToString(),
            R"({"id":0,"name":"","avatar":null,"rScore":null,"nScore":null,"ring":401})");
}

TEST(PlayerRecords, FullRecordReadsStatisticsAndRelations) {
  FullPlayerInfo f(*json::JToken::Parse(
      R"({"id":9,"win":3,"lose":1,"draw":1,"escape":2,"rankIndex":4,"endGame":12,"fans":6,
          "Received":300,"received":1,"status":true,"desk":77,"friend":true,"follow":true})"));
  EXPECT_EQ(f.ID, 9);
  EXPECT_EQ(f.Ring, 401);
  // Won, lost and drawn games count: 3 + 1 + 1 = 5. The 2 escapes stay outside the total.
  EXPECT_EQ(f.TotalGame(), 5);
  EXPECT_EQ(f.RankIndex, 4);
  EXPECT_EQ(f.EndGame, 12);
  EXPECT_EQ(f.Fans, 6);
  EXPECT_EQ(f.ReceivedCoin, 300);  // the member with a capital R
  EXPECT_TRUE(f.Status);
  EXPECT_EQ(f.DeskID, 77);
  EXPECT_TRUE(f.Friend);
  EXPECT_TRUE(f.Follow);
  FullPlayerInfo none(*json::JToken::Parse("{}"));
  EXPECT_EQ(none.DeskID, -1);
  EXPECT_EQ(none.ReceivedCoin, 0);
  EXPECT_FALSE(none.Status || none.Friend || none.Follow);
}

TEST(PlayerRecords, RatesAreWholePercentagesInSinglePrecision) {
  static_assert(std::is_same_v<decltype(FullPlayerInfo().WinRate()), float>);
  // Rates are truncated, not rounded: 2 wins in 3 games are 66.67 and come out as 66. With no
  // finished game both rates are 0, even with 3 escapes. Escapes are set against the same total
  // without a cap, so 5 escapes over 2 games give 250.
  struct Case {
    int win, lose, draw, escape;
    float winRate, escapeRate;
  } cases[] = {
      {1, 2, 0, 0, 33.0f, 0.0f},    {0, 0, 0, 0, 0.0f, 0.0f},   {0, 0, 0, 3, 0.0f, 0.0f},
      {2, 0, 0, 5, 100.0f, 250.0f}, {1, 0, 2, 1, 33.0f, 33.0f}, {7, 3, 0, 0, 70.0f, 0.0f},
      {2, 1, 0, 0, 66.0f, 0.0f},
  };
  for (const Case& c : cases) {
    FullPlayerInfo f;
    f.Win = c.win;
    f.Lose = c.lose;
    f.Draw = c.draw;
    f.Escape = c.escape;
    SCOPED_TRACE(testing::Message() << c.win << "/" << c.lose << "/" << c.draw << "/" << c.escape);
    EXPECT_EQ(f.WinRate(), c.winRate);
    EXPECT_EQ(f.EscapeRate(), c.escapeRate);
  }
}

}  // namespace
}  // namespace xq::core
