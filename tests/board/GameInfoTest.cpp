/*
 * Checks that each GameInfo factory fills in the right side, engine depths, flags and clock rule
 * for its game mode. The fixture installs a signed-in player and an encryption key before a test
 * and clears both after it. Tests then store a setting where one matters, build a description and
 * compare its fields. The last two follow shared objects: a stall desk whose rule changes after
 * the description is built, and an endgame level whose chapter pointer is released.
 */
#include <gtest/gtest.h>

#include "board/GameInfo.h"
#include "board/endgame/EndGameChapter.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "json/JToken.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::board {
namespace {

using engine::GameMode;
using engine::OnlineGameMode;
using engine::TimeOption;

// Stored settings in memory under the tests' own key; the signed-in player is Me.
class GameInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::ResetSecurityKeys();
    // The key and the IV are 16 characters each, the size of one AES block. They must be in place
    // before a test stores a setting through PlayerPrefsAES.
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    PlayerInfo me;
    me.ID = 7;
    me.Name = "Me";
    // The lambda holds its own copy of me, because the local is gone once SetUp returns while the
    // source is still called by the tests.
    GameInfo::SetMeSource([me] { return me; });
  }
  void TearDown() override {
    // The source is static state, so it would otherwise outlast this fixture.
    GameInfo::SetMeSource(nullptr);
    framework::ResetSecurityKeys();
  }

  // As a fixture member it is built before SetUp and destroyed after TearDown, anew for each test,
  // so a setting stored by one test does not reach the next.
  runtime::ScopedMemoryPrefs prefs_;
};

PlayerInfo Persona(const char* name) {
  PlayerInfo p;
  p.ID = 100;
  p.Name = name;
  return p;
}

TEST_F(GameInfoTest, NewDescriptionStartsWithTheSignedInPlayerOnly) {
  GameInfo info;
  EXPECT_EQ(info.MyPlayer.ID, 7);
  EXPECT_EQ(info.Mode, GameMode::LocalAi);
  EXPECT_EQ(info.AiDepth0, 0);
  EXPECT_EQ(info.AiDepth1, 0);
  EXPECT_FALSE(info.TimeOption());
  EXPECT_FALSE(info.Collect);
  EXPECT_FALSE(info.Record);
}

// The depth goes to the side the player does not hold: side 0 with depth 3 gives depths 0 and 3,
// and with AiFirst stored, side 1 with depth 4 gives 4 and 0.
TEST_F(GameInfoTest, LocalAiGivesTheEngineBlackUnlessAiFirstIsStored) {
  GameInfo plain = GameInfo::LocalAi(3, Persona("bot"));
  EXPECT_EQ(plain.MySide, 0);
  EXPECT_EQ(plain.AiDepth0, 0);
  EXPECT_EQ(plain.AiDepth1, 3);
  EXPECT_EQ(plain.OppPlayer.Name, "bot");

  ASSERT_TRUE(framework::PlayerPrefsAES::SetBool("AiFirst", true));
  GameInfo first = GameInfo::LocalAi(4, Persona("bot"));
  EXPECT_EQ(first.MySide, 1);
  EXPECT_EQ(first.AiDepth0, 4);
  EXPECT_EQ(first.AiDepth1, 0);
}

// Both calls run in one test, so the setting must be read on each call and not kept from the
// first.
TEST_F(GameInfoTest, ShowHintDefaultsToTrueAndFollowsTheStoredSetting) {
  EXPECT_TRUE(GameInfo::ShowHint());
  ASSERT_TRUE(framework::PlayerPrefsAES::SetBool("ShowHint", false));
  EXPECT_FALSE(GameInfo::ShowHint());
}

TEST_F(GameInfoTest, EveryFactorySetsItsFields) {
  auto record = std::make_shared<CChessRecord>("", std::vector<int>{}, engine::GameResult::Mate, 0);
  struct Case {
    const char* name;
    GameInfo info;
    GameMode mode;
    int mySide;
    int ai0;
    int ai1;
    bool flip;
    bool autoReady;
    // Empty means the mode has no time rule; two empty optionals compare equal, so one check
    // serves every row.
    std::optional<TimeOption> time;
  };
  const Case cases[] = {
      {"LocalPvp", GameInfo::LocalPvp(), GameMode::LocalPvp, 0, 0, 0, true, false, std::nullopt},
      {"DailyEndGame", GameInfo::DailyEndGame(record, true), GameMode::DailyEndGame, 0, 0, 5, false,
       false, std::nullopt},
      {"OnlinePvp Normal5", GameInfo::OnlinePvp(OnlineGameMode::Normal5), GameMode::OnlinePvp, 0, 0,
       0, false, false, TimeOption(300, 30, 30, 0)},
      {"OnlinePvp Rank", GameInfo::OnlinePvp(OnlineGameMode::Rank), GameMode::OnlinePvp, 0, 0, 0,
       false, true, TimeOption(1200, 90, 30, 0)},
      {"OnlineBattle", GameInfo::OnlineBattle(), GameMode::OnlinePvp, 0, 0, 0, false, true,
       *TimeOption::Preset(OnlineGameMode::Friend)},
      {"ViewRecord", GameInfo::ViewRecord(record, Persona("a"), Persona("b"), false),
       GameMode::ViewRecord, 0, -1, -1, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.info.Mode, c.mode);
    EXPECT_EQ(c.info.MySide, c.mySide);
    EXPECT_EQ(c.info.AiDepth0, c.ai0);
    EXPECT_EQ(c.info.AiDepth1, c.ai1);
    EXPECT_EQ(c.info.FlipOpponent, c.flip);
    EXPECT_EQ(c.info.AutoReady, c.autoReady);
    EXPECT_EQ(c.info.TimeOption(), c.time);
  }
  GameInfo daily = GameInfo::DailyEndGame(record, true);
  EXPECT_EQ(daily.Record, record);
  EXPECT_TRUE(daily.FromShare);
  GameInfo view = GameInfo::ViewRecord(record, Persona("a"), Persona("b"), false);
  EXPECT_EQ(view.MyPlayer.Name, "a");
  EXPECT_EQ(view.OppPlayer.Name, "b");
  // Collect is optional: a new description has none, while here it is present and false. Presence
  // is asserted first because the next line dereferences it.
  ASSERT_TRUE(view.Collect.has_value());
  EXPECT_FALSE(*view.Collect);
}

TEST_F(GameInfoTest, StallGameFollowsItsDesksRule) {
  auto desk = std::make_shared<StallDeskInfo>();
  desk->ID = 12;
  desk->TimeOption = TimeOption(600, 60, 30, 5);
  GameInfo info = GameInfo::StallGame(desk);
  EXPECT_EQ(info.Mode, GameMode::StallGame);
  EXPECT_EQ(info.StallDeskInfo, desk);
  EXPECT_EQ(info.TimeOption(), TimeOption(600, 60, 30, 5));
  // The stall's setting push changes the desk's rule in place.
  desk->TimeOption.TotalTime = 900;
  // The description reads the rule through the shared desk; a copy taken when it was built would
  // still give 600.
  EXPECT_EQ(info.TimeOption()->TotalTime, 900);
}

TEST_F(GameInfoTest, LocalEndGameHoldsTheLevelAndStartsItsSolve) {
  // Red mates in one: the rook on column 8 goes from row 2 to row 0, while the other rook holds
  // row 1. With columns and rows counted from 0 at the top left, that is 82-80.
  auto data = json::JToken::Parse(R"([{"name":"a","FEN":"4k4/R8/8R/9/9/9/9/9/9/3K5 w"}])");
  auto chapter = std::make_shared<EndGameChapter>(nullptr, 1, data.get());
  // Levels count from 1, so this is the only entry of the array.
  auto level = EndGameChapter::SharedLevel(chapter, 1);
  ASSERT_TRUE(level);
  GameInfo info = GameInfo::LocalEndGame(level, false);
  EXPECT_EQ(info.Mode, GameMode::LocalEndGame);
  EXPECT_EQ(info.AiDepth1, 5);
  EXPECT_EQ(info.Record, level);
  chapter.reset();  // the description keeps the chapter alive
  ASSERT_EQ(level->NextMove(std::vector<int>{}), CChessRecord::DecodeMove("82-80"));
}

}  // namespace
}  // namespace xq::board
