// The game board of every mode with a client behind it and a scripted
// network: the set-up per mode, the stopwatch and the daily panel, the
// mode's hook object, the desk's push groups, the stall dialogs, the replay
// switch and the close.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "board/CChess.h"
#include "board/CChessHintMark.h"
#include "board/CChessPiece.h"
#include "board/CChessRecord.h"
#include "board/endgame/EndGameLevel.h"
#include "core/ShopTestSupport.h"
#include "core/client/EventManager.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/GameEventState.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "game/board/widgets/HintBtn.h"
#include "game/board/widgets/ShowByMode.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardScreen.h"
#include "runtime/host/ScriptedHost.h"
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
using engine::GameMode;
using engine::GameState;
using runtime::GameObject;

// Counts the hooks the board and the controller call.
struct HookCounts {
  int firstStep = 0;
  int leaveWhilePlaying = 0;
  int restart = 0;
};
// Holds the counts by reference, so they can be read after the board has destroyed the hook
// object. The HookCounts must outlive the last hook call.
class CountingState final : public GameEventState {
 public:
  explicit CountingState(HookCounts& c) : c_(c) {}
  void firstStep() override { c_.firstStep++; }
  void leaveWhilePlaying() override { c_.leaveWhilePlaying++; }
  void restart() override { c_.restart++; }

 private:
  HookCounts& c_;
};

class BoardModes : public core::test::ShopFixture {
 protected:
  // Runs before SetUp, so the board screen is opened on an empty scene with no tweens or UI
  // templates left from an earlier test in the process.
  BoardModes() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  void SetUp() override {
    Start();
    // An ASSERT inside the helper only returns from the helper. This wrapper makes SetUp stop as
    // well, so nothing below runs on a half-built screen.
    ASSERT_NO_FATAL_FAILURE(test::OpenBoardScreen(stack));
    me = client->Player->Me();
    ASSERT_TRUE(me);
    // Desk() puts me->ID in the own seat and the owner cases put it in StallDesk(), so the player
    // module has to carry the same ID for the board to recognise itself.
    client->Player->ID = me->ID;
    // The client gets a plain pointer to a fixture member. TearDown clears it before the base
    // class tears the client down.
    client->EndGame = &endGame;
    BoardLinks& links = BoardLinks::Ins();
    // The three stall links only note their name here and open nothing. A test compares the whole
    // list, so both the choice of dialog and the number of openings are checked.
    links.ShowStallTips = [this](const auto&) { dialogs.push_back("tips"); };
    links.ShowStallStake = [this](const auto&) { dialogs.push_back("stake"); };
    links.ShowStallTimingRules = [this](const auto&) { dialogs.push_back("timing"); };
  }
  void TearDown() override {
    // Stops a search that may still run for an engine game while the controller exists; the scene
    // reset below takes the controller away. Ins() is null when the test has closed its board.
    if (CChess* c = CChess::Ins()) c->StopSearch();
    // The links capture this fixture, and one test adds a link to a local variable, so they are
    // dropped before either could be called again.
    BoardLinks::Reset();
    client->EndGame = nullptr;
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    ShopFixture::TearDown();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  // Shows a board and runs one frame, so that the set-up and any close it asks for have taken
  // effect. The result is the current board, or null if the board closed itself, which is why
  // callers assert it before use. Calling it again without closing opens the new board over the
  // old one.
  GameBoard* Open(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk = nullptr,
                  std::optional<std::vector<int>> moves = std::nullopt) {
    GameBoard::Show(info, std::move(desk), std::move(moves));
    driver.Step();
    return GameBoard::Ins();
  }

  // A desk with the own seat (red) and, unless `alone`, an opponent.
  std::shared_ptr<board::DeskInfo> Desk(
      GameState state, bool alone = false,
      engine::OnlineGameMode mode = engine::OnlineGameMode::Normal10, bool oppReady = false,
      bool oppOnline = true) {
    auto desk = std::make_shared<board::DeskInfo>();
    // The friend test uses this id as the key of the invitation. It is not the stall desk's ID,
    // which is 7 in StallDesk().
    desk->id = 41;
    desk->state = state;
    desk->mode = mode;
    desk->watcher = 3;
    desk->myPlayer = std::make_shared<board::DeskPlayerInfo>();
    desk->myPlayer->ID = me->ID;
    desk->myPlayer->Name = "RiverBank";
    // Seat 0 is red and seat 1 is black; the two seats of a desk always add up to 1 here.
    desk->myPlayer->Side = 0;
    desk->myPlayer->Online = true;
    desk->myPlayer->Avatar = json::JToken::Create(6);
    // With `alone` the opponent stays null, and oppReady and oppOnline have no effect.
    if (!alone) {
      desk->oppPlayer = std::make_shared<board::DeskPlayerInfo>();
      // The same ID that tests pass to StallDesk() for a stall owned by someone else, so in those
      // cases the seated opponent is the owner and the own player the guest.
      desk->oppPlayer->ID = 900;
      desk->oppPlayer->Name = "Riverside";
      desk->oppPlayer->Side = 1;
      desk->oppPlayer->Ready = oppReady;
      desk->oppPlayer->Online = oppOnline;
      desk->oppPlayer->Avatar = json::JToken::Create(3);
    }
    return desk;
  }
  std::shared_ptr<board::StallDeskInfo> StallDesk(int owner) {
    auto s = std::make_shared<board::StallDeskInfo>();
    // The ID and the stall number differ on purpose of the checks: the title expects stall 12 and
    // desk 7 in that order, and the desk change events are matched against 7.
    s->ID = 7;
    s->StallId = 12;
    s->OwnerID = owner;
    s->TimeOption = engine::TimeOption{600, 60, 30, 0};
    return s;
  }
  // A record with the start position and no moves, so a board opened on it has no plies unless the
  // test hands some to Open().
  static std::shared_ptr<board::CChessRecord> Record() {
    auto r = std::make_shared<board::CChessRecord>();
    r->FEN = CChess::kStartFen;
    return r;
  }
  // Looks at the object's own flag, not at its parents. An empty reference also counts as not
  // shown, so a false result does not tell a hidden part from an absent one.
  static bool Shown(const runtime::Ref<GameObject>& o) { return o && o->activeSelf(); }
  template <class T>
  static bool Shown(const runtime::Ref<T>& c) {
    return c && c->gameObject().activeSelf();
  }
  // One handler stands for its whole push group: the router returns an empty function when nobody
  // serves the name.
  bool DeskServed() { return static_cast<bool>(net.Router().Get("Desk.OnStart")); }
  bool GameServed() { return static_cast<bool>(net.Router().Get("Game.OnAddMove")); }

  framework::testing::TestMod* stack = nullptr;
  std::shared_ptr<core::MeInfo> me;
  EndGameModel endGame;
  std::vector<std::string> dialogs;
};

// One row per mode: the hook class, the desk, the push groups, the panel,
// the plates, the buttons and the daily panel.
TEST_F(BoardModes, EachModeSetsUpItsHooksDeskGroupsPanelPlatesButtonsAndDailyPanel) {
  enum class Hooks { Base, Local, EndGame };
  struct Case {
    const char* what;
    std::function<board::GameInfo()> info;
    bool desk;
    Hooks hooks;
    // The rows fill these flags by position, so a new flag must be added in the same place in each
    // row. The daily row, for example, reads: no groups, no panel, no bottom plate, hint shown, no
    // undo, buttons shown, daily panel shown, neither collect node.
    bool groups, panel, bottomPlate, hint, undo, buttons, daily, collect, unCollect;
  };
  auto level = std::make_shared<board::EndGameLevel>(nullptr, 3, "Three", CChess::kStartFen,
                                                     std::vector<int>{});
  // Each description is built by a function when its row runs, not when the table is made. In the
  // replay rows the two collect nodes exclude each other: a collected record shows the node that
  // removes it, any other the node that adds it.
  const Case cases[] = {
      {"engine", [] { return board::GameInfo::LocalAi(1, core::PlayerInfo{}); }, false,
       Hooks::Local, false, false, true, false, true, true, false, false, false},
      {"one device", [] { return board::GameInfo::LocalPvp(); }, false, Hooks::Local, false, false,
       true, false, true, true, false, false, false},
      {"puzzle", [level] { return board::GameInfo::LocalEndGame(level, false); }, false,
       Hooks::EndGame, false, false, true, true, true, true, false, false, false},
      {"online", [] { return board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10); }, true,
       Hooks::Base, true, true, true, true, true, true, false, false, false},
      {"replay, collected",
       [this] { return board::GameInfo::ViewRecord(Record(), *me, core::PlayerInfo{}, true); },
       false, Hooks::Base, false, false, true, false, true, true, false, false, true},
      {"replay, not collected",
       [this] { return board::GameInfo::ViewRecord(Record(), *me, core::PlayerInfo{}, false); },
       false, Hooks::Base, false, false, true, false, true, true, false, true, false},
      {"replay, collect unknown",
       [this] {
         board::GameInfo i = board::GameInfo::ViewRecord(Record(), *me, core::PlayerInfo{}, true);
         // An unset value is different from false in the description but has to look the same on
         // the board: the record is offered for collecting.
         i.Collect.reset();
         return i;
       },
       false, Hooks::Base, false, false, true, false, true, true, false, true, false},
      {"daily", [] { return board::GameInfo::DailyEndGame(Record(), false); }, false,
       Hooks::EndGame, false, false, false, true, false, true, true, false, false},
      {"stall", [this] { return board::GameInfo::StallGame(StallDesk(900)); }, true, Hooks::Base,
       true, true, true, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The boards are opened one over the other without a close in between. A row therefore also
    // proves that the previous mode has left nothing behind: the replay rows follow the online row
    // and expect its groups and panel gone.
    GameBoard* b = Open(c.info(), c.desk ? Desk(GameState::Prepare) : nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->eventState);
    // typeid of a reference to a polymorphic object gives its dynamic class. The comparison is
    // exact, so a Base row fails if the board creates a derived hook class, which a dynamic_cast
    // would let through.
    const GameEventState& hooks = *b->eventState;
    switch (c.hooks) {
      case Hooks::Base:
        EXPECT_EQ(typeid(hooks), typeid(GameEventState));
        break;
      case Hooks::Local:
        EXPECT_EQ(typeid(hooks), typeid(LocalGameEventState));
        break;
      case Hooks::EndGame:
        EXPECT_EQ(typeid(hooks), typeid(EndGameEventState));
        break;
    }
    EXPECT_EQ(static_cast<bool>(b->deskInfo), c.desk);
    EXPECT_EQ(DeskServed(), c.groups);
    EXPECT_EQ(GameServed(), c.groups);
    EXPECT_EQ(Shown(b->onlinePanel), c.panel);
    EXPECT_TRUE(Shown(b->playerInfoItemTop));
    EXPECT_EQ(Shown(b->playerInfoItemBottom), c.bottomPlate);
    EXPECT_EQ(Shown(b->hitBtn), c.hint);
    EXPECT_EQ(Shown(b->undoBtn), c.undo);
    EXPECT_EQ(Shown(b->btnGroup), c.buttons);
    EXPECT_EQ(Shown(b->dailyEndGameUI), c.daily);
    EXPECT_EQ(Shown(b->collectNode), c.collect);
    EXPECT_EQ(Shown(b->unCollectNode), c.unCollect);
    // Compares addresses, not contents: two equal copies would fail.
    EXPECT_EQ(&b->gameInfo, &CChess::GameInfo) << "one game description";
    // The own player sits at the bottom and the opponent at the top, whatever the order in the
    // desk.
    if (c.desk) {
      EXPECT_EQ(b->playerInfoItemBottom->nickname->text(), "RiverBank");
      EXPECT_EQ(b->playerInfoItemTop->nickname->text(), "Riverside");
    }
  }
}

TEST_F(BoardModes, APuzzleShowsItsTitleAndAStallDeskItsStallAndDesk) {
  auto level = std::make_shared<board::EndGameLevel>(nullptr, 3, "Three", CChess::kStartFen,
                                                     std::vector<int>{});
  GameBoard* b = Open(board::GameInfo::LocalEndGame(level, false));
  ASSERT_NE(b, nullptr);
  // levelNameText() picks one of two texts, and the next two checks pin down that it is the normal
  // one here while the TV one stays hidden.
  EXPECT_EQ(b->levelNameText()->text(), level->DisplayName());
  EXPECT_TRUE(Shown(b->levelNameText_normal));
  EXPECT_FALSE(Shown(b->levelNameText_tv));

  b = Open(board::GameInfo::StallGame(StallDesk(900)), Desk(GameState::Prepare));
  ASSERT_NE(b, nullptr);
  // The arguments are the stall number, then the desk ID, as set in StallDesk().
  EXPECT_EQ(b->stallTitleText->text(),
            framework::LocalizedUtil::t("UI_GAMEBOARD_ONSTALLTIPCLICK", {12, 7}));
  EXPECT_EQ(b->undRedPoint->gameObject().activeSelf(), false) << "no undo badge at a stall";
}

// The game description is the controller's own: a change through the board
// is the controller's and the other way round.
TEST_F(BoardModes, TheBoardsGameDescriptionIsTheControllersOwn) {
  GameBoard* b = Open(board::GameInfo::LocalPvp());
  ASSERT_NE(b, nullptr);
  b->gameInfo.Collect = true;
  EXPECT_EQ(CChess::GameInfo.Collect, std::optional<bool>(true));
  CChess::GameInfo.FromShare = true;
  EXPECT_TRUE(b->gameInfo.FromShare);
}

TEST_F(BoardModes, TheStopwatchAndFullMovesCountFromTheAttemptsSetUp) {
  // Three plies from the start: two full moves.
  const std::vector<int> plies = {0xa4 | (0x74 << 8), 0x54 | (0x64 << 8), 0xaa | (0x7a << 8)};
  // A ply keeps its start square in the low byte and its target in the high byte: 0xa4 | (0x74 <<
  // 8) is 0x74a4, a move from 0xa4 to 0x74. The high digit of a square is the row and the low
  // digit the column, so this one goes three rows along column 4. Plies alternate between red and
  // black.
  GameBoard* b = Open(board::GameInfo::DailyEndGame(Record(), false), nullptr, plies);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Chess->TotalMoves(), 3);
  // The clock is moved by hand and Step(0) runs a frame that adds no further time, so the expected
  // text is exact.
  driver.clock().Advance(5);
  driver.Step(0);
  EXPECT_EQ(b->time->text(), "00:05");
  // The count is rounded up: (3 + 1) / 2 = 2, as red's second move has begun the second full move.
  EXPECT_EQ(b->step->text(), "2");
  // Adds 3655 seconds to the 5 already passed, which makes 3660, or 61 minutes. Minutes go on past
  // 59 and there is no hour field.
  driver.clock().Advance(61 * 60 - 5);
  driver.Step(0);
  EXPECT_EQ(b->time->text(), "61:00");
  // The function takes ticks, not seconds. Minutes with three digits are written out in full.
  EXPECT_EQ(GameBoard::StopwatchText(125 * 60 * GameBoard::kTicksPerSecond), "125:00");
}

// A reply of the daily data mid-attempt (a reconnect's query) refreshes the
// texts and leaves the stopwatch running.
TEST_F(BoardModes, ADailyQueryMidAttemptLeavesTheStopwatchRunning) {
  GameBoard* b = Open(board::GameInfo::DailyEndGame(Record(), false));
  ASSERT_NE(b, nullptr);
  driver.clock().Advance(30);
  driver.Step(0);
  ASSERT_EQ(b->time->text(), "00:30");
  // Changing the data alone does not redraw the panel; the event below does. The stopwatch must
  // not take that event for a new attempt.
  endGame.Vo().JoinCount = 3;
  endGame.Vo().PassCount = 1;
  core::EventManager::EndGame_GetEndInfoEvent.Trigger();
  driver.clock().Advance(1);
  driver.Step(0);
  // 30 seconds before the reply and 1 after it. A restarted stopwatch would show 00:01.
  EXPECT_EQ(b->time->text(), "00:31");
  // The second argument is the pass rate in whole percent: 1 of 3 is 33.3, shown as 33.
  EXPECT_EQ(b->info1->text(),
            framework::LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_1", {3, 33}));
  // A new attempt starts the stopwatch again.
  core::EventManager::EndGame_OnStartGameEvent.Trigger();
  driver.Step(0);
  EXPECT_EQ(b->time->text(), "00:00");
}

TEST_F(BoardModes, TheDailyPanelShowsTheFastestSolverOnlyWithATime) {
  // Nobody has joined, so the pass rate has no divisor. The panel has to show 0 for it, and a
  // FastTime of 0 means there is no solver to name.
  endGame.Vo().JoinCount = 0;
  endGame.Vo().PassCount = 0;
  endGame.Vo().FastTime = 0;
  GameBoard* b = Open(board::GameInfo::DailyEndGame(Record(), false));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->info1->text(),
            framework::LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_1", {0, 0}));
  EXPECT_FALSE(b->info2->gameObject().activeSelf());
  endGame.Vo().NickName = "Swift";
  endGame.Vo().FastTime = 123456789;  // 12.3456789 s
  b->RefreshDailyInfo();
  EXPECT_TRUE(b->info2->gameObject().activeSelf());
  // The time is stored in ticks of a ten-millionth of a second and shown in seconds rounded to two
  // decimals: 12.3456789 becomes 12.35.
  EXPECT_EQ(b->info2->text(),
            framework::LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_2", {"Swift", "12.35"}));
}

TEST_F(BoardModes, EverySetUpMakesAFreshHookObjectAndTheFirstPlyCallsItsFirstStep) {
  GameBoard* b = Open(board::GameInfo::LocalPvp());
  ASSERT_NE(b, nullptr);
  // Kept for comparing addresses only. The board owns the hook object and replaces it in the next
  // set-up, so this pointer must not be followed afterwards.
  const GameEventState* first = b->eventState.get();
  b->RefreshDialog(board::GameInfo::LocalPvp(), nullptr, false, std::nullopt);
  EXPECT_NE(b->eventState.get(), first);
  HookCounts counts;
  // The counting hook goes in after the set-up, because a later one would replace it again.
  b->eventState = std::make_unique<CountingState>(counts);
  CChess& chess = *b->Chess;
  chess.AddMove(0xa4, 0x74, false);
  // Gives the ply time to be played out before the next is added. The assertion below stops the
  // test if it has not landed, as the hook count would then mean nothing.
  driver.Steps(30);
  ASSERT_EQ(chess.TotalMoves(), 1);
  chess.AddMove(0x54, 0x64, false);
  driver.Steps(30);
  ASSERT_EQ(chess.TotalMoves(), 2);
  // The second ply must not call the hook again, so the count stays at 1 after two plies.
  EXPECT_EQ(counts.firstStep, 1);
}

TEST_F(BoardModes, ClosingDuringAGameCallsLeaveWhilePlayingOnlyAfterAMove) {
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "a move played" : "no move yet");
    GameBoard* b = Open(board::GameInfo::LocalPvp());
    ASSERT_NE(b, nullptr);
    HookCounts counts;
    b->eventState = std::make_unique<CountingState>(counts);
    if (moved) {
      b->Chess->AddMove(0xa4, 0x74, false);
      driver.Steps(30);
    }
    // A local game is Playing as soon as it is open, in both rounds. The state alone therefore
    // cannot decide about the hook; the move makes the difference.
    ASSERT_EQ(b->Chess->State, GameState::Playing);
    b->OnLeave();
    driver.Step();
    EXPECT_EQ(GameBoard::Ins(), nullptr);
    EXPECT_FALSE(GameBoard::isOpen);
    // The board and its hook object are gone by now; the counts can still be read because they
    // belong to the test.
    EXPECT_EQ(counts.leaveWhilePlaying, moved ? 1 : 0);
    EXPECT_FALSE(GameBoard::Group);
  }
}

TEST_F(BoardModes, ADeskWaitingShowsThePanelMatchingAndTheReadyCountdown) {
  // The first four flags are the input and the last four the expected view. The countdown needs an
  // opponent who is ready and an own player who still has to press the button, so the ranked row,
  // which readies itself, has neither countdown nor buttons.
  struct Case {
    const char* what;
    bool alone, oppReady, oppOnline, autoReady;
    bool matching, buttons, countdown, offline;
  } cases[] = {
      {"alone at the desk", true, false, true, false, true, true, false, false},
      {"opponent ready", false, true, true, false, false, true, true, false},
      {"opponent not ready", false, false, true, false, false, true, false, false},
      {"opponent offline", false, false, false, false, false, true, false, true},
      {"ranked, opponent ready", false, true, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the messages of the previous row; otherwise the count of Desk.ChangeReady below
    // would include them.
    net.sent.clear();
    board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10);
    info.AutoReady = c.autoReady;
    GameBoard* b = Open(info, Desk(GameState::Prepare, c.alone, engine::OnlineGameMode::Normal10,
                                   c.oppReady, c.oppOnline));
    ASSERT_NE(b, nullptr);
    OnlineGamePanel& panel = *b->onlinePanel;
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(Shown(panel.oppMatchingNode), c.matching);
    EXPECT_EQ(Shown(panel.changeReadyNode), c.buttons);
    EXPECT_EQ(Shown(panel.changeDeskNode), c.buttons);
    EXPECT_EQ(b->playerInfoItemBottom->ReadyCountdownRunning(), c.countdown);
    EXPECT_EQ(Shown(b->playerInfoItemTop->offlineNode), c.offline);
    // A game that readies itself sends the readiness at once.
    auto ready = net.Of("Desk.ChangeReady");
    // The rows without AutoReady must send nothing, as readiness is then left to the player.
    ASSERT_EQ(ready.size(), c.autoReady ? 1u : 0u);
    if (c.autoReady) {
      EXPECT_TRUE(ready[0].param->Item("ready")->AsBool());
      EXPECT_TRUE(b->playerInfoItemBottom->Ready());
    }
  }
}

// A desk state whose seats hold no own player is refused: nothing is
// registered and no game starts.
TEST_F(BoardModes, ADeskStateWithoutTheOwnSeatIsRefused) {
  // The desk is already Playing, so accepting it by mistake would show up as a started game in the
  // checks below.
  auto desk = Desk(GameState::Playing);
  desk->myPlayer.reset();
  GameBoard* b = Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), desk);
  // Only the desk is refused. The board itself still opens and can be used for the resync check.
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(DeskServed());
  EXPECT_NE(b->Chess->State, GameState::Playing);
  // The resync from a snapshot refuses it too.
  b->RefreshOnline(desk);
  EXPECT_NE(b->Chess->State, GameState::Playing);
}

TEST_F(BoardModes, AFriendDeskWithoutAnInvitationClosesTheBoard) {
  auto desk = Desk(GameState::Prepare, false, engine::OnlineGameMode::Friend);
  // Shown without Open(), since a null board is the expected result here.
  GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend), desk);
  driver.Step();
  EXPECT_EQ(GameBoard::Ins(), nullptr);
  EXPECT_FALSE(DeskServed());
  // With the invitation the board stays.
  client->Friend->InviteBattleRooms[desk->id] = true;
  GameBoard* b = Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend), desk);
  EXPECT_NE(b, nullptr);
  EXPECT_TRUE(DeskServed());
}

TEST_F(BoardModes, AStallDeskOpensTheDialogOfTheOwnerOrTheGuestAndNoneAfterAKick) {
  struct Case {
    const char* what;
    bool owner;
    GameState state;
    bool stakes;
    bool kick;
    std::vector<std::string> shown;
  } cases[] = {
      {"owner, stakes open", true, GameState::Prepare, true, false, {"stake"}},
      {"owner, stakes closed", true, GameState::Prepare, false, false, {"timing"}},
      {"owner of a playing desk", true, GameState::Playing, false, false, {"tips"}},
      {"guest", false, GameState::Prepare, false, false, {"tips"}},
      {"refresh after a kick", true, GameState::Prepare, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The configuration switch decides between the owner's two dialogs on a preparing desk: stakes
    // when it is on, the timing rules when it is off.
    client->Config->IsOpenStallStake = c.stakes;
    auto stall = StallDesk(c.owner ? me->ID : 900);
    GameBoard* b = Open(board::GameInfo::StallGame(stall), Desk(c.state));
    ASSERT_NE(b, nullptr);
    // The owner may kick the seated opponent until the game starts.
    EXPECT_EQ(Shown(b->kickingBtn), c.owner && c.state != GameState::Playing);
    // Opening the board may have recorded a dialog already. Clearing here leaves only what the
    // explicit refresh below opens.
    dialogs.clear();
    if (c.kick) {
      // The third argument marks a refresh that follows a kick. The desk is passed without an
      // opponent, and the otherwise unchanged owner row must then open no dialog, although its
      // stakes are open.
      b->RefreshDialog(b->gameInfo, Desk(c.state, true), true, std::nullopt);
      EXPECT_FALSE(Shown(b->kickingBtn)) << "nobody left to kick";
    } else {
      b->RefreshDialog(b->gameInfo, Desk(c.state), false, std::nullopt);
    }
    // Compares the whole list, so a second dialog fails the row just like a wrong one.
    EXPECT_EQ(dialogs, c.shown);
  }
}

TEST_F(BoardModes, AStallDeskChangeOpensTheTipsUnlessTheyAreOpen) {
  auto stall = StallDesk(900);
  GameBoard* b = Open(board::GameInfo::StallGame(stall), Desk(GameState::Prepare));
  ASSERT_NE(b, nullptr);
  dialogs.clear();
  bool tipsOpen = false;
  // Reads the local flag at each call, so the test can switch the answer between events without
  // setting the link again.
  BoardLinks::Ins().StallTipsOpen = [&] { return tipsOpen; };
  // Of the three events only the second may open the tips: the first names desk 8 while this stall
  // desk is 7, and the third comes when the tips are already open.
  core::EventManager::EventDeskChangeCoin.Trigger({8});  // another desk
  core::EventManager::EventDeskChangeSetting.Trigger({7});
  tipsOpen = true;
  core::EventManager::EventDeskChangeCoin.Trigger({7});
  EXPECT_EQ(dialogs, std::vector<std::string>{"tips"});
}

// A board opened over an open one closes the dialogs above it and the old
// board; none of the old board's handlers stay, another owner's do.
TEST_F(BoardModes, ABoardOpenedOverAnOpenOneClosesItAndItsDialogsAndKeepsNoneOfItsHandlers) {
  GameBoard* old =
      Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), Desk(GameState::Prepare));
  ASSERT_NE(old, nullptr);
  // This registration belongs to the test's own lifetime, not to the board's. Its name lies in the
  // Desk group, so a board that cleared the group by name instead of by owner would remove it too.
  runtime::Lifetime chat;
  int chatCalls = 0;
  net.Router().Register(
      "Desk", "OnChatMsgPreset", [&](const auto&) { chatCalls++; }, chat.Token());
  framework::CommonDialog::Confirm(
      "over the board", [] {}, nullptr);
  driver.Step();
  // Makes sure the dialog really lies above the board, or the later check of the top group would
  // prove nothing.
  ASSERT_NE(stack->TopGroup(), GameBoard::Group.get());
  // The reference turns false once the object is destroyed. The plain pointer `old` does not, and
  // must not be used after the next Open().
  runtime::Ref<GameObject> oldObject(&old->gameObject());

  GameBoard* b = Open(board::GameInfo::LocalPvp());
  ASSERT_NE(b, nullptr);
  driver.Step();
  EXPECT_FALSE(oldObject) << "the old board is destroyed";
  EXPECT_EQ(stack->TopGroup(), GameBoard::Group.get()) << "nothing stays above the new board";
  // The flag is shared by both boards, so the closing of the old one must not clear it for the new
  // one.
  EXPECT_TRUE(GameBoard::isOpen);
  EXPECT_FALSE(DeskServed());
  EXPECT_FALSE(GameServed());
  ASSERT_TRUE(net.Router().Get("Desk.OnChatMsgPreset"));
  // The handler ignores its argument, so a null message is enough to show that it can still be
  // called.
  net.Router().Get("Desk.OnChatMsgPreset")(nullptr);
  EXPECT_EQ(chatCalls, 1);
}

TEST_F(BoardModes, ConnectionMarksFollowTheNetworkAtDesksOnly) {
  GameBoard* b =
      Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), Desk(GameState::Prepare));
  ASSERT_NE(b, nullptr);
  PlayerInfoItem& bottom = *b->playerInfoItemBottom;
  // Both marks on the own plate follow the player's own connection, and the connect event has to
  // take both away again.
  core::NetworkModule::EvtDisconnect.Trigger();
  EXPECT_TRUE(Shown(bottom.offlineNode));
  EXPECT_TRUE(Shown(bottom.disconnect));
  core::NetworkModule::EvtConnect.Trigger();
  EXPECT_FALSE(Shown(bottom.offlineNode));
  EXPECT_FALSE(Shown(bottom.disconnect));

  b = Open(board::GameInfo::LocalPvp());
  ASSERT_NE(b, nullptr);
  core::NetworkModule::EvtDisconnect.Trigger();
  EXPECT_FALSE(Shown(b->playerInfoItemBottom->offlineNode));
}

// The replay switch closes the dialog above, re-evaluates every
// mode-dependent part (inactive ones too) and sets the replay up.
TEST_F(BoardModes, TheReplaySwitchReevaluatesModePartsAndSetsTheReplayUp) {
  GameBoard* b =
      Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), Desk(GameState::Prepare));
  ASSERT_NE(b, nullptr);
  GameObject* holder = GameObject::Create("ReplayOnly", &b->gameObject());
  // The holder is inactive while the rule is filled in, so activating it evaluates the rule with
  // its modes and targets in place.
  holder->SetActive(false);
  GameObject* part = GameObject::Create("Part", holder);
  auto* rule = holder->AddComponent<ShowByMode>();
  rule->Modes = {GameMode::ViewRecord};
  rule->Targets = {runtime::Ref<GameObject>(part)};
  holder->SetActive(true);
  ASSERT_FALSE(part->activeSelf()) << "hidden in an online game";
  // Switched off again so that the replay switch meets an inactive rule. A search over active
  // objects only would miss it and leave the part hidden.
  holder->SetActive(false);
  framework::CommonDialog::Confirm(
      "result", [] {}, nullptr);
  driver.Step();

  b->ViewRecord(board::GameInfo::ViewRecord(Record(), *me, core::PlayerInfo{}, false));
  driver.Step();
  EXPECT_EQ(stack->TopGroup(), GameBoard::Group.get());
  // The switch has to turn on the holder itself as well as the rule's target.
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_TRUE(part->activeSelf());
  EXPECT_EQ(b->gameInfo.Mode, GameMode::ViewRecord);
  EXPECT_TRUE(Shown(b->collectNode));
  EXPECT_FALSE(DeskServed()) << "a replay serves no desk";
  EXPECT_FALSE(b->deskInfo);
}

TEST_F(BoardModes, GetPlayerItemBySideFindsTheOwnPlateByItsSeat) {
  board::GameInfo info = board::GameInfo::LocalPvp();
  info.MySide = 1;
  GameBoard* b = Open(info);
  ASSERT_NE(b, nullptr);
  // Called by hand so that both plates have their player before Player() is read.
  b->playerInfoItemBottom->OnStart();
  b->playerInfoItemTop->OnStart();
  // The seat is read from the plate rather than assumed; 1 - bottomSide turns 0 into 1 and 1 into
  // 0 for the other plate.
  const int bottomSide = b->playerInfoItemBottom->Player()->Side;
  EXPECT_EQ(b->GetPlayerItemBySide(bottomSide), b->playerInfoItemBottom.get());
  EXPECT_EQ(b->GetPlayerItemBySide(1 - bottomSide), b->playerInfoItemTop.get());
}

// The start of an online game reports who was matched, then the start
// itself; other modes report nothing.
TEST_F(BoardModes, AnOnlineStartReportsTheMatchAndTheStart) {
  // The scripted host records the calls to the native side. The module is reset after the swap so
  // that its reports go to this host, and the previous host is put back at the end.
  auto host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previous = runtime::InstallHost(host);
  core::NativeModule::ResetHost();
  // A match with a person is reported on the red side only, so of the two players in one game a
  // single one reports it. A match with a robot is reported by the own player, who is red in that
  // row.
  struct Case {
    const char* what;
    bool online, robot;
    int side;
    std::vector<std::string> events;
  } cases[] = {
      {"a robot", true, true, 0, {"联机对战_匹配到机器人", "联机对战_开战"}},
      {"a person, own side red", true, false, 0, {"联机对战_匹配到真人", "联机对战_开战"}},
      {"a person, own side black", true, false, 1, {"联机对战_开战"}},
      {"one device", false, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto desk = Desk(GameState::Prepare);
    desk->oppPlayer->Robot = c.robot;
    desk->myPlayer->Side = c.side;
    desk->oppPlayer->Side = 1 - c.side;
    GameBoard* b = c.online
                       ? Open(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), desk)
                       : Open(board::GameInfo::LocalPvp());
    ASSERT_NE(b, nullptr);
    // Drops whatever the set-up reported, so only the events of the start are compared.
    host->ClearRecords();
    // The board was set up with the desk preparing; the same desk now arrives as playing, which is
    // what makes RefreshOnline start the game.
    desk->state = GameState::Playing;
    if (c.online) {
      b->RefreshOnline(desk);
    } else {
      b->Chess->StartGame(b->gameInfo, std::nullopt);
    }
    std::vector<std::string> sent;
    for (const auto& call : host->Calls("reportEvent")) sent.push_back(call.Arg(0));
    // Order counts too: the match has to come before the start.
    EXPECT_EQ(sent, c.events);
    EXPECT_FALSE(Shown(b->kickingBtn));
    EXPECT_FALSE(Shown(b->nextLevel));
  }
  core::NativeModule::ResetHost();
  runtime::InstallHost(previous);
}

TEST_F(BoardModes, TheMenuButtonTogglesTheMenuWhoseRestartPlaysALocalGameAgain) {
  GameBoard* b = Open(board::GameInfo::LocalPvp());
  ASSERT_NE(b, nullptr);
  HookCounts counts;
  b->eventState = std::make_unique<CountingState>(counts);
  // A move has to be on the board first, or the count of 0 after the restart would be no proof of
  // one.
  b->Chess->AddMove(0xa4, 0x74, false);
  driver.Steps(30);
  ASSERT_EQ(b->Chess->TotalMoves(), 1);
  // Finds a button by its path in the layout and gives null if the path or the Button component is
  // missing, so both paths are asserted before the first click.
  auto button = [&](const char* path) {
    runtime::RectTransform* t = b->transform().Find(path);
    return t ? t->gameObject().GetComponent<runtime::Button>() : nullptr;
  };
  ASSERT_TRUE(button("BtnGroup/MenuBtn") && button("MenuBox/Restart"));
  ASSERT_FALSE(Shown(b->menuBox));
  button("BtnGroup/MenuBtn")->onClick.Invoke();
  driver.Step(0);
  EXPECT_TRUE(Shown(b->menuBox));
  button("MenuBox/Restart")->onClick.Invoke();
  // Checked without another frame: the click on restart closes the menu at once, before the
  // question is answered.
  EXPECT_FALSE(Shown(b->menuBox));
  // A game between two players restarts after a confirmation.
  framework::CommonDialog* asked = nullptr;
  // Looks for the confirmation in the top group, where an item may not have an instance yet.
  if (framework::UIGroup* top = stack->TopGroup())
    for (const auto& item : top->items)
      if (auto* d =
              item.Instance ? item.Instance->GetComponent<framework::CommonDialog>() : nullptr)
        asked = d;
  ASSERT_NE(asked, nullptr);
  asked->BtnConfirm->onClick.Invoke();
  driver.Steps(8);
  EXPECT_EQ(b->Chess->TotalMoves(), 0);
  // The hook set before the restart receives the call, and only after the confirmation was
  // clicked.
  EXPECT_EQ(counts.restart, 1);
  button("BtnGroup/MenuBtn")->onClick.Invoke();
  driver.Step(0);
  button("BtnGroup/MenuBtn")->onClick.Invoke();
  driver.Step(0);
  EXPECT_FALSE(Shown(b->menuBox)) << "the button closes the open menu";
}

// The board's target marks carry the hint button: a click on a mark (the
// remote's confirm) moves the selected piece there once, whether the mark's
// own handler would have acted too or not; a mark refused by the board is
// refused once.
TEST_F(BoardModes, AClickOnATargetMarkMovesThroughTheHintButtonOnce) {
  Open(board::GameInfo::LocalPvp());
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  auto markAt = [chess](int sq) -> GameObject* {
    auto& t = chess->HintRoot->transform();
    for (int i = 0; i < t.childCount(); i++) {
      GameObject& o = t.GetChild(i)->gameObject();
      auto* m = o.GetComponent<board::CChessHintMark>();
      // Marks that are not active are skipped, so a hidden mark with the same square is not taken
      // for a target.
      if (m && m->sq == sq && o.activeSelf()) return &o;
    }
    return nullptr;
  };
  // Selecting the piece puts up the marks. Square 170 is 0xaa and the target 167 is 0xa7: the same
  // row, three columns to the left.
  chess->OnPieceClick(chess->PieceAt(170));  // the red cannon
  GameObject* mark = markAt(167);
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->GetComponent<HintBtn>(), nullptr);
  // The mark's own click handler is switched off where a hint button is present; with both active,
  // one click could be handled twice.
  EXPECT_FALSE(mark->GetComponent<board::CChessHintMark>()->enabled());
  int moves = 0;
  CChess::EvtMove.Register([&](auto&, auto&) { moves++; }, chess->Token());
  EXPECT_TRUE(runtime::ExecutePointerClick(mark));
  // Waits until the controller has finished the move instead of counting a fixed number of frames.
  test::StepUntil(
      driver, [chess] { return !chess->Busy; }, 0.25, 20);
  // The ply count and the move event are checked together: a second handling of the same click
  // would show in one of them even if the position looked right.
  EXPECT_EQ(chess->TotalMoves(), 1);
  EXPECT_EQ(moves, 1);
  EXPECT_NE(chess->Pos.squares(167), 0) << "the cannon stands on the mark's square";
}

}  // namespace
}  // namespace xq::game
