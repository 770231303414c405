// The whole client, headless, at a coin-field desk of the local game server
// over a real loopback socket, with a second player on a socket of its own:
// both sit down and see each other, get ready through the desk panel, start
// with their sides and the coins after the entry, play to mate and both get
// the server's rows and coins; a missed ready puts the player out; leaves,
// dropped lines, preset chat, watchers and a desk change reach the board;
// alone, the player gets the robot after the wait.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assembly/support/AssembledClient.h"
#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/start/MenuScene.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/GameBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "lobby/main/MainBoard.h"
#include "runtime/core/Clock.h"
#include "support/DeskPeer.h"
#include "support/LoopWait.h"

namespace xq::assembly {
namespace {

using board::CChess;
using core::Client;
using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;
using game::GameBoard;
using game::PlayerInfoItem;
using gameserver::GameServer;
using json::JObjectPtr;
using test::DeskPeer;

// The client logs in under this account; the peers use names of their own, so that each socket is
// a different player.
constexpr const char* kAccount = "desk-player";
// The balance the tests expect before any game; every later amount is worked out from it and the
// field's cost and reward.
constexpr int kStartCoins = 5000;
// Long enough that the robot stays away while two players meet; the one test that wants it
// advances the clock by this amount.
constexpr int kRobotWait = 600;
// Red mates in three with black's help: red's, black's, red's, black's,
// red's mating ply.
constexpr int kMateLine[] = {33956, 17203, 34180, 18232, 13701};
// Index 0 is also the entry of fieldCost and fieldReward that the coin checks read, so the three
// must change together.
const std::string kFieldJoin = R"({"mode":3,"index":0})";

class OnlineDeskLoopback : public testing::AssembledClient {
 protected:
  // The client is assembled first because that sets the port the server then listens on. The desks
  // are configured before the start, so the first join already meets these rules.
  void SetUp() override {
    AssembleAgainstFreePort(kAccount);
    // Server and test share this one clock, so a test can make a desk's deadline pass without
    // waiting for it.
    robot.clock = clock;
    robot.depth = 1;
    // A fixed seed and a shallow search keep the robot quick and repeatable.
    robot.seed = 3;
    robot.playerSide = 0;  // the first at a desk plays red
    robot.robotWaitSeconds = kRobotWait;
    server.Desks().Configure(robot);
    GameServer::Options o;
    o.port = port;
    o.newAccounts = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
  }
  void StopServer() override { server.Stop(); }

  // Replies cross a real socket, so a fixed number of frames would not be enough; the loop is
  // stepped until the condition holds, with wallSeconds as the bound in real time.
  bool StepUntil(const std::function<bool()>& done, double dt = 0.05, double wallSeconds = 20) {
    return test::StepUntil(ui.time(), done, dt, wallSeconds);
  }
  // Appended to failed waits: the client's log first, then the server's frames, with > for those
  // from the client and < for those to it, each cut to 200 bytes.
  std::string Trail() const {
    std::string out;
    for (auto& l : log.Lines()) out += l.text + "\n";
    for (auto& f : server.Frames())
      out += (f.fromClient ? "> " : "< ") + f.text.substr(0, 200) + "\n";
    return out;
  }
  // Returns a value, so it can use only EXPECT: gtest's ASSERT macros need a void function.
  int64_t ToMainBoard() {
    ui.scene().LoadScene(core::MenuScene::kSceneName);
    ui.Step();
    EXPECT_TRUE(StepUntil([&] { return TopScreen<lobby::MainBoard>() && LoggedIn(); })) << Trail();
    return Client::Ins()->Player->Me()->ID;
  }
  int Coins() const { return Client::Ins()->Player->Me()->Coin->Amount(); }
  // Null while no board is open, which the missed-ready test uses to see that the player was put
  // out.
  GameBoard* Board() const { return GameBoard::Ins(); }
  PlayerInfoItem* Top() const { return Board() ? Board()->playerInfoItemTop.get() : nullptr; }
  PlayerInfoItem* Bottom() const { return Board() ? Board()->playerInfoItemBottom.get() : nullptr; }
  // 0 means there is no plate or no player info on it. An opponent who left before the game reads
  // as -1, so the two cases can be told apart.
  int TopId() const { return Top() && Top()->PlayerInfo ? Top()->PlayerInfo->ID : 0; }
  static bool Shown(runtime::GameObject* o) { return o && o->activeInHierarchy(); }
  static bool TipShown(const std::string& text) {
    framework::CommonTip* tip = framework::CommonTip::Ins();
    return tip && tip->Content && tip->Content->text() == text;
  }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& call : host->Calls("reportEvent")) out.push_back(call.Arg(0));
    return out;
  }
  // The player waits at a new desk of the field; the peer sits opposite.
  int Meet(DeskPeer& peer) {
    // The client joins before the peer, so it is first at the desk and plays red, which the moves
    // and side checks rely on.
    ToMainBoard();
    GameBoard::JoinRobotDesk(OnlineGameMode::Normal10);
    EXPECT_TRUE(StepUntil([&] { return Board() && Board()->deskInfo; })) << Trail();
    // A failed EXPECT doesn't stop the function, so this guard keeps the lines below from using a
    // null board. The 0 returned makes the callers' ASSERT_NE end the test.
    if (!Board() || !Board()->deskInfo) return 0;
    EXPECT_FALSE(Board()->deskInfo->oppPlayer);
    EXPECT_TRUE(Shown(Board()->onlinePanel->oppMatchingNode.get()));
    JObjectPtr desk = peer.Ok("Desk.Join", kFieldJoin);
    // Both directions are checked: the peer's join reply must name the client as its opponent, and
    // then the client's top plate must show the peer.
    EXPECT_TRUE(desk &&
                desk->Item("oppPlayer")->Item("id")->OptLong(0) == Client::Ins()->Player->ID);
    EXPECT_TRUE(StepUntil([&] { return TopId() == peer.id; })) << Trail();
    EXPECT_FALSE(Shown(Board()->onlinePanel->oppMatchingNode.get()));
    return Board()->deskInfo->id;
  }
  // The panel's ready button, then its reply (which reports the event).
  void PressReady() {
    // The count of events, not their text, tells that the reply came, since the same event may be
    // reported more than once in a test.
    const size_t before = Events().size();
    Board()->onlinePanel->OnChangeReadyClick();
    // A fatal failure here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_TRUE(StepUntil([&] { return Events().size() > before; })) << Trail();
  }
  bool Playing() const {
    return Board() && CChess::Ins() && CChess::Ins()->State == GameState::Playing;
  }

  std::shared_ptr<runtime::TestClock> clock = std::make_shared<runtime::TestClock>();
  // Kept as a member because tests read the costs, rewards and countdown back from it instead of
  // repeating the numbers.
  gameserver::RobotOptions robot;
  GameServer server;
};

TEST_F(OnlineDeskLoopback, TwoPlayersMeetGetReadyPlayToMateAndSeeTheServersCoins) {
  DeskPeer peer(port, "desk-peer");
  ASSERT_NE(Meet(peer), 0);
  host->ClearRecords();
  // The odd number of presses leaves the player ready, so the peer's own ready below is enough to
  // start the game.
  for (bool ready : {true, false, true}) {
    ASSERT_NO_FATAL_FAILURE(PressReady());
    EXPECT_EQ(Bottom()->Ready(), ready);
    JObjectPtr push = peer.Push("Desk.OnPlayerChangeReady");
    ASSERT_TRUE(push);
    // The fallback is the opposite of the expected value, so a push without the field fails the
    // check.
    EXPECT_EQ(push->Item("ready")->OptBool(!ready), ready);
  }
  const std::vector<std::string> readiness = {"联机对战_准备", "联机对战_取消准备",
                                              "联机对战_准备"};
  EXPECT_EQ(Events(), readiness);
  // The peer readies: the game starts with red for the player.
  ASSERT_TRUE(peer.Ok("Desk.ChangeReady", R"({"ready":true})"));
  ASSERT_TRUE(StepUntil([&] { return Playing(); })) << Trail();
  JObjectPtr start = peer.Push("Desk.OnStart");
  ASSERT_TRUE(start);
  // The peer sat down second and gets side 1. The fallback of -1 is no side, so a missing field
  // can't pass.
  EXPECT_EQ(start->Item("side")->OptInt(-1), 1);
  EXPECT_EQ(CChess::GameInfo.MySide, 0);
  const int entry = robot.fieldCost[0];
  EXPECT_EQ(start->Item("coin")->OptInt(0), kStartCoins - entry);
  // The entry is taken at the start, not at the end, and the push and the client's own purse must
  // agree on it.
  EXPECT_EQ(Coins(), kStartCoins - entry);
  EXPECT_FALSE(Shown(&Board()->onlinePanel->gameObject()));

  // Even plies are red's and go through the client's board; odd plies are black's and go straight
  // from the peer's socket.
  for (size_t i = 0; i < std::size(kMateLine); i++) {
    const int mv = kMateLine[i];
    if (i % 2 == 0) {
      // Black's reply reaches the board over the socket, so red has to wait for its turn before
      // moving again.
      ASSERT_TRUE(StepUntil([&] { return CChess::Ins()->AcceptsLocalMove(); }, 0.05)) << Trail();
      // The low byte is the square moved from and the rest the square moved to: 33956 is 132 * 256
      // + 164, so 164 to 132. Red's next plies take the same piece from 132 to 133 and from 133 to
      // 53.
      CChess::Ins()->AddMove(mv & 255, mv >> 8, false);
      // Waiting for the push proves that the server has taken red's ply; without it the peer could
      // answer too early.
      ASSERT_TRUE(peer.Push("Game.OnAddMove"));
    } else {
      ASSERT_TRUE(peer.Ok("Game.AddMove", R"({"mv":)" + std::to_string(mv) + "}"));
    }
  }
  JObjectPtr finish = peer.Push("Game.OnFinish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->Item("result")->OptInt(0), static_cast<int>(GameResult::Mate));
  EXPECT_EQ(finish->Item("winner")->OptInt(-1), 0);
  ASSERT_TRUE(StepUntil([&] { return CChess::Ins()->State == GameState::End; }, 0.05)) << Trail();
  // The winner has paid the entry like the loser and then gets the reward on top.
  const int won = kStartCoins - entry + robot.fieldReward[0];
  // The outer index is the side, and the first number in each row is the new balance, not the
  // difference.
  EXPECT_EQ(finish->Item("coinChange")->Item(0)->Item(0)->OptInt(0), won);
  EXPECT_EQ(finish->Item("coinChange")->Item(1)->Item(0)->OptInt(0), kStartCoins - entry);
  EXPECT_TRUE(StepUntil([&] { return Coins() == won; })) << Coins();
  // A fresh login reads the balance from the server again, so the loss is checked there and not
  // just in the finish push.
  peer.LogIn();
  EXPECT_EQ(peer.login->Item("bag")->Item("10")->Item("amount")->OptInt(0), kStartCoins - entry);

  // A ready push after the end shows on the plate and tips the player.
  ASSERT_TRUE(peer.Ok("Desk.ChangeReady", R"({"ready":true})"));
  ASSERT_TRUE(StepUntil([&] { return Top()->Ready(); })) << Trail();
  EXPECT_TRUE(StepUntil(
      [&] { return TipShown(framework::LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY")); }));
}

TEST_F(OnlineDeskLoopback, AMissedReadyPutsThePlayerBackToTheLobby) {
  DeskPeer peer(port, "desk-peer");
  ASSERT_NE(Meet(peer), 0);
  ASSERT_TRUE(peer.Ok("Desk.ChangeReady", R"({"ready":true})"));
  // The countdown must be running before the clock moves; an earlier advance would be spent before
  // the deadline was set.
  ASSERT_TRUE(StepUntil([&] { return Top()->Ready() && Bottom()->ReadyCountdownRunning(); }))
      << Trail();
  host->ClearRecords();
  clock->Advance(robot.readyCountDownFrom);
  ASSERT_TRUE(StepUntil([&] { return !Board(); })) << Trail();
  EXPECT_TRUE(TopScreen<lobby::MainBoard>());
  // The records were cleared just before, so this also proves that no other event was reported on
  // the way out.
  EXPECT_EQ(Events(), std::vector<std::string>{"联机对战_准备超时"});
  ASSERT_TRUE(peer.Push("Desk.OnPlayerLeave"));
}

TEST_F(OnlineDeskLoopback, LeavesLinesChatAndWatchersReachTheBoard) {
  // Optional, so that the test can drop the socket with reset and come back on a new one under the
  // same account.
  std::optional<DeskPeer> line;
  line.emplace(port, "desk-peer");
  const int desk = Meet(*line);
  ASSERT_NE(desk, 0);
  // Preset chat: the sender's plate shows it.
  ASSERT_TRUE(line->Ok("Desk.SendChatPreset", R"({"id":3})"));
  ASSERT_TRUE(StepUntil([&] { return Shown(&Top()->chatMsgNode->gameObject()); })) << Trail();
  // The client's own plate must stay empty, or the message was given to the wrong side.
  EXPECT_FALSE(Shown(&Bottom()->chatMsgNode->gameObject()));
  // Watchers come with their card and go by id.
  DeskPeer watcher(port, "desk-watcher");
  ASSERT_TRUE(watcher.Ok("Desk.EnterWatch", R"({"deskid":)" + std::to_string(desk) + "}"));
  ASSERT_TRUE(StepUntil([&] { return Board()->deskInfo->watcherInfo.size() == 1; })) << Trail();
  EXPECT_EQ(Board()->deskInfo->watcherInfo[0].ID, watcher.id);
  // The number and the list of watchers are separate fields, so both are checked after the entry
  // and again after the leave.
  EXPECT_EQ(Board()->deskInfo->watcher, 1);
  ASSERT_TRUE(watcher.Ok("Desk.LeaveWatch"));
  ASSERT_TRUE(StepUntil([&] { return Board()->deskInfo->watcherInfo.empty(); })) << Trail();
  EXPECT_EQ(Board()->deskInfo->watcher, 0);
  // A dropped line marks the plate until the peer is back.
  line.reset();
  // The peer sent no Desk.Leave, so this is a lost line and not a departure: the seat is kept, and
  // the mark goes once the account is back.
  ASSERT_TRUE(StepUntil([&] { return Shown(Top()->offlineNode.get()); })) << Trail();
  line.emplace(port, "desk-peer");
  ASSERT_TRUE(StepUntil([&] { return !Shown(Top()->offlineNode.get()); })) << Trail();
  // A leave before the game empties the seat and matches again.
  ASSERT_TRUE(line->Ok("Desk.Leave"));
  // The peer leaves without joining again first, which shows that the new line still held the old
  // seat. The plate then falls back to the id -1.
  ASSERT_TRUE(StepUntil([&] { return TopId() == -1; })) << Trail();
  EXPECT_TRUE(Shown(Board()->onlinePanel->oppMatchingNode.get()));
}

TEST_F(OnlineDeskLoopback, ALeaveDuringPlayLosesAndKeepsThePlate) {
  DeskPeer peer(port, "desk-peer");
  ASSERT_NE(Meet(peer), 0);
  ASSERT_NO_FATAL_FAILURE(PressReady());
  ASSERT_TRUE(peer.Ok("Desk.ChangeReady", R"({"ready":true})"));
  ASSERT_TRUE(StepUntil([&] { return Playing(); })) << Trail();
  ASSERT_TRUE(peer.Ok("Desk.Leave"));
  ASSERT_TRUE(StepUntil([&] { return CChess::Ins()->State == GameState::End; }, 0.05)) << Trail();
  EXPECT_EQ(CChess::Ins()->Result, GameResult::Leave);
  EXPECT_EQ(CChess::Ins()->WinSide, 0);
  // Unlike a leave before the game, one during play keeps the opponent's id on the plate and only
  // marks it as left.
  EXPECT_EQ(TopId(), peer.id);
  EXPECT_TRUE(Top()->IsLeave);
}

TEST_F(OnlineDeskLoopback, ADeskChangeSetsTheBoardUpAtTheNewDesk) {
  DeskPeer peer(port, "desk-peer");
  const int first = Meet(peer);
  ASSERT_NE(first, 0);
  DeskPeer waiting(port, "desk-waiting");
  // The first desk is full, so this player opens another and waits there, which gives the change a
  // free seat to find.
  JObjectPtr other = waiting.Ok("Desk.Join", kFieldJoin);
  ASSERT_TRUE(other);
  host->ClearRecords();
  Board()->onlinePanel->OnChangeDeskClick();
  // The old desk's info may still be set for some frames, so the wait is for a different id and
  // not just for a desk.
  ASSERT_TRUE(StepUntil(
      [&] { return Board() && Board()->deskInfo && Board()->deskInfo->id != first; }, 0.05))
      << Trail();
  EXPECT_EQ(Board()->deskInfo->id, other->Item("id")->OptInt(-1));
  EXPECT_EQ(TopId(), waiting.id);
  EXPECT_EQ(
      server.Received("Desk.ChangeDesk").back().text.find(R"("index":0)") != std::string::npos,
      true);
  EXPECT_EQ(Events(), std::vector<std::string>{"联机对战_换桌"});
  // The player left behind must hear of the change as an ordinary leave.
  ASSERT_TRUE(peer.Push("Desk.OnPlayerLeave"));
}

TEST_F(OnlineDeskLoopback, AloneThePlayerGetsTheRobotAfterTheWait) {
  ToMainBoard();
  GameBoard::JoinRobotDesk(OnlineGameMode::Normal10);
  ASSERT_TRUE(StepUntil([&] { return Board() && Board()->deskInfo; })) << Trail();
  // Advanced only after the desk's info has arrived, since the robot's wait counts from the time
  // the player sits there.
  clock->Advance(kRobotWait);
  ASSERT_TRUE(StepUntil([&] { return Top() && Top()->Robot && Top()->Ready(); }, 0.05)) << Trail();
  ASSERT_NO_FATAL_FAILURE(PressReady());
  ASSERT_TRUE(StepUntil([&] { return Playing(); })) << Trail();
  // A game against the robot costs the same entry as one against a player.
  EXPECT_EQ(Coins(), kStartCoins - robot.fieldCost[0]);
}

}  // namespace
}  // namespace xq::assembly
