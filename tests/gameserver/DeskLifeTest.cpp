// A desk's life between two players over real sockets: they meet at a coin
// field, get ready, pay their entries when the game starts and see the
// winner paid when it ends; a player still unready long after the other is
// put out; a lone player gets the robot after the wait; desks change; the
// seats hear of watchers. The server's clock is the test's.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "runtime/core/Clock.h"
#include "support/DeskPeer.h"

namespace xq::gameserver {
namespace {

using engine::GameResult;
using json::JObjectPtr;
using Peer = xq::test::DeskPeer;

constexpr int kStartCoins = 5000;
constexpr int kRobotWait = 30;

std::string FieldJoin(int field, int mode = 3) {
  return R"({"mode":)" + std::to_string(mode) + R"(,"index":)" + std::to_string(field) + "}";
}

int CoinsAtLogin(Peer& p) {
  p.LogIn();
  return p.login->Item("bag")->Item("10")->Item("amount")->OptInt(-1);
}

class DeskLifeTest : public ::testing::Test {
 protected:
  DeskLifeTest() {
    robot.clock = clock;
    robot.depth = 1;
    robot.seed = 5;
    robot.playerSide = 0;
    robot.robotWaitSeconds = kRobotWait;
    server.Desks().Configure(robot);
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    EXPECT_TRUE(server.Start(o));
  }
  // Two players at one desk of the field: the first waits, the second sits
  // opposite.
  void Meet(Peer& red, Peer& black, int field) {
    JObjectPtr waiting = red.Ok("Desk.Join", FieldJoin(field));
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->Item("oppPlayer")->IsNone());
    JObjectPtr desk = black.Ok("Desk.Join", FieldJoin(field));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->Item("id")->OptInt(0), waiting->Item("id")->OptInt(-1));
    EXPECT_EQ(desk->Item("oppPlayer")->Item("id")->OptLong(0), red.id);
    JObjectPtr join = red.Push("Desk.OnPlayerJoin");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->Item("player")->Item("id")->OptLong(0), black.id);
  }

  std::shared_ptr<runtime::TestClock> clock = std::make_shared<runtime::TestClock>();
  RobotOptions robot;
  GameServer server;
};

// Entries are taken at the start and the winner takes the field's reward;
// a draw gives each entry back. The rows of the end push are the totals the
// server keeps.
TEST_F(DeskLifeTest, EntriesAreTakenAtTheStartAndTheWinnerIsPaid) {
  struct Case {
    const char* name;
    int field;
    bool draw;
    int redTotal, blackTotal, redGain, blackGain;
  };
  const int cost = robot.fieldCost[1], reward = robot.fieldReward[1];
  const Case cases[] = {
      {"black gives up", 1, false, kStartCoins - cost + reward, kStartCoins - cost, reward - cost,
       -cost},
      {"agreed draw", 0, true, kStartCoins, kStartCoins, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Peer red(server.Port(), std::string("red-") + k.name);
    Peer black(server.Port(), std::string("black-") + k.name);
    ASSERT_NO_FATAL_FAILURE(Meet(red, black, k.field));
    ASSERT_TRUE(red.Ok("Desk.ChangeReady", R"({"ready":true})"));
    ASSERT_TRUE(black.Ok("Desk.ChangeReady", R"({"ready":true})"));
    const int entry = robot.fieldCost[k.field];
    for (Peer* p : {&red, &black}) {
      JObjectPtr start = p->Push("Desk.OnStart");
      ASSERT_TRUE(start);
      EXPECT_EQ(start->Item("coin")->OptInt(0), kStartCoins - entry);
    }
    if (k.draw) {
      ASSERT_TRUE(red.Ok("Game.RequestDraw"));
      ASSERT_TRUE(black.Push("Game.OnRequestDraw"));
      ASSERT_TRUE(black.Ok("Game.ConfirmDraw", R"({"agree":true})"));
    } else {
      ASSERT_TRUE(black.Ok("Game.GiveUp"));
    }
    for (Peer* p : {&red, &black}) {
      JObjectPtr finish = p->Push("Game.OnFinish");
      ASSERT_TRUE(finish);
      EXPECT_EQ(finish->Item("result")->OptInt(0),
                static_cast<int>(k.draw ? GameResult::Draw : GameResult::GiveUp));
      JObjectPtr rows = finish;
      EXPECT_EQ(rows->Item("coinChange")->Item(0)->ToString(),
                "[" + std::to_string(k.redTotal) + "," + std::to_string(entry) + "," +
                    std::to_string(k.redGain) + "]");
      EXPECT_EQ(rows->Item("coinChange")->Item(1)->ToString(),
                "[" + std::to_string(k.blackTotal) + "," + std::to_string(entry) + "," +
                    std::to_string(k.blackGain) + "]");
      EXPECT_EQ(rows->Item("scoreChange")->Count(), 2);
    }
    EXPECT_EQ(CoinsAtLogin(red), k.redTotal);
    EXPECT_EQ(CoinsAtLogin(black), k.blackTotal);
  }
}

// Readiness goes to the other seat; once one is ready, the other has the
// countdown's seconds, then is put out and the ready player sits alone.
TEST_F(DeskLifeTest, APlayerStillUnreadyAfterTheCountdownIsPutOut) {
  Peer red(server.Port(), "red");
  Peer black(server.Port(), "black");
  ASSERT_NO_FATAL_FAILURE(Meet(red, black, 0));
  for (bool ready : {true, false, true}) {
    ASSERT_TRUE(
        red.Ok("Desk.ChangeReady", std::string(R"({"ready":)") + (ready ? "true" : "false") + "}"));
    JObjectPtr push = black.Push("Desk.OnPlayerChangeReady");
    ASSERT_TRUE(push);
    EXPECT_EQ(push->Item("ready")->OptBool(!ready), ready);
  }
  clock->Advance(robot.readyCountDownFrom - 1);
  ASSERT_TRUE(black.Ok("Desk.Resume")) << "still seated a second before the end";
  clock->Advance(1);
  ASSERT_TRUE(black.Push("Desk.OnKickout"));
  ASSERT_TRUE(red.Push("Desk.OnPlayerLeave"));
  EXPECT_EQ(server.Desks().DeskOfPlayer(black.id), 0);
  EXPECT_NE(server.Desks().DeskOfPlayer(red.id), 0);
}

// Alone at a field, the player gets the robot after the wait, ready at
// once; the game starts with the player's readiness, both seats paying
// nothing for the robot.
TEST_F(DeskLifeTest, TheRobotTakesTheSeatOfALongWait) {
  Peer me(server.Port(), "alone");
  JObjectPtr desk = me.Ok("Desk.Join", FieldJoin(0));
  ASSERT_TRUE(desk);
  EXPECT_TRUE(desk->Item("oppPlayer")->IsNone());
  clock->Advance(kRobotWait);
  JObjectPtr join = me.Push("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_TRUE(join->Item("player")->Item("robot")->OptBool(false));
  EXPECT_TRUE(join->Item("player")->Item("ready")->OptBool(false));
  ASSERT_TRUE(me.Ok("Desk.ChangeReady", R"({"ready":true})"));
  JObjectPtr start = me.Push("Desk.OnStart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Item("side")->OptInt(-1), desk->Item("myPlayer")->Item("side")->OptInt(-2));
  EXPECT_EQ(start->Item("coin")->OptInt(0), kStartCoins - robot.fieldCost[0]);
}

// A desk change frees the seat (the other player hears the leave) and
// seats the player opposite someone waiting at the field asked for; a
// running game cannot be left that way.
TEST_F(DeskLifeTest, ADeskChangeGoesToAnotherDeskOfTheField) {
  Peer red(server.Port(), "red");
  Peer black(server.Port(), "black");
  ASSERT_NO_FATAL_FAILURE(Meet(red, black, 0));
  Peer waiting(server.Port(), "waiting");
  JObjectPtr other = waiting.Ok("Desk.Join", FieldJoin(2));
  ASSERT_TRUE(other);
  JObjectPtr moved = black.Ok("Desk.ChangeDesk", R"({"index":2})");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Item("id")->OptInt(0), other->Item("id")->OptInt(-1));
  EXPECT_EQ(moved->Item("oppPlayer")->Item("id")->OptLong(0), waiting.id);
  ASSERT_TRUE(red.Push("Desk.OnPlayerLeave"));
  ASSERT_TRUE(waiting.Push("Desk.OnPlayerJoin"));
  ASSERT_TRUE(waiting.Ok("Desk.ChangeDeskCoin", R"({"index":1})"));
  EXPECT_EQ(waiting.Refused("Desk.ChangeDeskCoin", R"({"index":9})"), "参数无效");

  ASSERT_TRUE(black.Ok("Desk.ChangeReady", R"({"ready":true})"));
  ASSERT_TRUE(waiting.Ok("Desk.ChangeReady", R"({"ready":true})"));
  ASSERT_TRUE(black.Push("Desk.OnStart"));
  EXPECT_EQ(black.Refused("Desk.ChangeDesk", R"({"index":0})"), "对局中不能换桌");
}

// Watchers coming and going reach both seats with the count, a comer's
// card and a leaver's id.
TEST_F(DeskLifeTest, TheSeatsHearOfWatchers) {
  Peer red(server.Port(), "red");
  Peer black(server.Port(), "black");
  ASSERT_NO_FATAL_FAILURE(Meet(red, black, 0));
  const int desk = server.Desks().DeskOfPlayer(red.id);
  Peer watcher(server.Port(), "watcher");
  JObjectPtr watched = watcher.Ok("Desk.EnterWatch", R"({"deskid":)" + std::to_string(desk) + "}");
  ASSERT_TRUE(watched);
  EXPECT_EQ(watched->Item("watcher")->OptInt(0), 1);
  for (Peer* p : {&red, &black}) {
    JObjectPtr enter = p->Push("Desk.OnWatcherEnter");
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->Item("count")->OptInt(0), 1);
    EXPECT_EQ(enter->Item("watcher")->Item(0)->Item("id")->OptLong(0), watcher.id);
  }
  ASSERT_TRUE(watcher.Ok("Desk.LeaveWatch"));
  for (Peer* p : {&red, &black}) {
    JObjectPtr leave = p->Push("Desk.OnWatcherLeave");
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->Item("count")->OptInt(-1), 0);
    EXPECT_EQ(leave->Item("watcher")->ToString(), "[" + std::to_string(watcher.id) + "]");
  }
}

// The server's fields are the client's: the costs, rewards and countdown
// equal the shipped config tables.
TEST(DeskFields, EqualTheShippedConfig) {
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/Data.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JObjectPtr data = json::JObject::OptParse(text, nullptr);
  ASSERT_TRUE(data);
  json::JArrayPtr rows = data->Item("MiscConfig")->Item("Values")->GetArray();
  ASSERT_TRUE(rows);
  auto value = [&](const std::string& key) {
    for (int i = 0; i < rows->Count(); i++)
      if (rows->Item(i)->Item(0)->OptString() == key) return rows->Item(i)->Item(1)->OptString();
    return std::string();
  };
  auto list = [](const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
  };
  const RobotOptions shipped;
  EXPECT_EQ(value("ModeEnterCost"), list(shipped.fieldCost));
  EXPECT_EQ(value("ModeEnterReward"), list(shipped.fieldReward));
  EXPECT_EQ(value("RankModeCost"), std::to_string(shipped.rankCost));
  EXPECT_EQ(value("ReadyCountDownFrom"), std::to_string(shipped.readyCountDownFrom));
}

}  // namespace
}  // namespace xq::gameserver
