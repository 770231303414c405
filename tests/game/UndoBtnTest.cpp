// The board's take-back button over a real board and a signed-in client:
// its look by mode, one ply on one device, cards spent or bought against
// the engine, the online request, and a card answered while the board is busy.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/localisation/LocalizedUtil.h"
#include "game/support/EndOfGameFixture.h"

namespace xq::game {
namespace {

using board::CChess;
using core::test::Outcome;
using engine::GameMode;
using engine::GameResult;
using framework::LocalizedUtil;
using runtime::GameObject;

// Clicks the take-back button of a real board and checks the three things a click can touch: the
// number of plies, the requests sent and the dialogs asked for. The fixture catches requests,
// confirmations, tips and mall openings, and a test scripts the server's answer before the click
// that needs it. Settle lets moves and replies finish, so it stands between an action and its
// check. The last two tests hold an answer back, to see what the button does when the game has
// moved on by the time it arrives.
class UndoButton : public testing::EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    // The button stands beside the board, so that it outlives a closed one.
    GameObject* root = &stack->gameObject();
    GameObject* o = GameObject::Create("Undo", root);
    // Inactive until the badge and its count are wired, so that the button's first refresh finds
    // them.
    o->SetActive(false);
    o->AddComponent<runtime::Image>();
    button = o->AddComponent<runtime::Button>();
    undo = o->AddComponent<UndoBtn>();
    GameObject* badge = GameObject::Create("Badge", o);
    badgeCount = GameObject::Create("Count", badge)->AddComponent<runtime::Text>();
    undo->redPoint = badge->AddComponent<framework::RedPoint>();
    undo->redPoint->countText = badgeCount;
    o->SetActive(true);
  }
  // In the bag texts, id 20 is the take-back card and id 10 the coins. An id left out means that
  // the player has none.
  void OpenEngineGame(const std::string& bag) {
    LoginBag(bag);
    core::PlayerInfo opponent;
    opponent.ID = -1;
    Open(board::GameInfo::LocalAi(1, opponent));
  }
  // The player's first move and the engine's reply.
  void OneMoveEach() {
    // A square is rank times 16 plus file: 170 is rank 10, file 10 and 167 is rank 10, file 7, so
    // a cannon slides to the middle file. The engine's answer makes the second ply. The requests
    // so far are then dropped, so that Sent() shows what the click under test causes.
    ASSERT_TRUE(Chess().AddMove(170, 167, false));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Chess().TotalMoves(), 2);
    net.sent.clear();
  }
  void Click() {
    button->onClick.Invoke();
    ASSERT_TRUE(Settle());
  }
  bool Enabled() const { return button->interactable(); }
  bool BadgeShown() const { return undo->redPoint->gameObject().activeSelf(); }

  runtime::Button* button = nullptr;
  UndoBtn* undo = nullptr;
  runtime::Text* badgeCount = nullptr;
};

TEST_F(UndoButton, AgainstTheEngineGreyedUntilTheTargetSideMovedWithTheCardCount) {
  OpenEngineGame(R"({"b":{"id":20,"amount":3}})");
  EXPECT_FALSE(Enabled());
  EXPECT_TRUE(BadgeShown());
  EXPECT_EQ(badgeCount->text(), "3");
  OneMoveEach();
  EXPECT_TRUE(Enabled());
  // Aimed at the engine's side, the button waits for the engine's move.
  undo->forMe = false;
  // The restart empties the game, so the button has to go grey again and earn its enabled look
  // under the new target side.
  Chess().Restart();
  EXPECT_FALSE(Enabled());
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Enabled());
}

TEST_F(UndoButton, OnOneDeviceOnePlyPerClickAndNoBadge) {
  Open(board::GameInfo::LocalPvp());
  EXPECT_FALSE(BadgeShown());
  EXPECT_FALSE(Enabled());
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Chess().AddMove(90, 87, false));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Enabled());
  // Here a click removes one ply, 2 to 1 to 0, whereas against the engine it removes the pair. No
  // card is involved, so nothing may be sent.
  Click();
  EXPECT_EQ(Chess().TotalMoves(), 1);
  Click();
  EXPECT_EQ(Chess().TotalMoves(), 0);
  EXPECT_FALSE(Enabled());
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(UndoButton, TheLastCardTakesBackAndLeavesZero) {
  OpenEngineGame(R"({"b":{"id":20,"amount":1}})");
  OneMoveEach();
  // The amount in the answer is the number of cards left, and the badge must show it: 0, with the
  // badge still visible.
  net.Script("Item.UseUndo", Outcome::Success, R"({"amount":0})");
  Click();
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(Item.UseUndo {"amount":1})"});
  EXPECT_EQ(Chess().TotalMoves(), 0) << "the engine's reply and the player's move";
  EXPECT_EQ(badgeCount->text(), "0");
  EXPECT_TRUE(BadgeShown());
  EXPECT_TRUE(confirms.empty());
  // A refused card takes nothing back.
  LoginBag(R"({"b":{"id":20,"amount":2}})");
  OneMoveEach();
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    net.Script("Item.UseUndo", o);
    Click();
    EXPECT_EQ(Chess().TotalMoves(), 2) << core::test::OutcomeName(o);
  }
}

// The card costs 200, the number in the confirmation. 150 coins are too few, so accepting leads to
// the mall with a tip and sends nothing. 500 are enough and leave 300, the balance in the scripted
// answer; the bought card is then spent at once and both plies go. A refused purchase must not go
// on to spend a card.
TEST_F(UndoButton, WithoutACardOneIsBoughtAfterAConfirmation) {
  struct Case {
    const char* what;
    int coins;
    Outcome buy;
    std::vector<std::string> sent;
    int movesAfter;
    int mall;
  } cases[] = {
      {"too few coins: the mall opens, the position stays", 150, Outcome::Success, {}, 2, 1},
      {"enough coins: bought, spent, taken back once",
       500,
       Outcome::Success,
       {R"(Business.Buy {"OrderID":3001})", R"(Item.UseUndo {"amount":1})"},
       0,
       0},
      {"a failed purchase", 500, Outcome::Refusal, {R"(Business.Buy {"OrderID":3001})"}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    confirms.clear();
    // Cleared so that a row in which no dialog appears cannot run the callback of the row before.
    confirm = nullptr;
    mallOpened = 0;
    tips.clear();
    OpenEngineGame(R"({"a":{"id":10,"amount":)" + std::to_string(c.coins) + "}}");
    OneMoveEach();
    net.Script("Business.Buy", c.buy,
               R"({"currency":{"id":10,"amount":300},"item":{"id":20,"amount":1}})");
    net.Script("Item.UseUndo", Outcome::Success, R"({"amount":0})");
    Click();
    ASSERT_EQ(confirms, std::vector<std::string>{LocalizedUtil::t("UNDO_BTN_ON_CLICK_1", {200})});
    EXPECT_TRUE(net.sent.empty()) << "nothing before the confirmation";
    ASSERT_TRUE(confirm);
    confirm();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Chess().TotalMoves(), c.movesAfter);
    EXPECT_EQ(mallOpened, c.mall);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), LocalizedUtil::t("UI_UNDOBTN_ONCLICK")), c.mall);
  }
}

TEST_F(UndoButton, NoShopRowForTheCardOffersNothing) {
  // 5000 coins rule out a lack of money, so the missing shop row alone must stop the offer.
  OpenEngineGame(R"({"a":{"id":10,"amount":5000}})");
  OneMoveEach();
  client->Shop->PropShopDataList.clear();
  runtime::LogCapture log;
  Click();
  EXPECT_TRUE(confirms.empty());
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(Chess().TotalMoves(), 2);
  EXPECT_TRUE(log.Contains("sells no undo card"));
}

TEST_F(UndoButton, OnlineAConfirmationFirstThenTheRequest) {
  board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10);
  Open(info);
  EXPECT_FALSE(BadgeShown());
  for (Outcome o : {Outcome::Success, Outcome::Refusal}) {
    SCOPED_TRACE(core::test::OutcomeName(o));
    confirms.clear();
    tips.clear();
    net.sent.clear();
    net.Script("Game.RequestUndo", o);
    Click();
    ASSERT_EQ(confirms, std::vector<std::string>{LocalizedUtil::t("MakeSure_undoGame")});
    EXPECT_TRUE(net.sent.empty());
    // Running the stored callback is the player's yes. The request goes out at this point and not
    // at the click, and the tip follows only if the server accepts it.
    confirm();
    EXPECT_EQ(Sent(), std::vector<std::string>{"Game.RequestUndo"});
    EXPECT_EQ(net.sent[0].block, true);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), LocalizedUtil::t("UNDO_BTN_ON_CLICK")),
              o == Outcome::Success ? 1 : 0);
  }
}

// MySide is 0, so a winSide of 1 is a loss. In these rows an engine game greys the button whatever
// the result. A puzzle lost by mate and a mate on one device keep it enabled, so the last moves
// can be tried again, but running out of time greys it there too.
TEST_F(UndoButton, TheGameEndGreysItByModeAndVerdict) {
  struct Case {
    const char* what;
    GameMode mode;
    GameResult result;
    int winSide;
    bool enabledAfter;
  } cases[] = {
      {"an engine game that ends in any way", GameMode::LocalAi, GameResult::Draw, -1, false},
      {"an engine game won", GameMode::LocalAi, GameResult::Mate, 0, false},
      {"a lost puzzle", GameMode::LocalEndGame, GameResult::Mate, 1, true},
      {"a solved puzzle", GameMode::LocalEndGame, GameResult::Mate, 0, false},
      {"a puzzle lost on time", GameMode::LocalEndGame, GameResult::Timeout, 1, false},
      {"one device on time", GameMode::LocalPvp, GameResult::Timeout, 0, false},
      {"one device mated", GameMode::LocalPvp, GameResult::Mate, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoginBag(R"({"b":{"id":20,"amount":3}})");
    board::GameInfo info;
    info.Mode = c.mode;
    info.MySide = 0;
    info.AiDepth1 = c.mode == GameMode::LocalPvp ? 0 : -1;
    Open(info);
    ASSERT_TRUE(Chess().AddMove(170, 167, false));
    ASSERT_TRUE(Settle());
    // The button must be enabled beforehand, or a false afterwards would prove nothing.
    ASSERT_TRUE(Enabled());
    // The result is written straight into the game and announced by the event, which reaches every
    // verdict without playing a game to its end.
    Chess().Result = c.result;
    Chess().WinSide = c.winSide;
    CChess::EvtGameEnd.Trigger();
    EXPECT_EQ(Enabled(), c.enabledAfter);
  }
}

// A card use answered while the board is busy (the player moved meanwhile
// and the engine replies) takes back once the board is idle.
TEST_F(UndoButton, ACardAnsweredWhileTheBoardIsBusyTakesBackOnceIdle) {
  OpenEngineGame(R"({"b":{"id":20,"amount":3}})");
  OneMoveEach();
  // Held before the click, so that the click's request stays open while the player makes the next
  // move.
  net.Hold("Item.UseUndo");
  net.Script("Item.UseUndo", Outcome::Success, R"({"amount":2})");
  Click();
  // From 147 to 131 is 16 less, a pawn going one rank forward as the third ply. The engine is then
  // at work, so the answer released below finds the board busy and must wait.
  ASSERT_TRUE(Chess().AddMove(147, 131, false));
  ASSERT_TRUE(Chess().Busy);
  net.Release();
  EXPECT_TRUE(undo->HasPendingTakeBack());
  ASSERT_TRUE(Settle());
  // Settle lets the engine finish the fourth ply, this frame gives the button the chance to see an
  // idle board, and the next Settle waits for the take-back: 4 - 2 = 2.
  driver.Step();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(undo->HasPendingTakeBack());
  EXPECT_EQ(Chess().TotalMoves(), 2) << "the second pair is taken back";
  EXPECT_EQ(Amount(20), 2);
}

// The button stands outside the board and lives through both cases, so the late answer still
// reaches it. It must recognise that the game it was asked for is over.
TEST_F(UndoButton, AnAnswerForARestartedOrClosedGameTakesNothingBack) {
  for (const char* what : {"restarted", "closed and opened again"}) {
    SCOPED_TRACE(what);
    OpenEngineGame(R"({"b":{"id":20,"amount":3}})");
    OneMoveEach();
    net.Hold("Item.UseUndo");
    net.Script("Item.UseUndo", Outcome::Success, R"({"amount":2})");
    Click();
    if (std::string(what) == "restarted") {
      Chess().Restart();
    } else {
      // Going back to the board and then once more closes it, and the step lets that take effect
      // before a new one opens.
      stack->BackTo(GameBoard::Group.get(), true);
      stack->Back(true);
      driver.Step();
      OpenEngineGame(R"({"b":{"id":20,"amount":3}})");
    }
    // The new game also gets two plies, so that a take-back applied to it by mistake would show as
    // 0 instead of 2.
    OneMoveEach();
    net.Release();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(undo->HasPendingTakeBack());
    EXPECT_EQ(Chess().TotalMoves(), 2);
  }
}

}  // namespace
}  // namespace xq::game
