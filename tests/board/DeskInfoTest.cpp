/*
 * Feeds hand-written JSON through DeskInfo and StallDeskInfo and checks what each accepts,
 * defaults or refuses. Most texts are built by gluing members onto kBase, which holds id, state,
 * mode and watcher without the outer braces, so each test adds its own opening and closing brace.
 * Refusal shows in two ways: the constructor throws JInvalidTypeException, while FromJson returns
 * nullptr for the same input. The range limits are pinned down by pairs of values on either side
 * of them, spread over the accepting and refusing tests.
 */
#include <gtest/gtest.h>

#include "board/DeskInfo.h"
#include "board/StallDeskInfo.h"
#include "json/JToken.h"
#include "json/JsonException.h"
#include "runtime/core/Log.h"

namespace xq::board {
namespace {

using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;

json::JTokenPtr Parse(const std::string& text) { return json::JToken::Parse(text); }

// "04-02"-style moves of the start position: red's cannon and black's horse.
constexpr const char* kBase = R"("id": 5, "state": 2, "mode": 3, "watcher": 1)";

// Sets the optional members that the next test leaves out, so a reader that skipped one would show
// its default here. The opponent has only an id and a robot flag, which checks per-seat defaults
// too: Online is false and Side is 0.
TEST(DeskInfoTest, ReadsAFullDesk) {
  auto json = Parse(std::string("{") + kBase + R"(,
    "myPlayer": {"id": 1, "name": "me", "side": 1, "ready": true, "online": true, "score": 30,
                 "coin": 100, "timeUsed": 12, "stepUsed": 3400},
    "oppPlayer": {"id": 2, "robot": true},
    "moveList": [42922, 22842],
    "watcherInfo": [{"id": 3, "name": "w"}],
    "result": 1, "winner": 1, "recordID": 77})");
  DeskInfo desk(*json);
  EXPECT_EQ(desk.id, 5);
  EXPECT_EQ(desk.state, GameState::Playing);
  EXPECT_EQ(desk.mode, OnlineGameMode::Normal10);
  EXPECT_EQ(desk.watcher, 1);
  ASSERT_TRUE(desk.myPlayer);
  EXPECT_EQ(desk.myPlayer->Name, "me");
  EXPECT_EQ(desk.myPlayer->Side, 1);
  EXPECT_TRUE(desk.myPlayer->Ready);
  EXPECT_TRUE(desk.myPlayer->Online);
  EXPECT_FALSE(desk.myPlayer->Robot);
  EXPECT_EQ(desk.myPlayer->Score, 30);
  EXPECT_EQ(desk.myPlayer->Coin, 100);
  EXPECT_EQ(desk.myPlayer->TimeUsed, 12);
  EXPECT_EQ(desk.myPlayer->StepUsed, 3400);
  ASSERT_TRUE(desk.oppPlayer);
  EXPECT_TRUE(desk.oppPlayer->Robot);
  EXPECT_FALSE(desk.oppPlayer->Online);  // a seat without "online" is offline
  EXPECT_EQ(desk.oppPlayer->Side, 0);
  // Order matters in this list. 22842 is accepted here after 42922, yet the same move alone is
  // refused in the bad-member cases, so legality depends on the moves before it.
  EXPECT_EQ(desk.moveList, (std::vector<int>{42922, 22842}));
  ASSERT_EQ(desk.watcherInfo.size(), 1u);
  EXPECT_EQ(desk.watcherInfo[0].Name, "w");
  EXPECT_EQ(desk.result, GameResult::Mate);
  EXPECT_EQ(desk.winner, 1);
  EXPECT_EQ(desk.recordID, 77);
}

// A player or move list of the wrong JSON type counts as absent rather than as an error. This
// leniency stops at the member itself: a bad element inside an array or a bad field inside a
// player fails the whole desk.
TEST(DeskInfoTest, OptionalMembersTakeTheirDefaults) {
  struct Case {
    const char* name;
    std::string extra;
    bool myPlayer;
    // Keeps a missing list (nullopt) apart from a list that was sent with no moves (an empty
    // vector).
    std::optional<std::vector<int>> moves;
  };
  const Case cases[] = {
      {"nothing optional", "", false, std::nullopt},
      {"player not an object", R"(, "myPlayer": 3)", false, std::nullopt},
      {"move list not an array", R"(, "moveList": "1-2")", false, std::nullopt},
      {"empty move list", R"(, "moveList": [])", false, std::vector<int>{}},
      {"watched seat", R"(, "myPlayer": {"id": 9})", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer from Parse is a temporary that ends with this statement, so the checks below
    // read what the desk holds for itself.
    DeskInfo desk(*Parse(std::string("{") + kBase + c.extra + "}"));
    EXPECT_EQ(static_cast<bool>(desk.myPlayer), c.myPlayer);
    EXPECT_FALSE(desk.oppPlayer);
    EXPECT_EQ(desk.moveList, c.moves);
    EXPECT_TRUE(desk.watcherInfo.empty());
    EXPECT_EQ(desk.result, GameResult::None);
    // The range cases refuse -2 and 2, so this default lies just inside the lower limit and stays
    // distinct from 0 and 1.
    EXPECT_EQ(desk.winner, -1);
    EXPECT_EQ(desk.recordID, 0);
  }
}

TEST(DeskInfoTest, BadOrOutOfRangeMembersFailTheWholeDesk) {
  struct Case {
    const char* name;
    std::string json;
  };
  // Many cases sit one step outside a limit: state 0 and 4 surround 1 to 3, mode 0 and 8 surround
  // 1 to 7, and 604801 is one second more than 7 * 24 * 3600 = 604800. Move 257 fits in 16 bits,
  // so it is refused for its squares and not for its size, unlike 111555.
  const Case cases[] = {
      {"no id", R"({"state": 2, "mode": 3, "watcher": 1})"},
      {"id as text", R"({"id": "5", "state": 2, "mode": 3, "watcher": 1})"},
      {"no watcher", R"({"id": 5, "state": 2, "mode": 3})"},
      {"state 0", R"({"id": 5, "state": 0, "mode": 3, "watcher": 1})"},
      {"state 4", R"({"id": 5, "state": 4, "mode": 3, "watcher": 1})"},
      {"mode 0", R"({"id": 5, "state": 2, "mode": 0, "watcher": 1})"},
      {"mode 8", R"({"id": 5, "state": 2, "mode": 8, "watcher": 1})"},
      {"winner 2", std::string("{") + kBase + R"(, "winner": 2})"},
      {"winner -2", std::string("{") + kBase + R"(, "winner": -2})"},
      {"side 2", std::string("{") + kBase + R"(, "myPlayer": {"side": 2}})"},
      {"side -1", std::string("{") + kBase + R"(, "oppPlayer": {"side": -1}})"},
      {"move as text", std::string("{") + kBase + R"(, "moveList": ["a"]})"},
      {"move 0", std::string("{") + kBase + R"(, "moveList": [0]})"},
      {"move above 16 bits", std::string("{") + kBase + R"(, "moveList": [111555]})"},
      {"move off the board", std::string("{") + kBase + R"(, "moveList": [257]})"},
      {"illegal move", std::string("{") + kBase + R"(, "moveList": [22842]})"},
      {"watcher not an object", std::string("{") + kBase + R"(, "watcherInfo": [1]})"},
      {"time used -100000",
       std::string("{") + kBase + R"(, "myPlayer": {"side": 0, "timeUsed": -100000}})"},
      {"time used over a week",
       std::string("{") + kBase + R"(, "oppPlayer": {"side": 1, "timeUsed": 604801}})"},
      {"step used negative",
       std::string("{") + kBase + R"(, "oppPlayer": {"side": 1, "stepUsed": -1}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text has to parse first; otherwise a typing slip in a case would look like a refusal by
    // the desk.
    auto json = json::JToken::OptParse(c.json, nullptr);
    ASSERT_TRUE(json);
    // Missing members, wrong types and values out of range all raise this one exception type, so
    // callers need a single handler.
    EXPECT_THROW(DeskInfo{*json}, json::JInvalidTypeException);
    EXPECT_EQ(DeskInfo::FromJson(*json), nullptr);
  }
}

// A refused desk says why in the log; the caller keeps its old state.
TEST(DeskInfoTest, OutOfRangeTimeIsLoggedWithItsReason) {
  // Must exist before FromJson runs, because it is there to catch the message logged during that
  // call.
  runtime::LogCapture log;
  auto json =
      Parse(std::string("{") + kBase + R"(, "myPlayer": {"side": 0, "timeUsed": -100000}})");
  EXPECT_EQ(DeskInfo::FromJson(*json), nullptr);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "timeUsed out of range: -100000"), 1);
}

// Numbers are read the way the JSON layer reads every int: the low 32 bits
// of a whole number, a fraction truncated toward zero.
TEST(DeskInfoTest, IntsReadAsLow32BitsAndTruncated) {
  struct Case {
    const char* name;
    std::string json;
    OnlineGameMode mode;
    int side;
    int timeUsed;
  };
  // 4294967299 is 2^32 + 3, so its low 32 bits give 3. That desk is accepted, which means the
  // range check sees the converted value and not the number as written. The last case is the
  // largest timeUsed allowed; one more is refused above.
  const Case cases[] = {
      {"mode 4294967299 is 3",
       R"({"id": 5, "state": 2, "mode": 4294967299, "watcher": 1,)"
       R"( "myPlayer": {"side": 1}})",
       OnlineGameMode::Normal10, 1, 0},
      {"side 1.5 is 1", std::string("{") + kBase + R"(, "myPlayer": {"side": 1.5}})",
       OnlineGameMode::Normal10, 1, 0},
      {"time used 59.9 is 59",
       std::string("{") + kBase + R"(, "myPlayer": {"side": 0, "timeUsed": 59.9}})",
       OnlineGameMode::Normal10, 0, 59},
      {"time used of a week", std::string("{") + kBase + R"(, "myPlayer": {"timeUsed": 604800}})",
       OnlineGameMode::Normal10, 0, 604800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto desk = DeskInfo::FromJson(*Parse(c.json));
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->mode, c.mode);
    ASSERT_NE(desk->myPlayer, nullptr);
    EXPECT_EQ(desk->myPlayer->Side, c.side);
    EXPECT_EQ(desk->myPlayer->TimeUsed, c.timeUsed);
  }
}

// The inner desk reuses kBase, and the final "}}" closes first the desk and then the stall. The
// second text stops after totalTime, so at least one of passwd, stepTime, countDown, stepAdd and
// desk is mandatory.
TEST(DeskInfoTest, StallDeskReadsItsRuleAndDesk) {
  auto json = Parse(std::string(R"({"index": 1, "id": 4, "stallId": 2, "validTime": 0,
      "passwd": "x", "totalTime": 600, "stepTime": 60,
      "countDown": 20, "stepAdd": 3, "desk": {)") +
                    kBase + "}}");
  StallDeskInfo stall(*json);
  EXPECT_EQ(stall.ID, 4);
  EXPECT_EQ(stall.Passwd, "x");
  // The arguments run total time, step time, countdown, step increment; swapping two of them would
  // still compile.
  EXPECT_EQ(stall.TimeOption, engine::TimeOption(600, 60, 20, 3));
  ASSERT_TRUE(stall.DeskInfo);
  EXPECT_EQ(stall.DeskInfo->id, 5);
  EXPECT_THROW(StallDeskInfo{*Parse(R"({"index": 1, "id": 4, "stallId": 2, "validTime": 0,
                                        "totalTime": 600})")},
               json::JInvalidTypeException);
}

}  // namespace
}  // namespace xq::board
