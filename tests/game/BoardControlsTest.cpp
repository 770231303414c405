// The board's controls over a real board and a signed-in client with a
// scripted network: the leave flow by mode, the record hint and its tip
// cards, reset and the daily restart, next level, the menu, the replay's
// collect and share, and the reward coins.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapter.h"
#include "board/endgame/EndGameLevel.h"
#include "core/client/EventManager.h"
#include "core/links/IStallModel.h"
#include "core/player/FriendModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/BoardLinks.h"
#include "game/support/EndOfGameFixture.h"
#include "runtime/scene/EventSystem.h"

namespace xq::game {
namespace {

using board::CChess;
using core::test::Outcome;
using engine::GameMode;
using engine::GameState;
using framework::CommonDialog;
using framework::LocalizedUtil;
using runtime::GameObject;

// The stall feature reduced to leaving the desk, whose answer the test sets.
class LeavingStall final : public core::IStallModel {
 public:
  // Static, because the client's factory creates the instance and the tests never hold it. The
  // values outlive a test, so SetUp puts them back.
  static inline bool leaveSucceeds = true;
  static inline int leaves = 0;
  // A stall id and a desk are always reported, so the board under test sees a player seated in a
  // stall.
  std::optional<int32_t> NowStallID() const override { return 7; }
  bool HasDesk(int32_t) const override { return true; }
  runtime::Task<framework::RPCResp> EnterStall(int32_t) override { co_return Answer(true); }
  runtime::Task<framework::RPCResp> JoinDesk(int32_t, std::optional<std::string>) override {
    co_return Answer(true);
  }
  runtime::Task<framework::RPCResp> LeaveStallDesk() override {
    // Counted before the answer, so a refused leave counts too.
    leaves++;
    co_return Answer(leaveSucceeds);
  }

 private:
  // No error text means success; the text "refused" makes the reply a failure.
  static framework::RPCResp Answer(bool ok) {
    return framework::RPCResp(nullptr, ok ? std::nullopt : std::optional<std::string>("refused"),
                              json::JNone::New(), nullptr);
  }
};

// Fixture for driving a GameBoard by calling its click handlers directly. Tests build a GameInfo
// with Local or a desk with Desk, show the board, click, step the driver so that queued work runs,
// then answer the dialog with Press. The results are read from the requests in net, the tips, the
// host's calls and the board itself. LeavingStall stands in for the stall feature and praises
// counts the review prompts.
class BoardControls : public testing::EndOfGameFixture {
 protected:
  void AddNeighbours(core::NeighbourFactories& n) override {
    n.Stall = [] { return std::make_unique<LeavingStall>(); };
  }
  void SetUp() override {
    LeavingStall::leaveSucceeds = true;
    LeavingStall::leaves = 0;
    EndOfGameFixture::SetUp();
    BoardLinks::Ins().RequestPraiseShow = [this] { praises++; };
  }
  void TearDown() override {
    // TVMode is global state that one test switches on; left on, it would change the back key in
    // the tests after it.
    framework::FocusManager::TVMode = false;
    BoardLinks::Reset();
    EndOfGameFixture::TearDown();
  }

  // The shared confirm dialog on top, or null.
  CommonDialog* Dialog() const {
    // Only the top group is searched, so a dialog covered by another group is not found. Items
    // without an instance are skipped.
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* d = item.Instance ? item.Instance->GetComponent<CommonDialog>() : nullptr) return d;
    return nullptr;
  }
  // Gives an empty string when no dialog is up, so comparing with "" checks that nothing was
  // asked.
  std::string DialogText() const {
    CommonDialog* d = Dialog();
    return d && d->ContentText ? d->ContentText->text() : std::string();
  }
  void Press(bool confirm) {
    CommonDialog* d = Dialog();
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(d, nullptr) << "no confirmation shown";
    (confirm ? d->BtnConfirm : d->BtnCancel)->onClick.Invoke();
    // A step of zero time runs what the click queued without moving fades or stopwatches on.
    driver.Step(0);
  }
  // Dereferences the instance unchecked: call it only once a board has been shown.
  GameBoard& Board() { return *GameBoard::Ins(); }
  bool BoardOpen() const { return GameBoard::Ins() && GameBoard::isOpen; }
  // Needed by the tests that watch a fade. It returns void because ASSERT macros need that, so
  // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Curtain() {
    runtime::LayoutResult curtain = runtime::LayoutLoader::Load("UI/Black", &stack->gameObject());
    ASSERT_TRUE(curtain.ok());
  }

  // A game of that mode; the record modes play the first puzzle, or the
  // start position when `opening`.
  board::GameInfo Local(GameMode mode, bool opening = false) {
    board::GameInfo info;
    info.Mode = mode;
    info.MySide = 0;
    // The depth ends as 1 against the engine, 0 for two players on one device and -1 in the other
    // modes.
    info.AiDepth1 = mode == GameMode::LocalAi ? 1 : -1;
    if (mode == GameMode::LocalPvp) info.AiDepth1 = 0;
    // Only these three modes get a record. The engine and one-device games have none, which the
    // hint test relies on. The opening variant is a level without a chapter and without recorded
    // moves, so a test can play an ordinary first move in it.
    if (mode == GameMode::LocalEndGame || mode == GameMode::DailyEndGame ||
        mode == GameMode::ViewRecord)
      info.Record = opening ? std::make_shared<board::EndGameLevel>(
                                  nullptr, 3, "Three", CChess::kStartFen, std::vector<int>{})
                            : Level(1);
    return info;
  }
  // Besides returning the level, this sets the saved progress and replaces the chapter field,
  // which tests read afterwards. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  std::shared_ptr<board::CChessRecord> Level(int n) {
    endGame->Book().SetProgress(json::JObject::Parse(R"({"1":1})"));
    chapter = endGame->Book().LoadChapter(1);
    EXPECT_TRUE(chapter && chapter->MaxIndex() >= n);
    return board::EndGameChapter::SharedLevel(chapter, n);
  }
  // A desk of the own player and an opponent, in that state and mode.
  std::shared_ptr<board::DeskInfo> Desk(GameState state, engine::OnlineGameMode mode) {
    // The ids are relied on elsewhere: the friend test marks room 41 and the opponent 100009 as
    // its invitation. The enums are written as their integer values.
    std::string json =
        R"({"id":41,"state":)" + std::to_string(static_cast<int>(state)) + R"(,"mode":)" +
        std::to_string(static_cast<int>(mode)) +
        R"(,"watcher":0,"myPlayer":{"id":100007,"name":"me","side":0,"online":true},)"
        R"("oppPlayer":{"id":100009,"name":"you","side":1,"online":true}})";
    return board::DeskInfo::FromJson(*json::JToken::Parse(json));
  }

  // The interstitials asked of the host for leaving a board.
  int Inters() const {
    // Counts over the host's whole call list, so a test takes the difference between two readings.
    int n = 0;
    for (const runtime::HostCall& call : host->Calls())
      for (size_t i = 0; i < call.args.size(); i++) n += call.Arg(i) == "QuitFromBoard";
    return n;
  }

  std::shared_ptr<board::EndGameChapter> chapter;
  int praises = 0;
};

// The leave flow of the local modes and the replay: what it asks, whether
// the board closes, and the flag that holds back a second back key.
TEST_F(BoardControls, TheLocalLeaveFlowConfirmsByMode) {
  struct Case {
    const char* what;
    GameMode mode;
    bool confirmAnswer;
    std::string asked;
    bool closed;
  } cases[] = {
      {"engine game, confirmed", GameMode::LocalAi, true, "Exit_Confirm", true},
      {"engine game, cancelled", GameMode::LocalAi, false, "Exit_Confirm", false},
      {"one device, confirmed", GameMode::LocalPvp, true, "Exit_Confirm", true},
      {"puzzle, cancelled", GameMode::LocalEndGame, false, "Exit_Confirm", false},
      {"daily, confirmed", GameMode::DailyEndGame, true, "Exit_Confirm", true},
      {"replay", GameMode::ViewRecord, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Local(c.mode));
    // Read after the board is open, so the difference covers the leave alone.
    const int intersBefore = Inters();
    Board().OnBackClick();
    driver.Step(0);
    EXPECT_EQ(DialogText(), c.asked.empty() ? "" : LocalizedUtil::t(c.asked));
    if (!c.asked.empty()) {
      EXPECT_TRUE(Board().isShowDialog);
      Press(c.confirmAnswer);
    }
    EXPECT_EQ(BoardOpen(), !c.closed);
    if (!c.closed) {
      EXPECT_FALSE(Board().isShowDialog) << "a cancel lets the back key work again";
      // A cancelled leave keeps the board, so the test closes it: back to the board's own group,
      // then one forced step further. The next case then starts without a board.
      stack->BackTo(GameBoard::Group.get(), true);
      stack->Back(true);
      driver.Step(0);
    }
    // Worked through the cases: a confirmed exit gives 1, a cancel gives 0, and the replay gives 0
    // because it closes without asking.
    EXPECT_EQ(Inters() - intersBefore, c.closed && !c.asked.empty() ? 1 : 0)
        << "the interstitial after a confirmed exit";
    // None of these modes has a desk on the server, so leaving sends nothing.
    EXPECT_TRUE(net.sent.empty());
  }
}

// The back key: on a television a second press while the confirm is up does
// nothing; elsewhere the back button always runs the flow.
TEST_F(BoardControls, TheBackKeyAndASecondPressOnATelevision) {
  for (bool tv : {true, false}) {
    SCOPED_TRACE(tv ? "television" : "phone");
    framework::FocusManager::TVMode = tv;
    Open(Local(GameMode::LocalAi));
    auto& events = runtime::Scene::Ins().eventSystem();
    // A full press and release goes through the event system, which tests the key's own path. The
    // second press below calls the handler directly.
    events.InjectKey(runtime::KeyCode::Escape, true);
    events.InjectKey(runtime::KeyCode::Escape, false);
    driver.Step(0);
    driver.Step(0);
    ASSERT_EQ(DialogText(), LocalizedUtil::t("Exit_Confirm")) << "the key runs the leave flow";
    framework::UIGroup* first = stack->TopGroup();
    Board().OnBackClick();
    driver.Step(0);
    // Compares two booleans: on a television the first dialog must still be on top, and elsewhere
    // a new group must cover it. The loop after it cancels one dialog or two accordingly.
    EXPECT_EQ(stack->TopGroup() == first, tv) << "a second dialog only off the television";
    while (Dialog()) Press(false);
    EXPECT_FALSE(Board().isShowDialog);
    stack->BackTo(GameBoard::Group.get(), true);
    stack->Back(true);
    driver.Step(0);
  }
}

// The desk's state decides the flow. A waiting desk is left without a question, while a running
// game asks first and sends the leave only on a yes.
TEST_F(BoardControls, LeavingAnOnlineDeskByState) {
  struct Case {
    const char* what;
    GameState state;
    bool confirmAnswer;
    bool asks, closed;
    int praises;
  } cases[] = {
      {"waiting: left at once, then the review prompt", GameState::Prepare, true, false, true, 1},
      {"playing, confirmed", GameState::Playing, true, true, true, 0},
      {"playing, cancelled", GameState::Playing, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    praises = 0;
    GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10),
                    Desk(c.state, engine::OnlineGameMode::Normal10));
    driver.Step();
    // The game state is set by hand, so the case does not depend on what showing the board does
    // with the desk's state.
    if (c.state == GameState::Playing) Chess().State = GameState::Playing;
    // Drops the requests made while the board was opening, so Sent() lists only what the leave
    // caused.
    net.sent.clear();
    Board().OnBackClick();
    driver.Step(0);
    EXPECT_EQ(DialogText(), c.asks ? LocalizedUtil::t("GiveUp_Confirm") : "");
    if (c.asks) {
      EXPECT_TRUE(net.sent.empty()) << "nothing before the confirmation";
      Press(c.confirmAnswer);
    }
    EXPECT_EQ(BoardOpen(), !c.closed);
    EXPECT_EQ(Sent(),
              c.closed ? std::vector<std::string>{"Desk.Leave"} : std::vector<std::string>{});
    // The prompt is counted through the RequestPraiseShow hook set in SetUp; leaving a running
    // game must not raise it.
    EXPECT_EQ(praises, c.praises);
    if (!c.closed) {
      EXPECT_FALSE(Board().isShowDialog);
      stack->BackTo(GameBoard::Group.get(), true);
      stack->Back(true);
      driver.Step(0);
    }
  }
}

// After a friend desk with a player challenged from a profile, a friend
// request is offered only when the server says neither friend nor robot.
TEST_F(BoardControls, TheFriendOfferAfterAFriendDesk) {
  struct Case {
    const char* what;
    std::string answer;
    bool offered;
  } cases[] = {
      {"not friends", R"({"friend":false,"robot":false})", true},
      {"friends already", R"({"friend":true,"robot":false})", false},
      {"a robot", R"({"friend":false,"robot":true})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The invitation has to match the desk from Desk(): opponent 100009 and room 41. It is set
    // again for every case because an accepted offer puts FriendInviteId back to -1.
    client->Friend->FriendInviteId = 100009;
    client->Friend->InviteBattleRooms[41] = true;
    tips.clear();
    GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend),
                    Desk(GameState::Prepare, engine::OnlineGameMode::Friend));
    driver.Step();
    net.sent.clear();
    // Scripted before the click, because the leave flow asks this question on its own.
    net.Script("Friend.GetIsFriend", Outcome::Success, c.answer);
    Board().OnBackClick();
    driver.Step(0);
    EXPECT_FALSE(BoardOpen());
    EXPECT_EQ(DialogText(), c.offered ? LocalizedUtil::t("UI_GAMEBOARD_ONBACKCLICK") : "");
    if (!c.offered) {
      // The order matters: the desk is left first and only then is the friendship looked up. No
      // Friend.Request may follow.
      EXPECT_EQ(Sent(),
                (std::vector<std::string>{"Desk.Leave", R"(Friend.GetIsFriend {"id":100009})"}));
      continue;
    }
    Press(true);
    // The lookup names the player as "id" and the request as "uid".
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Desk.Leave", R"(Friend.GetIsFriend {"id":100009})",
                                                R"(Friend.Request {"uid":100009})"}));
    EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::t("SEARCH_NODE_PANEL_ON_REQ_CLICK")});
    EXPECT_EQ(client->Friend->FriendInviteId, -1);
  }
}

// A stall game given up while it runs: the flag is cleared whether or not
// the stall leave succeeds, so that the back key works again.
TEST_F(BoardControls, AStallGiveUpWhoseLeaveFailsClearsTheFlag) {
  for (bool leaveOk : {true, false}) {
    SCOPED_TRACE(leaveOk ? "leave succeeds" : "leave fails");
    LeavingStall::leaveSucceeds = leaveOk;
    LeavingStall::leaves = 0;
    board::GameInfo info;
    info.Mode = GameMode::StallGame;
    // The desk is already in play, so the leave counts as giving up and has to ask first.
    GameBoard::Show(info, Desk(GameState::Playing, engine::OnlineGameMode::StallGame));
    driver.Step();
    Chess().State = GameState::Playing;
    net.sent.clear();
    Board().OnBackClick();
    driver.Step(0);
    ASSERT_EQ(DialogText(), LocalizedUtil::t("GiveUp_Confirm"));
    Press(true);
    driver.Step(0);
    // Giving up is the only network request; the seat is left through the stall model, not with
    // Desk.Leave.
    EXPECT_EQ(Sent(), std::vector<std::string>{"Game.GiveUp"});
    EXPECT_EQ(LeavingStall::leaves, 1);
    ASSERT_TRUE(BoardOpen()) << "the stall's own leave moves the screens";
    EXPECT_FALSE(Board().isShowDialog);
    stack->BackTo(GameBoard::Group.get(), true);
    stack->Back(true);
    driver.Step(0);
  }
}

// Both buttons must wait for a yes before sending. The draw is tried with both answers, and the
// last part checks that giving up does nothing in a local game.
TEST_F(BoardControls, GiveUpAndDrawAskFirst) {
  GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10),
                  Desk(GameState::Playing, engine::OnlineGameMode::Normal10));
  driver.Step();
  net.sent.clear();
  Board().OnGiveUpClick();
  driver.Step(0);
  ASSERT_EQ(DialogText(), LocalizedUtil::t("GAME_BOARD_ON_GIVE_UP_CLICK"));
  EXPECT_TRUE(net.sent.empty());
  Press(true);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Game.GiveUp"});
  net.sent.clear();
  for (Outcome o : {Outcome::Success, Outcome::Refusal}) {
    tips.clear();
    net.Script("Game.RequestDraw", o);
    Board().OnDrawClick();
    driver.Step(0);
    ASSERT_EQ(DialogText(), LocalizedUtil::t("MakeSure_DrawGame"));
    Press(true);
    // An accepted request shows one tip and a refused one shows none, though both were sent.
    EXPECT_EQ(tips.size(), o == Outcome::Success ? 1u : 0u);
  }
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Game.RequestDraw", "Game.RequestDraw"}));
  // Away from a desk nobody is given up to.
  Open(Local(GameMode::LocalAi));
  Board().OnGiveUpClick();
  driver.Step(0);
  EXPECT_EQ(Dialog(), nullptr);
}

// The hint is the record's next move, paid with a tip card or, without one,
// a card bought for coins after a confirmation.
TEST_F(BoardControls, TheHintPlaysTheRecordsNextMoveForACard) {
  struct Case {
    const char* what;
    std::string bag;
    bool confirms;
    bool enoughCoins;
    std::vector<std::string> sent;
    int moved;
    int mall;
  } cases[] = {
      {"a card",
       R"({"a":{"id":10,"amount":0},"t":{"id":21,"amount":2}})",
       false,
       true,
       {R"(Item.UseTipCard {"amount":1})"},
       1,
       0},
      {"no card, coins enough: bought and used",
       R"({"a":{"id":10,"amount":5000}})",
       true,
       true,
       {R"(Business.Buy {"OrderID":3002})", R"(Item.UseTipCard {"amount":1})"},
       1,
       0},
      {"no card, too few coins: the mall", R"({"a":{"id":10,"amount":1}})", true, false, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tips.clear();
    mallOpened = 0;
    // In these bags item 10 is the coins and item 21 the tip cards. A bag without an entry for 21
    // stands for a player with no card.
    LoginBag(c.bag);
    Open(Local(GameMode::LocalEndGame));
    // A busy board ignores the hint button, so the pieces must be at rest before the click.
    ASSERT_TRUE(Settle());
    net.sent.clear();
    // The amount in this reply is the number of cards left. It is 1 in both paid cases, which is
    // why the label is expected to read "1" with or without a purchase.
    net.Script("Item.UseTipCard", Outcome::Success, R"({"amount":1})");
    net.Script("Business.Buy", Outcome::Success,
               R"({"currency":{"id":10,"amount":4000},"item":{"id":21,"amount":1}})");
    Board().OnHintClick();
    driver.Step(0);
    if (c.confirms) {
      // The purchase must not go out before the player agrees.
      EXPECT_TRUE(net.sent.empty());
      Press(true);
    }
    ASSERT_TRUE(Settle());
    // The hint solves this puzzle: the solve's own requests follow.
    std::vector<std::string> paid;
    // Searching backwards from position 0 is a prefix test; it keeps the payments and drops the
    // requests for the solved level.
    for (const std::string& sent : Sent())
      if (sent.rfind("Item.", 0) == 0 || sent.rfind("Business.", 0) == 0) paid.push_back(sent);
    EXPECT_EQ(paid, c.sent);
    if (c.moved) {
      EXPECT_GE(Chess().TotalMoves(), 1) << "the record's move is played";
      EXPECT_EQ(Board().hintRedPoint->countText->text(), "1") << "the cards left";
    } else {
      EXPECT_EQ(Chess().TotalMoves(), 0);
    }
    // Too few coins still shows the confirmation; accepting it opens the mall and sends nothing.
    EXPECT_EQ(mallOpened, c.mall);
  }
}

// Three ways for a hint to come to nothing: no record to take a move from, a busy board, and a
// shop that does not sell the card. Each must leave the network untouched, and only the first
// shows a tip.
TEST_F(BoardControls, AHintWithoutAMoveOrWhileBusySpendsNothing) {
  LoginBag(R"({"t":{"id":21,"amount":2}})");
  // No record: the tip, no card.
  Open(Local(GameMode::LocalAi));
  Board().OnHintClick();
  EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::t("GAME_BOARD_ON_HINT_CLICK_1")});
  EXPECT_TRUE(net.sent.empty());
  // Busy: nothing at all.
  tips.clear();
  Open(Local(GameMode::LocalEndGame));
  ASSERT_TRUE(Settle());
  // Set by hand around a single click, so the click meets a busy board whatever the pieces are
  // doing.
  Chess().Busy = true;
  Board().OnHintClick();
  Chess().Busy = false;
  EXPECT_TRUE(tips.empty());
  EXPECT_TRUE(net.sent.empty());
  // No shop row without a card: logged, nothing offered.
  LoginBag(R"({"a":{"id":10,"amount":5000}})");
  // With no card in the bag the hint has to look for one to buy, and the emptied list gives it no
  // row to offer.
  client->Shop->PropShopDataList.clear();
  // The capture has to exist before the click, or the message would be missed.
  runtime::LogCapture log;
  Board().OnHintClick();
  driver.Step(0);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(net.sent.empty());
  EXPECT_TRUE(log.Contains("sells no tip card"));
}

// A card use answered while the board moves plays the hint once it is idle.
TEST_F(BoardControls, AHintAnsweredWhileBusyMovesOnceIdle) {
  LoginBag(R"({"t":{"id":21,"amount":2}})");
  Open(Local(GameMode::LocalEndGame));
  ASSERT_TRUE(Settle());
  // The reply is held back so that the board can become busy between the request and its answer,
  // an order that an instant reply never produces.
  net.Hold("Item.UseTipCard");
  net.Script("Item.UseTipCard", Outcome::Success, R"({"amount":1})");
  Board().OnHintClick();
  Chess().Busy = true;
  net.Release();
  // The card is already paid for, so the move is kept for later instead of being dropped.
  EXPECT_TRUE(Board().HasPendingHint());
  EXPECT_EQ(Chess().TotalMoves(), 0);
  Chess().Busy = false;
  // The waiting move is played from the board's own update, so clearing Busy is not enough without
  // a step.
  driver.Step(0);
  EXPECT_FALSE(Board().HasPendingHint());
  EXPECT_GE(Chess().TotalMoves(), 1);
  // An answer for a restarted game moves nothing.
  ASSERT_TRUE(Settle());
  net.Hold("Item.UseTipCard");
  Board().OnHintClick();
  Chess().Restart();
  Board().OnResetClick();
  driver.Steps(4);
  net.Release();
  driver.Step(0);
  EXPECT_FALSE(Board().HasPendingHint());
}

// All four modes restart behind the curtain. The puzzle and the replay do so at once, while the
// engine game and the one-device game ask first.
TEST_F(BoardControls, AResetFadesThenRestartsByMode) {
  ASSERT_NO_FATAL_FAILURE(Curtain());
  struct Case {
    const char* what;
    GameMode mode;
    bool asks;
  } cases[] = {
      {"puzzle", GameMode::LocalEndGame, false},
      {"replay", GameMode::ViewRecord, false},
      {"engine game", GameMode::LocalAi, true},
      {"one device", GameMode::LocalPvp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The start position without recorded moves lets the same move be played in every mode, so
    // there is something for the reset to clear.
    Open(Local(c.mode, true));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Chess().AddMove(170, 167, false));
    ASSERT_TRUE(Settle());
    // Kept as a value, not assumed to be 1, because the engine may have answered the move.
    const int before = Chess().TotalMoves();
    ASSERT_GT(before, 0);
    Board().OnResetClick();
    driver.Step(0);
    if (c.asks) {
      ASSERT_EQ(DialogText(), LocalizedUtil::t("confirm_restart"));
      Press(true);
    }
    // After 0.25 s the old game must still stand. The next steps bring the total to 0.65 s, by
    // which time the dark point has passed and the board is empty.
    driver.Step(0.25);
    EXPECT_EQ(Chess().TotalMoves(), before) << "not before the dark point";
    driver.Step(0.1);
    driver.Step(0.3);
    EXPECT_EQ(Chess().TotalMoves(), 0);
  }
}

// Walks through the questions before a daily attempt. With tries left there is one question; with
// none, a purchase follows. A VIP never reaches the purchase, and is asked only by the reset
// button. Each case lists the questions in order, then the requests and tips that should result.
TEST_F(BoardControls, TheDailyResetRestartAndTryPurchase) {
  LoginBag(R"({"a":{"id":10,"amount":0}})");
  Open(Local(GameMode::DailyEndGame));
  auto& vo = endGame->Vo();
  // The day must come back in the StartGame request, so it is set to a value the test can
  // recognise.
  vo.Day = 20261229;
  struct Case {
    const char* what;
    bool vip;
    bool reset;  // the reset button, else the restart
    // Tries used, tries allowed and coins owned: 3 of 3 leaves none, 1 of 3 leaves two. The
    // purchase costs 450, so 449 and 450 test the two sides of the price.
    int times, total, coins;
    std::vector<std::string> asked;
    std::vector<std::string> sent;
    std::vector<std::string> tipped;
  } cases[] = {
      {"VIP reset asks",
       true,
       true,
       3,
       3,
       0,
       {"UI_GAMEBOARD_ONRESETCLICK"},
       {R"(EndGame.StartGame {"day":20261229})"},
       {}},
      {"VIP restart asks nothing",
       true,
       false,
       3,
       3,
       0,
       {},
       {R"(EndGame.StartGame {"day":20261229})"},
       {}},
      {"a try left",
       false,
       false,
       1,
       3,
       0,
       {"Tip_SpendChallengeStartAgain"},
       {R"(EndGame.StartGame {"day":20261229})"},
       {}},
      {"no try, too few coins",
       false,
       true,
       3,
       3,
       449,
       {"Tip_SpendChallengeStartAgain", "EndGame_Buy_BattleTimes"},
       {},
       {"UI_SHOPPROPITEM_ONBUYCLICK"}},
      {"no try, coins enough",
       false,
       true,
       3,
       3,
       450,
       {"Tip_SpendChallengeStartAgain", "EndGame_Buy_BattleTimes"},
       {"EndGame.BuyTicket"},
       {}},
  };
  auto* vip = dynamic_cast<core::test::FakeVip*>(client->VIP);
  ASSERT_NE(vip, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Anything above zero makes the player a VIP for the case; zero ends it.
    vip->left = c.vip ? 3600 : 0;
    vo.DailyTimes = c.times;
    vo.DailyTotal = c.total;
    client->Player->Me()->Coin->SetAmount(c.coins);
    tips.clear();
    net.sent.clear();
    c.reset ? Board().OnResetClick() : Board().OnRestartClick();
    driver.Step(0);
    // The try confirmation is the client's shared one; the others are the
    // board's dialogs.
    for (const std::string& key : c.asked) {
      SCOPED_TRACE(key);
      // A waiting callback means that the question came through the client's shared confirmation,
      // so it is answered here and not with Press.
      if (confirm) {
        EXPECT_EQ(confirms.back(), LocalizedUtil::t(key));
        // Taken out and cleared before it runs, because the answer may raise another question.
        // Clearing afterwards would wipe that one, and leaving it set would answer the same
        // question twice.
        auto ok = std::move(confirm);
        confirm = nullptr;
        ok();
        driver.Step(0);
        continue;
      }
      ASSERT_NE(Dialog(), nullptr);
      // The purchase text is the only one with arguments: 450 coins for 3 tries.
      EXPECT_EQ(DialogText(), key == "EndGame_Buy_BattleTimes" ? LocalizedUtil::t(key, {450, 3})
                                                               : LocalizedUtil::t(key));
      Press(true);
    }
    // Nothing may be left open, which catches a question the case did not list.
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(confirm);
    std::vector<std::string> sent;
    for (const std::string& s : Sent())
      if (s.rfind("EndGame.", 0) == 0) sent.push_back(s);
    EXPECT_EQ(sent, c.sent);
    std::vector<std::string> want;
    for (const std::string& k : c.tipped) want.push_back(LocalizedUtil::t(k));
    EXPECT_EQ(tips, want);
  }
}

// A granted attempt: back to the board, one more try counted, and the game
// and its stopwatch start again at the curtain's dark point.
TEST_F(BoardControls, AGrantedDailyAttemptRestartsBehindTheCurtain) {
  ASSERT_NO_FATAL_FAILURE(Curtain());
  // The opening variant allows a plain move that does not end the game, so both the moves and the
  // clock have something to reset.
  Open(Local(GameMode::DailyEndGame, true));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  endGame->Vo().DailyTimes = 1;
  // Lets the stopwatch run for 5 s; otherwise "00:00" at the end would prove nothing.
  driver.Step(5);
  // Raises the event directly, so the test needs neither a request nor a reply.
  core::EventManager::EndGame_OnStartGameEvent.Trigger();
  // The try is counted at once, from 1 to 2, while the game itself waits for the curtain.
  EXPECT_EQ(endGame->Vo().DailyTimes, 2);
  driver.Step(0.25);
  EXPECT_GT(Chess().TotalMoves(), 0);
  driver.Step(0.1);
  driver.Step(0.3);
  EXPECT_EQ(Chess().TotalMoves(), 0);
  // At most 0.4 s have passed since the restart, which is 0.65 s in all less the 0.25 s when the
  // old game still stood, so the clock shows zero.
  EXPECT_EQ(Board().time->text(), "00:00");
}

TEST_F(BoardControls, NextLevelFadesToTheNextPuzzleOrBackToTheChapters) {
  ASSERT_NO_FATAL_FAILURE(Curtain());
  Open(Local(GameMode::LocalEndGame));
  // Shown by hand because the puzzle has not been solved here.
  Board().nextLevel->SetActive(true);
  Board().OnNextLevelClick();
  // The button goes at once, before the fade, so it cannot be pressed again while the screen
  // darkens.
  EXPECT_FALSE(Board().nextLevel->activeSelf());
  driver.Step(0.2);
  // Records are compared by address: the board must hold the chapter's own level object, not an
  // equal one.
  EXPECT_EQ(CChess::GameInfo.Record.get(), chapter->GetLevel(1)) << "not before the dark point";
  driver.Step(0.1);
  driver.Step(0.3);
  EXPECT_EQ(CChess::GameInfo.Record.get(), chapter->GetLevel(2));
  EXPECT_EQ(Board().levelNameText()->text(), chapter->GetLevel(2)->DisplayName());
  EXPECT_EQ(Chess().State, GameState::Playing);

  // The chapter's last puzzle goes back to the chapter board, here a
  // stand-in group under the board.
  stack->BackTo(GameBoard::Group.get(), true);
  stack->Back(true);
  driver.Step(0);
  runtime::Ref<framework::UIGroup> chapters = stack->Overlay({"UI/AlphaBG"});
  // The lambda holds its own reference, so the group stays alive as long as the link does.
  LocalGameOverLinks::Ins().ChapterGroup = [chapters] { return chapters.get(); };
  board::GameInfo last = Local(GameMode::LocalEndGame);
  // MaxIndex() is read from the present chapter before Level() loads it again and replaces the
  // field.
  last.Record = Level(chapter->MaxIndex());
  Open(last);
  Board().OnNextLevelClick();
  driver.Steps(3);
  EXPECT_EQ(stack->TopGroup(), chapters.get());
}

// Opening waits for a later step, and closing waits a short time after the pointer is released.
// Both delays are checked from each side.
TEST_F(BoardControls, TheMenuOpensOnALaterFrameAndClosesAfterARelease) {
  Open(Local(GameMode::LocalAi));
  GameObject* menu = Board().menuBox.get();
  Board().OnMenuClick();
  EXPECT_FALSE(menu->activeSelf());
  driver.Step(0);
  ASSERT_TRUE(menu->activeSelf());
  // The mode's buttons only: restart and share against the engine.
  std::vector<std::string> shown;
  // Children are listed in hierarchy order and hidden ones are skipped, so the comparison covers
  // which buttons show and their order.
  for (int i = 0; i < menu->transform().childCount(); i++)
    if (menu->transform().GetChild(i)->gameObject().activeSelf())
      shown.push_back(menu->transform().GetChild(i)->gameObject().name());
  EXPECT_EQ(shown, (std::vector<std::string>{"Restart", "Share"}));
  auto& events = runtime::Scene::Ins().eventSystem();
  events.InjectPointerDown(5, 5);
  events.InjectPointerUp(5, 5);
  driver.Step(0);
  EXPECT_TRUE(menu->activeSelf());
  // The delay lies between 0.005 s, where the menu is still open, and 0.015 s in total, where it
  // has closed.
  driver.Step(0.005);
  EXPECT_TRUE(menu->activeSelf()) << "still open 0.005 s after the release";
  driver.Step(0.01);
  EXPECT_FALSE(menu->activeSelf());
  // Escape closes it too, and does not run the leave flow meanwhile.
  Board().DelayShowMenuBox(true, 0);
  driver.Step(0);
  events.InjectKey(runtime::KeyCode::Escape, true);
  events.InjectKey(runtime::KeyCode::Escape, false);
  driver.Step(0);
  driver.Step(0.02);
  EXPECT_FALSE(menu->activeSelf());
  // The same key would otherwise ask about leaving; while the menu is open it may only close the
  // menu.
  EXPECT_EQ(Dialog(), nullptr);
}

// The flag and the two buttons change together, and only after the server agrees.
TEST_F(BoardControls, CollectUnCollectAndShareOfAReplay) {
  board::GameInfo info = Local(GameMode::ViewRecord);
  // The record's id is what each of the requests below carries.
  info.Record->RecordID = 5003;
  info.Collect = false;
  Open(info);
  GameObject* collect = Board().collectNode.get();
  GameObject* unCollect = Board().unCollectNode.get();
  EXPECT_TRUE(collect->activeSelf());
  EXPECT_FALSE(unCollect->activeSelf());
  Board().OnCollectClick();
  EXPECT_EQ(CChess::GameInfo.Collect, true);
  EXPECT_FALSE(collect->activeSelf());
  EXPECT_TRUE(unCollect->activeSelf());
  net.Script("Record.CancelCollect", Outcome::Refusal);
  Board().OnUnCollectClick();
  EXPECT_EQ(CChess::GameInfo.Collect, true) << "a refusal changes nothing";
  net.Script("Record.CancelCollect", Outcome::Success);
  Board().OnUnCollectClick();
  EXPECT_EQ(CChess::GameInfo.Collect, false);
  EXPECT_TRUE(collect->activeSelf());
  Board().OnRecordShareClick();
  Board().OnShareClick();
  // CancelCollect is listed twice, once refused and once accepted. The plain share button sends
  // nothing and only shows a tip.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(Record.Collect {"id":5003})", R"(Record.CancelCollect {"id":5003})",
                        R"(Record.CancelCollect {"id":5003})", R"(Record.Share {"id":5003})"}));
  // Four tips for five clicks: the refused un-collect adds none.
  EXPECT_EQ(tips, (std::vector<std::string>{LocalizedUtil::t("GAME_BOARD_ON_COLLECT_CLICK"),
                                            LocalizedUtil::t("GAME_BOARD_ON_UN_COLLECT_CLICK"),
                                            LocalizedUtil::t("GAME_BOARD_ON_RECORD_SHARE_CLICK"),
                                            LocalizedUtil::t("MAIN_BOARD_ON_SHOP_CLICK")}));
}

// The amount in the reply replaces the coins and is not added to them: from 100 to 1234, then to
// 2345.
TEST_F(BoardControls, RewardCoinsFromTheServer) {
  LoginBag(R"({"a":{"id":10,"amount":100}})");
  Open(Local(GameMode::LocalAi));
  // The reply's "Ret" as a number or as text; text that is no number is
  // refused and the coins stay.
  for (json::JTokenPtr answer :
       {json::JToken::Create(1234), json::JToken::Create(std::string("2345"))}) {
    net.Script("User.GetRewardCoinNew", Outcome::Success, answer);
    // The 50 passed in does not show up in the balance; the server's number decides.
    Board().AddRewardCoinByServer(50);
  }
  EXPECT_EQ(Coins(), 2345);
  net.Script("User.GetRewardCoinNew", Outcome::Success, json::JToken::Create(std::string("many")));
  Board().AddRewardCoinByServer(50);
  EXPECT_EQ(Coins(), 2345);
  // The unreadable answer cost a request as well, so there are three in all.
  EXPECT_EQ(Sent(), std::vector<std::string>(3, "User.GetRewardCoinNew"));
}

}  // namespace
}  // namespace xq::game
