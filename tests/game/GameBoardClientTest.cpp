// The game screen over the shipped layouts with a signed-in client behind it:
// the seats' clocks and the undo cards of the take-back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/GameBoard.h"
#include "game/board/PlayerInfoItem.h"
#include "game/support/BoardScreen.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using board::CChess;
using core::test::Outcome;
using engine::GameMode;
using engine::GameResult;
using engine::GameState;
using framework::LocalizedUtil;
using runtime::GameObject;

// Puts a signed-in client and an open board screen under each test. The confirmation and the mall
// page are replaced by recorders, so a test reads what was asked and decides itself whether the
// player agrees.
class GameBoardClient : public core::test::ShopFixture {
 protected:
  // The scene, the tweens and the templates are global. They are cleared here, before SetUp builds
  // the client and the screen, so nothing left by an earlier test is found again.
  GameBoardClient() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  void SetUp() override {
    Start();
    // A fatal failure inside the helper would only leave the helper. The wrapper ends SetUp as
    // well, before the links are replaced.
    ASSERT_NO_FATAL_FAILURE(test::OpenBoardScreen(stack));
    // Keeps the callback instead of running it. Nothing that depends on the player's consent
    // happens until a test calls confirm().
    core::PlayerLinks::Ins().Confirm = [this](const std::string& text, std::function<void()> ok) {
      confirms.push_back(text);
      confirm = std::move(ok);
    };
    core::PlayerLinks::Ins().OpenMallCoinPage = [this] { mallOpened++; };
  }
  void TearDown() override {
    // The search is stopped first, while the scene and the client still exist. The null check
    // covers a test that ends without a board.
    if (CChess* c = CChess::Ins()) c->StopSearch();
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    ShopFixture::TearDown();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  // Steps the driver until the board is neither busy nor thinking. Both are asked because a move
  // involves the board's own work as well as the engine's search. Callers assert the result, so a
  // board that never comes to rest fails there and not in a later check.
  bool Settle() {
    return test::StepUntil(
        driver,
        [] {
          CChess* c = CChess::Ins();
          return c && !c->Busy && !c->Thinking();
        },
        0.25, 60);
  }
  CChess& Chess() { return *CChess::Ins(); }
  // Gives null when the seat or its component is missing. The board itself is not checked, so the
  // screen must be open.
  PlayerInfoItem* Plate(const char* seat) {
    runtime::RectTransform* t = GameBoard::Ins()->transform().Find(seat);
    return t ? t->gameObject().GetComponent<PlayerInfoItem>() : nullptr;
  }

  framework::testing::TestMod* stack = nullptr;
  std::vector<std::string> confirms;
  // Holds the callback of the latest question only; confirms keeps the texts of all of them.
  std::function<void()> confirm;
  int mallOpened = 0;
};

// --- the seats' clocks

class SeatClocks : public GameBoardClient {
 protected:
  // An online game on the open screen, red (the player) to move, started as
  // the server's start push starts it.
  void StartOnline(engine::TimeOption rule) {
    board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend);
    info.SetTimeOption(rule);
    // Side 0 is red and moves first, so the player's own clock is the one that runs. The depth set
    // next belongs to the opponent's side; the test that plays black sets AiDepth0 instead.
    info.MySide = 0;
    info.AiDepth1 = -1;
    GameBoard::Show(info);
    driver.Step();
    ASSERT_NE(GameBoard::Ins(), nullptr);
    Chess().StartGame(info, std::nullopt);
    // Without a running clock the long steps of the tests would change nothing, so this is settled
    // before any reading.
    ASSERT_TRUE(Chess().Players[0].Timer->IsRunning());
  }
  struct Shown {
    bool timer, finalCD;
    std::string total, step, countdown;
  };
  // Reads the labels whether or not they are visible. The text of a hidden label says nothing
  // about what the player sees, so look at the two flags first.
  Shown Read(PlayerInfoItem& p) {
    return {p.timerNode->activeSelf(), p.finalCDText->gameObject().activeSelf(),
            p.totalTimeRemain->text(), p.stepTimeRemain->text(), p.finalCDText->text()};
  }
  // The prefix comes from the loaded language, so the expected text follows the translation and
  // only the digits are fixed.
  static std::string Total(const char* mmss) {
    return LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") + mmss;
  }
  static std::string Step(const char* mmss) {
    return LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") + mmss;
  }
};

TEST_F(SeatClocks, LocalGamesShowNoClock) {
  core::PlayerInfo opponent;
  opponent.ID = -1;
  GameBoard::Show(board::GameInfo::LocalAi(1, opponent));
  driver.Steps(2);
  for (const char* seat : {"TopSeat", "BottomSeat"}) {
    PlayerInfoItem* plate = Plate(seat);
    ASSERT_NE(plate, nullptr) << seat;
    // Both seats have a player, so the hidden clocks below come from the kind of game and not from
    // an empty plate.
    ASSERT_NE(plate->Player(), nullptr) << seat;
    EXPECT_FALSE(plate->timerNode->activeSelf()) << seat;
    EXPECT_FALSE(plate->finalCDText->gameObject().activeSelf()) << seat;
  }
}

// After 18 s the first row has 100 - 18 = 82 s in all (01:22) and 30 - 18 = 12 s for the move,
// which is within the limit of 15, so the countdown shows 12. With a limit of 10 the same clock
// stays normal. In the last row the base time of 10 s is used up and 8 s have gone from a period
// of 30, which leaves 22; the countdown shows although 22 is above the limit.
TEST_F(SeatClocks, PlatesFollowTheirSidesAndSwitchToTheFinalCountdown) {
  struct Case {
    const char* what;
    engine::TimeOption rule;
    int showCDLimit;
    Shown mover;  // the bottom plate: red, 18 s into its move
  } cases[] = {
      {"100 s left, 12 s of the move left: the countdown",
       {100, 30, 30, 0},
       15,
       {false, true, Total("01:22"), Step("00:12"), "12"}},
      {"40 s left: the base time runs out before the move does, normal clocks",
       {40, 30, 30, 0},
       15,
       {true, false, Total("00:22"), Step("00:12"), ""}},
      {"a lower limit keeps the normal clocks",
       {100, 30, 30, 0},
       10,
       {true, false, Total("01:22"), Step("00:12"), ""}},
      {"the move has eaten the base time: the countdown of its own period",
       {10, 30, 30, 0},
       15,
       {false, true, "", "", "22"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the game starts and again for each row, since the client is shared by the whole
    // loop.
    client->System->ShowCDLimit = c.showCDLimit;
    StartOnline(c.rule);
    PlayerInfoItem* bottom = Plate("BottomSeat");
    PlayerInfoItem* top = Plate("TopSeat");
    ASSERT_TRUE(bottom && top);
    // Compares addresses: the plate must point at the board's own player, whose timer runs, and
    // not at a copy.
    ASSERT_EQ(bottom->Player(), &Chess().Players[0]);
    ASSERT_EQ(top->Player(), &Chess().Players[1]);
    // One single step of 18 s. In the last row it crosses the end of the base time midway, so the
    // remainder has to carry over into the next period.
    driver.Step(18.0);
    Shown got = Read(*bottom);
    EXPECT_EQ(got.timer, c.mover.timer);
    EXPECT_EQ(got.finalCD, c.mover.finalCD);
    // Only the labels on show are compared, so the clock texts in the first row of the table are
    // not checked.
    if (c.mover.finalCD) {
      EXPECT_EQ(got.countdown, c.mover.countdown);
    } else {
      EXPECT_EQ(got.total, c.mover.total);
      EXPECT_EQ(got.step, c.mover.step);
    }
    // Black waits with a stopped clock: its whole time and a full move.
    Shown waiting = Read(*top);
    EXPECT_TRUE(waiting.timer);
    EXPECT_FALSE(waiting.finalCD);
    EXPECT_EQ(waiting.total,
              Total(engine::CChessTimer::FormatToMinSecond(c.rule.TotalTime).c_str()));
  }
}

// The plate of the player's own side follows the player, also on black.
TEST_F(SeatClocks, BottomPlateFollowsThePlayersSideAndTheClocksStopAtTheEnd) {
  board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend);
  info.SetTimeOption(engine::TimeOption{600, 60, 30, 0});
  // The player is black, so red sits at the top and is to move: 600 - 5 = 595 s gives 09:55 there,
  // while the bottom plate keeps its full 10:00.
  info.MySide = 1;
  info.AiDepth0 = -1;
  GameBoard::Show(info);
  driver.Step();
  Chess().StartGame(info, std::nullopt);
  driver.Step(5.0);
  EXPECT_EQ(Plate("BottomSeat")->Player(), &Chess().Players[1]);
  EXPECT_EQ(Plate("TopSeat")->Player(), &Chess().Players[0]);
  EXPECT_EQ(Plate("TopSeat")->totalTimeRemain->text(), Total("09:55"));
  EXPECT_EQ(Plate("BottomSeat")->totalTimeRemain->text(), Total("10:00"));
  // Once the game is over the final countdown goes.
  Chess().State = GameState::End;
  // Switched on by hand so that the next step has something to hide.
  Plate("TopSeat")->finalCDText->gameObject().SetActive(true);
  driver.Step();
  EXPECT_FALSE(Plate("TopSeat")->finalCDText->gameObject().activeSelf());
}

// --- the undo cards

class UndoCards : public GameBoardClient {
 protected:
  // A game against the engine at depth 1 with `bag` (the coins and the
  // cards), after the player's first move and the engine's reply.
  void PlayOneMoveEach(const std::string& bag) {
    LoginBag(bag);
    core::PlayerInfo opponent;
    opponent.ID = -1;
    GameBoard::Show(board::GameInfo::LocalAi(1, opponent));
    driver.Step();
    ASSERT_NE(GameBoard::Ins(), nullptr);
    ASSERT_TRUE(Chess().AddMove(170, 167, false));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Chess().TotalMoves(), 2);
    // Drops the traffic of the login and the moves, so Sent() lists only what the undo button
    // causes.
    net.sent.clear();
  }
  // A press of the undo button, which a greyed button ignores.
  void ClickUndo() {
    runtime::ExecutePointerClick(&GameBoard::Ins()->UndoBtn->gameObject());
    ASSERT_TRUE(Settle());
  }
  // Joins action and parameters into one string, so a single comparison checks the requests, their
  // contents and their order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& s : net.sent) out.push_back(s.action + " " + s.param->ToString());
    return out;
  }
};

TEST_F(UndoCards, ACardIsSpentForEachTakeBack) {
  PlayOneMoveEach(R"({"a":{"id":10,"amount":500},"b":{"id":20,"amount":1}})");
  // The amount in the reply is what remains, not what was used: the request spends 1 and the
  // answer sets the bag to 0.
  net.Script("Item.UseUndo", Outcome::Success, R"({"amount":0})");
  ClickUndo();
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(Item.UseUndo {"amount":1})"});
  EXPECT_EQ(Chess().TotalMoves(), 0) << "the engine's reply and the player's move";
  EXPECT_EQ(Amount(20), 0);
  EXPECT_TRUE(confirms.empty());
}

TEST_F(UndoCards, NothingIsSpentWhenThereIsNothingToTakeBack) {
  // Three cards are in the bag, so a lack of cards cannot be the reason that nothing is sent.
  LoginBag(R"({"b":{"id":20,"amount":3}})");
  core::PlayerInfo opponent;
  opponent.ID = -1;
  GameBoard::Show(board::GameInfo::LocalAi(1, opponent));
  driver.Step();
  net.sent.clear();
  ClickUndo();
  EXPECT_TRUE(net.sent.empty()) << "no move of the player's yet";
  // A game against the engine that has ended takes nothing back either.
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  Chess().PostMove({GameResult::GiveUp, 0});
  ASSERT_EQ(Chess().State, GameState::End);
  net.sent.clear();
  ClickUndo();
  EXPECT_TRUE(net.sent.empty()) << "after the game's end";
  EXPECT_EQ(Amount(20), 3);
  EXPECT_EQ(Chess().TotalMoves(), 2);
}

TEST_F(UndoCards, ARefusedCardTakesNothingBack) {
  PlayOneMoveEach(R"({"b":{"id":20,"amount":2}})");
  // Both outcomes run on the same game and bag. The second round starts from two moves and two
  // cards only because the first one changed nothing.
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    net.Script("Item.UseUndo", o);
    ClickUndo();
    EXPECT_EQ(Chess().TotalMoves(), 2) << core::test::OutcomeName(o);
    EXPECT_EQ(Amount(20), 2);
  }
}

TEST_F(UndoCards, WithoutACardOneIsBoughtAfterAConfirmation) {
  // Looked for in the shown question, which proves that the price was really filled into the text.
  const std::string price = "200";  // the prop row of the undo card
  struct Case {
    const char* what;
    int coins;
    Outcome buy;
    std::vector<std::string> sent;
    int movesAfter;
    int mall;
  } cases[] = {
      {"too few coins: the mall opens", 150, Outcome::Success, {}, 2, 1},
      {"enough coins: bought, spent, taken back",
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
    // Emptied for each row, so the later assertion proves that this row asked and did not inherit
    // an older callback.
    confirm = nullptr;
    mallOpened = 0;
    tips.clear();
    // The bag holds coins but no entry with id 20, which is what leads the button to the purchase.
    PlayOneMoveEach(R"({"a":{"id":10,"amount":)" + std::to_string(c.coins) + "}}");
    // The reply carries new balances: 500 - 200 = 300 coins and one card, which the next request
    // then spends. With 150 coins this script goes unused, because no purchase is sent.
    net.Script("Business.Buy", c.buy,
               R"({"currency":{"id":10,"amount":300},"item":{"id":20,"amount":1}})");
    net.Script("Item.UseUndo", Outcome::Success, R"({"amount":0})");
    ClickUndo();
    // The question comes even with too few coins. The balance matters only after the player
    // agrees, when the mall opens instead of a purchase.
    ASSERT_EQ(confirms, std::vector<std::string>{LocalizedUtil::t("UNDO_BTN_ON_CLICK_1", {200})});
    EXPECT_NE(confirms[0].find(price), std::string::npos) << confirms[0];
    EXPECT_TRUE(net.sent.empty()) << "nothing before the confirmation";
    ASSERT_TRUE(confirm);
    confirm();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Chess().TotalMoves(), c.movesAfter);
    EXPECT_EQ(mallOpened, c.mall);
    if (c.mall) {
      EXPECT_NE(std::find(tips.begin(), tips.end(), LocalizedUtil::t("UI_UNDOBTN_ONCLICK")),
                tips.end());
    }
  }
}

// A puzzle lost to the engine can be taken back; one solved cannot.
TEST_F(UndoCards, APuzzleTakesBackUnlessSolved) {
  LoginBag(R"({"b":{"id":20,"amount":5}})");
  board::GameInfo info;
  info.Mode = GameMode::LocalEndGame;
  info.MySide = 0;
  info.AiDepth1 = 1;
  info.Record = std::make_shared<board::CChessRecord>("3k5/1R7/9/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                                      GameResult::Mate, 0);
  GameBoard::Show(info);
  driver.Step();
  ASSERT_TRUE(Chess().AddMove(195, 51, false));  // the mate
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Chess().State, GameState::End);
  ASSERT_EQ(Chess().WinSide, 0);
  ClickUndo();
  EXPECT_TRUE(net.sent.empty());
  // The mate ends the game at once, so there is one move and no reply from the engine.
  EXPECT_EQ(Chess().TotalMoves(), 1);
  // Lost on time (the verdict set by hand): no take-back whatever the mode.
  auto playOneEach = [this] {
    // Starts the same puzzle over, which also clears the verdict of the round before.
    Chess().Restart();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Chess().AddMove(199, 183, false));  // the king steps up
    ASSERT_TRUE(Settle());
  };
  playOneEach();
  Chess().State = GameState::End;
  Chess().WinSide = 1;
  Chess().Result = GameResult::Timeout;
  // The fields above are set directly, so the event is raised by hand to tell its listeners that
  // the game has ended.
  CChess::EvtGameEnd.Trigger();
  ClickUndo();
  EXPECT_TRUE(net.sent.empty());
  // Lost: the take-back resumes the puzzle.
  playOneEach();
  // Lost by the repetition rule: the player's side is the culprit.
  Chess().PostMove({GameResult::GiveUp, 0});
  // The side given with the verdict is the one that loses, so posting side 0 makes side 1 the
  // winner.
  ASSERT_EQ(Chess().WinSide, 1);
  net.Script("Item.UseUndo", Outcome::Success, R"({"amount":4})");
  ClickUndo();
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(Item.UseUndo {"amount":1})"});
  EXPECT_EQ(Chess().TotalMoves(), 0);
  // The same verdict in a plain game against the engine allows no take-back; in a puzzle it does,
  // and play goes on from the start position.
  EXPECT_EQ(Chess().State, GameState::Playing);
}

}  // namespace
}  // namespace xq::game
