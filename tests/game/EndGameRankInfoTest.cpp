// The day-rank and total-rank records and the two result records: what is
// required, what defaults, and their text forms.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/endgame/EndGameRankInfo.h"
#include "game/endgame/EndGameResultInfo.h"
#include "json/JToken.h"

namespace xq::game {
namespace {

using json::JToken;

// throws stands for JInvalidTypeException alone. An exception of another type fails the row
// whichever way the flag is set.
struct StrictCase {
  const char* name;
  const char* json;
  bool throws;
};

// Takes a pointer range so that tables of different lengths share one loop. A failed row does not
// stop the others, and the trace name tells which one it was.
void CheckStrict(const StrictCase* begin, const StrictCase* end,
                 const std::function<void(const JToken&)>& build) {
  for (const StrictCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // Parsed outside the EXPECT macros, so a slip in a table's JSON cannot pass for a refusal by
    // the record. The token also keeps the tree alive while build reads it through a reference.
    json::JTokenPtr token = JToken::Parse(c->json);
    if (c->throws) {
      EXPECT_THROW(build(*token), json::JInvalidTypeException);
    } else {
      EXPECT_NO_THROW(build(*token));
    }
  }
}

TEST(EndGameRankInfo, DayEntryRequiresPlaceAndTime) {
  const StrictCase cases[] = {
      {"complete", R"({"id":1,"index":2,"time":30})", false},
      {"no index", R"({"id":1,"time":30})", true},
      {"no time", R"({"id":1,"index":2})", true},
      {"index as text", R"({"id":1,"index":"2","time":30})", true},
      {"time as text", R"({"id":1,"index":2,"time":"30"})", true},
  };
  // The built record is thrown away: this part is only about whether the constructor accepts the
  // object.
  CheckStrict(std::begin(cases), std::end(cases),
              [](const JToken& j) { TimeRankPlayerInfo info(j); });

  // The object leaves out finish, avatar and the scores. Finish falls back to false, while the
  // text form still writes the absent card fields, as null or, for ring, as 401.
  TimeRankPlayerInfo entry(*JToken::Parse(R"({"id":5,"name":"Li","index":2,"time":123456789})"));
  EXPECT_EQ(entry.PlayerInfo.ID, 5);
  EXPECT_EQ(entry.PlayerInfo.Name, "Li");
  EXPECT_EQ(entry.Rank, 2);
  EXPECT_EQ(entry.SpendTime, 123456789);
  EXPECT_FALSE(entry.Finish);
  EXPECT_EQ(entry.ToString(),
            R"(PlayerInfo: {"id":5,"name":"Li","avatar":null,"rScore":null,"nScore":null,)"
            R"("ring":401}, Rank: 2, SpendTime: 123456789, Finish: False)");
}

// With a card passed in, the same record type reads leniently: an index that is missing or is text
// gives rank 0, where the one-argument constructor throws.
TEST(EndGameRankInfo, OwnDayEntryTakesTheGivenCardAndDefaultsEverything) {
  core::PlayerInfo me;
  me.ID = 900;
  me.Name = "我";
  struct Case {
    const char* my;
    int rank;
    int64_t time;
    bool finish;
  };
  const Case cases[] = {
      {"{}", 0, 0, false},
      {R"({"index":4,"time":77,"finish":true})", 4, 77, true},
      {R"({"index":"x"})", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.my);
    TimeRankPlayerInfo own(me, *JToken::Parse(c.my));
    EXPECT_EQ(own.PlayerInfo.ID, 900);
    EXPECT_EQ(own.Rank, c.rank);
    EXPECT_EQ(own.SpendTime, c.time);
    EXPECT_EQ(own.Finish, c.finish);
  }
}

// The leniency covers only the list itself. Once it is an array its entries are read strictly, so
// a single entry without time makes the whole day throw.
TEST(EndGameRankInfo, DayRequiresItsDateAndTakesAMissingListAsEmpty) {
  core::PlayerInfo me;
  me.ID = 900;
  const StrictCase cases[] = {
      {"complete", R"({"day":1767225600,"list":[]})", false},
      {"no list", R"({"day":1767225600})", false},
      {"list not an array", R"({"day":1767225600,"list":{"a":1}})", false},
      {"no day", R"({"list":[]})", true},
      {"day as text", R"({"day":"1767225600"})", true},
      {"an entry without time", R"({"day":1,"list":[{"id":1,"index":1}]})", true},
  };
  CheckStrict(std::begin(cases), std::end(cases),
              [&](const JToken& j) { TimeRankInfo day(j, me); });

  // The object under my has no id, so the 900 can only come from the card passed in, while its
  // index of 3 becomes the rank.
  TimeRankInfo day(*JToken::Parse(R"({"day":1767225600,"list":{"a":1},"my":{"index":3}})"), me);
  EXPECT_EQ(day.Date, 1767225600);
  EXPECT_TRUE(day.TimeRankPlayerInfoList.empty());
  EXPECT_EQ(day.myTimeRankInfo.PlayerInfo.ID, 900);
  EXPECT_EQ(day.myTimeRankInfo.Rank, 3);
}

TEST(EndGameRankInfo, TotalEntryRequiresPlaceAndRecord) {
  const StrictCase cases[] = {
      {"complete", R"({"id":1,"index":1,"maxEndGameWin":0})", false},
      {"no index", R"({"id":1,"maxEndGameWin":0})", true},
      {"no record", R"({"id":1,"index":1})", true},
      {"record as text", R"({"id":1,"index":1,"maxEndGameWin":"3"})", true},
  };
  CheckStrict(std::begin(cases), std::end(cases),
              [](const JToken& j) { TotalRankPlayerInfo info(j); });
  // The same table again for the constructor with a card: unlike the own day entry, the own total
  // entry stays strict about index and maxEndGameWin.
  CheckStrict(std::begin(cases), std::end(cases),
              [](const JToken& j) { TotalRankPlayerInfo info(core::PlayerInfo(), j); });

  // A record of -1 is kept as it is, neither refused nor raised to 0.
  TotalRankPlayerInfo plain(*JToken::Parse(R"({"id":1,"index":1,"maxEndGameWin":-1})"));
  EXPECT_FALSE(plain.Liked);
  EXPECT_EQ(plain.Likes, 0);
  EXPECT_EQ(plain.MaxEndGameWin, -1);
  core::PlayerInfo me;
  me.ID = 900;
  TotalRankPlayerInfo own(
      me, *JToken::Parse(R"({"id":1,"index":7,"maxEndGameWin":2,"liked":true,"endGameLike":4})"));
  EXPECT_EQ(own.PlayerInfo.ID, 900);  // the given card, not the object's keys
  EXPECT_FALSE(own.Liked);            // nobody likes themselves
  EXPECT_EQ(own.Likes, 4);
  EXPECT_EQ(own.Rank, 7);
}

TEST(EndGameResultInfo, RepliesAreReadStrictlyAndWrittenAsText) {
  EndGameSuccessResultInfo pass(*JToken::Parse(R"({"rank":3,"passRate":40,"firstToday":true})"));
  EXPECT_EQ(pass.ToString(), "Rank: 3, Pct: 40, FirstToday: True");
  EndGameFailResultInfo fail(*JToken::Parse(R"({"passRate":40,"friendPass":2})"));
  EXPECT_EQ(fail.ToString(), "Pct: 40, PassCount: 2");
  // A missing firstToday throws instead of reading as false.
  EXPECT_THROW(EndGameSuccessResultInfo(*JToken::Parse(R"({"rank":3,"passRate":40})")),
               json::JInvalidTypeException);
  EXPECT_THROW(EndGameFailResultInfo(*JToken::Parse(R"({"passRate":40})")),
               json::JInvalidTypeException);
}

}  // namespace
}  // namespace xq::game
