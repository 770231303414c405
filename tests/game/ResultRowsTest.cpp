// The result dialogs' rows: the verdict sentence of the local dialog and the
// counting score change of the online dialog's player rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameEnums.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/board/GameOverItem.h"
#include "game/board/GameOverPlayerItem.h"
#include "game/support/BoardPartsFixture.h"
#include "runtime/core/Log.h"

namespace xq::game {
namespace {

using engine::GameResult;
using framework::LocalizedUtil;

// Checks the texts and colours of the result dialogs without opening a dialog. The verdict and the
// side name are static functions of their arguments, so tables cover them; the fixture adds the
// scene parts and the language. The player row needs nodes, which ScoreRows wires by hand, and its
// count moves when a test calls Advance, so the pause and the intermediate texts can be read at
// exact times.
class ResultRows : public testing::BoardPartsFixture {};

// Side 0 is red and 1 is black. A mate is told from the player's view, by comparing winSide with
// mySide. Time-out, resignation and leaving name the loser, the side opposite the winner: with
// winSide 1 the sentence speaks of red. A winSide of -1 gives no such side, hence the empty text.
TEST_F(ResultRows, VerdictSentenceByResultAndWinner) {
  const std::string red = LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME");
  const std::string black = LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME_1");
  struct Case {
    const char* what;
    GameResult result;
    int winSide, mySide;
    std::string text;
  } cases[] = {
      {"mate won", GameResult::Mate, 0, 0, LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE")},
      {"mate won on black", GameResult::Mate, 1, 1, LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE")},
      {"mate lost", GameResult::Mate, 1, 0, LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_1")},
      {"draw", GameResult::Draw, -1, 0, LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_5")},
      {"red out of time", GameResult::Timeout, 1, 0,
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_2", {red})},
      {"black resigned", GameResult::GiveUp, 0, 0,
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_4", {black})},
      {"red left", GameResult::Leave, 1, 1, LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_3", {red})},
      {"no result", GameResult::None, -1, 0, ""},
      // Without a winner there is no losing side to name.
      {"time-out without winner", GameResult::Timeout, -1, 0, ""},
      {"resignation without winner", GameResult::GiveUp, -1, 0, ""},
      {"leave without winner", GameResult::Leave, -1, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameOverItem::Verdict(c.result, c.winSide, c.mySide), c.text) << c.what;
  // These two guard the table itself. With equal side names, or a sentence that ignored its
  // argument, naming the wrong side would still pass.
  EXPECT_NE(red, black);
  EXPECT_NE(LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_2", {red}).find(red), std::string::npos);
}

TEST_F(ResultRows, SideNameOfAnotherValueIsLoggedAndEmpty) {
  runtime::LogCapture log;
  // -1 lies just below the valid sides 0 and 1, and 2 just above. Each bad value must log one
  // error, three in all, with the number at its end.
  for (int side : {-1, 2, 99}) {
    EXPECT_EQ(GameOverItem::GetSideName(side), "") << side;
    EXPECT_TRUE(
        log.Contains(LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME_2") + std::to_string(side)));
  }
  EXPECT_EQ(log.Count(runtime::LogLevel::Error), 3);
}

class ScoreRows : public ResultRows {
 protected:
  void SetUp() override {
    runtime::GameObject* o = Node("Row", nullptr, false);
    row = o->AddComponent<GameOverPlayerItem>();
    row->nickname = Node("Name", o)->AddComponent<runtime::Text>();
    row->avatar = Node("Avatar", o)->AddComponent<runtime::Image>();
    row->scoreDetaLabel = Node("Delta", o)->AddComponent<runtime::Text>();
    row->totalScoreLabel = Node("Total", o)->AddComponent<runtime::Text>();
    // A marker text: if it is still there after a change was shown, the row did not touch the
    // label.
    row->totalScoreLabel->SetText("earlier");
    o->SetActive(true);
  }
  // The texts the change label shows, frame by frame, until it settles.
  std::vector<std::string> Count(int delta, const core::PlayerInfo& p) {
    row->SetDataWithScoreChange(p, delta);
    // The text straight after the call is the first entry, and later frames add one only when the
    // text differs. Sixty steps of 0.02 s make 1.2 s, well past the 0.1 s pause and the count.
    std::vector<std::string> shown{row->scoreDetaLabel->text()};
    for (int i = 0; i < 60; i++) {
      row->Advance(0.02f);
      if (shown.back() != row->scoreDetaLabel->text()) shown.push_back(row->scoreDetaLabel->text());
    }
    return shown;
  }
  GameOverPlayerItem* row = nullptr;
};

TEST_F(ScoreRows, NoChangeEndsAsPlusZeroInBrown) {
  core::PlayerInfo p;
  p.NScore = 1200;
  // Even a change of 0 runs through the count: the bare "0" of the pause becomes a signed "+0".
  EXPECT_EQ(Count(0, p), (std::vector<std::string>{"0", "+0"}));
  EXPECT_EQ(row->scoreDetaLabel->color(), GameOverPlayerItem::kEven);
  EXPECT_EQ(row->totalScoreLabel->color(), GameOverPlayerItem::kEven);
  EXPECT_EQ(row->totalScoreLabel->text(), "1200");
}

TEST_F(ScoreRows, ALossCountsDownFromMinusOneToItsValueInRed) {
  core::PlayerInfo p;
  p.RScore = 1500;
  p.NScore = 1200;
  std::vector<std::string> shown = Count(-15, p);
  // Guards the fixed indexes below. The loop starts at 2 because entries 0 and 1 are already
  // checked by value.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "0");
  EXPECT_EQ(shown[1], "-1") << "nothing above -1 once the count starts";
  EXPECT_EQ(shown.back(), "-15");
  for (size_t i = 2; i < shown.size(); i++)
    EXPECT_LT(std::stoi(shown[i]), std::stoi(shown[i - 1])) << "it only goes down";
  EXPECT_EQ(row->scoreDetaLabel->color(), GameOverPlayerItem::kLoss);
  // The record holds both scores, so 1500 shows that the ranked one is preferred to the casual
  // 1200.
  EXPECT_EQ(row->totalScoreLabel->text(), "1500") << "the ranked score first";
}

TEST_F(ScoreRows, AGainIsSignedAndGreenAndWaitsATenthOfASecond) {
  core::PlayerInfo p;
  row->SetDataWithScoreChange(p, 12);
  // 0.09 s is still within the pause and 0.11 s is past it. A gain then starts at "+0", unlike a
  // loss, which starts at "-1".
  row->Advance(0.09f);
  EXPECT_EQ(row->scoreDetaLabel->text(), "0") << "the pause before the count";
  row->Advance(0.02f);
  EXPECT_EQ(row->scoreDetaLabel->text(), "+0");
  row->Advance(0.5f);
  EXPECT_EQ(row->scoreDetaLabel->text(), "+12");
  EXPECT_EQ(row->scoreDetaLabel->color(), GameOverPlayerItem::kGain);
  EXPECT_EQ(row->totalScoreLabel->text(), "earlier") << "no score keeps the label's text";
}

TEST_F(ScoreRows, TheLayoutCanTurnTheColoursOff) {
  // With this flag a loss must leave the label in the colour it had before the call, not kLoss.
  row->isKLMBGame = true;
  const runtime::Color before = row->scoreDetaLabel->color();
  row->SetDataWithScoreChange(core::PlayerInfo(), -4);
  EXPECT_EQ(row->scoreDetaLabel->color(), before);
}

}  // namespace
}  // namespace xq::game
