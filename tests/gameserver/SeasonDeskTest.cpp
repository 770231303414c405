// Season-match desks over real sockets: a join needs a ticket and the game's
// start spends it; the seats carry the season score, and the end push's score
// change (a win +30, a loss -12, a draw 0) is saved in the season score.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/WsTestClient.h"
#include "runtime/core/Clock.h"

namespace xq::gameserver {
namespace {

using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;
using json::JObjectPtr;
using test::WsTestClient;

// Plays season games from join to settlement and checks each stage twice, in what the clients
// receive and in the SeasonClock installed in the server. A Player logs in on construction; only
// then is its id known, so scores and tickets are set after that and before the join that reads
// them. Control then runs through the start push, a give-up or an agreed draw, and the finish
// push, after which the saved scores are compared. The fixture holds the server, season and test
// clock together; the last test does without it.
const std::string kSeasonJoin = R"({"mode":6,"index":0})";

struct Player {
  // ASSERT macros return from their function, which a constructor does not allow, so a failed
  // login is recorded with EXPECT and id stays 0.
  Player(const GameServer& server, const std::string& openid) : c(server.Port(), 5) {
    EXPECT_TRUE(c.Handshake());
    JObjectPtr r = c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" +
                                            openid + R"("},"lang":"zh"})");
    EXPECT_TRUE(r && r->Item("P")->IsObject()) << (r ? r->ToString() : "no reply");
    if (r && r->Item("P")->IsObject()) id = r->Item("P")->Item("id")->OptLong(0);
  }
  // The reply's result, null when refused; the refusal in error.
  JObjectPtr Call(const std::string& action, const std::string& param = "{}",
                  std::string* error = nullptr) {
    JObjectPtr r = c.Call(action, param);
    // Null with error untouched means that no reply came; a refusal fills error.
    if (!r) return nullptr;
    if (!r->Item("E")->IsNone()) {
      if (error) *error = r->Item("E")->OptString();
      return nullptr;
    }
    JObjectPtr p = r->Item("P")->GetObject();
    // A success whose result is not an object becomes an empty object, so callers can take null as
    // failure.
    return p ? p : json::JObject::New();
  }
  JObjectPtr Push(const std::string& action) {
    JObjectPtr f = c.AwaitPush(action);
    if (!f) return nullptr;
    JObjectPtr p = f->Item("P")->GetObject();
    return p ? p : json::JObject::New();
  }
  WsTestClient c;
  int64_t id = 0;
};

class SeasonDeskTest : public ::testing::Test {
 protected:
  SeasonDeskTest() {
    RobotOptions robot;
    // No test here advances this clock, so a slow machine does not run a player out of time.
    robot.clock = clock;
    robot.depth = 1;
    robot.seed = 5;
    // Puts the player at index 0 against the robot, which is why its loss reads [-12,30] with
    // winner 1.
    robot.playerSide = 0;
    server.Desks().Configure(robot);
    SeasonOptions so;
    so.season = 3;
    // The season is installed before Start, so it is there for the first join.
    season = InstallSeason(server, so);
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    EXPECT_TRUE(server.Start(o));
  }
  std::shared_ptr<runtime::TestClock> clock = std::make_shared<runtime::TestClock>();
  GameServer server;
  std::shared_ptr<SeasonClock> season;
};

TEST_F(SeasonDeskTest, TwoClientsPlayASeasonGameAndTheScoresAreSaved) {
  struct Case {
    const char* name;
    const char* leaver;  // who gives up; none: a draw offer accepted
    // The changes are in seat order, red first, whoever leaves.
    int redChange, blackChange;
  };
  const Case cases[] = {
      {"black gives up", "black", 30, -12},
      {"red gives up", "red", -12, 30},
      {"a draw", nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one server and season, so each needs its own accounts: the tags are "black",
    // "red g" and "a dra".
    const std::string tag = std::string(c.name).substr(0, 5);
    DeskSetup setup;
    setup.mode = OnlineGameMode::SeasonMatch;
    // The seats are reserved by openid, so these names must match the ones the two players log in
    // with below.
    setup.seats = {SeatSetup::ClientSeat("red-" + tag), SeatSetup::ClientSeat("black-" + tag)};
    ASSERT_NE(server.SetDesk(setup), 0);
    Player red(server, "red-" + tag);
    Player black(server, "black-" + tag);
    season->SetScore(red.id, 1500);
    season->SetScore(black.id, 980);
    season->SetTickets(red.id, 2);
    // Black gets just one ticket, so the start takes it to exactly 0 and the last ticket is shown
    // to be enough.
    season->SetTickets(black.id, 1);

    JObjectPtr desk = red.Call("Desk.Join", kSeasonJoin);
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->Item("myPlayer")->Item("sScore")->OptInt(-1), 1500);
    desk = black.Call("Desk.Join", kSeasonJoin);
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->Item("myPlayer")->Item("sScore")->OptInt(-1), 980);
    // Black joins second, so red's seat is already filled and its score visible.
    EXPECT_EQ(desk->Item("oppPlayer")->Item("sScore")->OptInt(-1), 1500);
    // Joining spends nothing; the start does.
    EXPECT_EQ(season->Tickets(red.id), 2);
    ASSERT_TRUE(red.Call("Desk.ChangeReady", R"({"ready":true})"));
    ASSERT_TRUE(black.Call("Desk.ChangeReady", R"({"ready":true})"));
    // Wait for the start on both sides before reading the tickets, since the start is what spends
    // them.
    ASSERT_TRUE(red.Push("Desk.OnStart"));
    ASSERT_TRUE(black.Push("Desk.OnStart"));
    EXPECT_EQ(season->Tickets(red.id), 1);
    EXPECT_EQ(season->Tickets(black.id), 0);

    if (c.leaver) {
      Player& leaver = std::string(c.leaver) == "red" ? red : black;
      ASSERT_TRUE(leaver.Call("Game.GiveUp"));
    } else {
      ASSERT_TRUE(red.Call("Game.RequestDraw"));
      // Black answers only after the offer has reached it; otherwise there might be nothing to
      // agree to.
      ASSERT_TRUE(black.Push("Game.OnRequestDraw"));
      ASSERT_TRUE(black.Call("Game.ConfirmDraw", R"({"agree":true})"));
    }
    // Both clients get the same array, not one turned to their own side. When black gives up, both
    // see [30,-12], and the scores become 1530 and 968.
    for (Player* p : {&red, &black}) {
      JObjectPtr finish = p->Push("Game.OnFinish");
      ASSERT_TRUE(finish);
      EXPECT_EQ(finish->Item("scoreChange")->ToString(),
                "[" + std::to_string(c.redChange) + "," + std::to_string(c.blackChange) + "]");
    }
    EXPECT_EQ(season->Score(red.id), 1500 + c.redChange);
    EXPECT_EQ(season->Score(black.id), 980 + c.blackChange);
    // The finished desk can still be resumed until the player leaves, and its seat shows the new
    // score.
    JObjectPtr after = red.Call("Desk.Resume");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Item("myPlayer")->Item("sScore")->OptInt(-1), 1500 + c.redChange);
    // The settlement's score is the saved one.
    JObjectPtr clear = black.Call("Season.Clear");
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->Item("cur")->OptInt(-1), 980 + c.blackChange);
    EXPECT_EQ(clear->Item("ticket")->OptInt(-1), 0);
    red.Call("Desk.Leave");
    black.Call("Desk.Leave");
  }
}

TEST_F(SeasonDeskTest, AGameAgainstTheRobotSpendsATicketAndCountsTheLoss) {
  Player me(server, "robot-game");
  season->SetScore(me.id, 1200);
  season->SetTickets(me.id, 3);
  JObjectPtr desk = me.Call("Desk.Join", kSeasonJoin);
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("mode")->OptInt(0), static_cast<int>(OnlineGameMode::SeasonMatch));
  EXPECT_TRUE(desk->Item("oppPlayer")->Item("robot")->OptBool(false));
  EXPECT_EQ(desk->Item("myPlayer")->Item("sScore")->OptInt(-1), 1200);
  // The robot's seat shows the player's own season score.
  EXPECT_EQ(desk->Item("oppPlayer")->Item("sScore")->OptInt(-1), 1200);
  // No ready call is needed here: against the robot the join alone leads to the start.
  ASSERT_TRUE(me.Push("Desk.OnStart"));
  EXPECT_EQ(season->Tickets(me.id), 2);
  ASSERT_TRUE(me.Call("Game.GiveUp"));
  JObjectPtr finish = me.Push("Game.OnFinish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->Item("winner")->OptInt(-1), 1);
  EXPECT_EQ(finish->Item("scoreChange")->ToString(), "[-12,30]");
  EXPECT_EQ(season->Score(me.id), 1188);
}

TEST_F(SeasonDeskTest, AJoinWithoutATicketIsRefused) {
  Player me(server, "no-ticket");
  season->SetTickets(me.id, 0);
  std::string error;
  EXPECT_FALSE(me.Call("Desk.Join", kSeasonJoin, &error));
  EXPECT_EQ(error, "门票不足");
  // Zero means no desk, so the refused join has not left the player seated.
  EXPECT_EQ(server.Desks().DeskOfPlayer(me.id), 0);
  // Other modes need none.
  EXPECT_TRUE(me.Call("Desk.Join", R"({"mode":3,"index":0})"));
}

// Stands outside the fixture, whose constructor would install a season.
TEST(SeasonDeskWithoutSeason, ASeasonJoinIsRefusedWhileNoSeasonRuns) {
  GameServer server;
  GameServer::Options o;
  o.port = 0;
  o.record = false;
  ASSERT_TRUE(server.Start(o));
  Player me(server, "no-season");
  std::string error;
  EXPECT_FALSE(me.Call("Desk.Join", kSeasonJoin, &error));
  EXPECT_EQ(error, "排位赛未开放");
}

}  // namespace
}  // namespace xq::gameserver
