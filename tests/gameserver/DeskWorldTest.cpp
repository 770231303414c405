// The server's desks over real sockets: a desk set up in any state answers the
// join and the resume of its client seats, each seeing its own seat as
// "myPlayer"; two clients at one desk hear each other's joins, readiness,
// moves, chat, leaves and dropped lines; scripted seats are driven by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/WsTestClient.h"
#include "runtime/core/Clock.h"
#include "support/DeskPeer.h"

namespace xq::gameserver {
namespace {

using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;
using json::JObjectPtr;
using test::WsTestClient;

// Red's cannon to the centre file, black's horse answering, red's horse out.
constexpr int kCannonToCentre = 170 + 256 * 167;
// A move packs its from-square in the low byte and its to-square in the high byte, a square being
// 16 * row + column. 52 is row 3, column 4 and 85 is row 5, column 5: two rows and one column, a
// horse's step.
constexpr int kBlackHorse = 52 + 256 * 85;
constexpr int kRedHorse = 202 + 256 * 169;

// One player on a socket of their own, logged in with an open id.
struct Client : xq::test::DeskPeer {
  // The open id is what ties a connection to a prepared seat: it has to equal the name given to
  // SeatSetup::ClientSeat for the player to be found at that desk.
  Client(const GameServer& server, const std::string& openid) : DeskPeer(server.Port(), openid) {}
};

class DeskWorldTest : public ::testing::Test {
 protected:
  // The desks are configured before the server starts, so they run on the test's clock from the
  // first request. Port 0 lets the system choose a free port, which the clients then read from
  // server.Port().
  DeskWorldTest() {
    // No robot wait is set here, so a player who joins with nobody waiting finds the robot in the
    // reply itself, without the clock being advanced.
    RobotOptions robot;
    robot.clock = clock;
    robot.depth = 1;
    robot.seed = 5;
    server.Desks().Configure(robot);
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    EXPECT_TRUE(server.Start(o));
  }
  // The server shares this clock through RobotOptions. Time passes for the desks when a test calls
  // Advance, which is why step times can be compared exactly.
  std::shared_ptr<runtime::TestClock> clock = std::make_shared<runtime::TestClock>();
  GameServer server;
};

std::string Join(OnlineGameMode mode = OnlineGameMode::Normal10) {
  return R"({"mode":)" + std::to_string(static_cast<int>(mode)) + R"(,"index":0})";
}

// A desk in each state answers both the join and the resume with the
// client's own seat as "myPlayer" and the opponent as the setup left it.
TEST_F(DeskWorldTest, ADeskSetUpInAnyStateAnswersJoinAndResume) {
  // moves and the times are what the reply must show, seen from the client's seat. The step values
  // are milliseconds, matching DeskSetup::stepUsedMs.
  struct Case {
    const char* name;
    DeskSetup setup;
    bool opponent;  // seated
    bool oppReady, oppOnline;
    std::vector<int> moves;
    int64_t myTimeUsed, myStepUsed, oppTimeUsed;
  };
  // The client sits at seat 0 of a desk whose game has not started; just the opposite seat varies
  // between these cases.
  auto waiting = [](SeatSetup opp) {
    DeskSetup d;
    d.seats[0] = SeatSetup::ClientSeat("me");
    d.seats[1] = opp;
    return d;
  };
  // One ply has been played, so seat 1 is to move. The client sits there, and the 4500 ms of the
  // running step must show on "myPlayer" while the opponent's step stays 0.
  DeskSetup playing;
  playing.state = GameState::Playing;
  playing.seats[1] = SeatSetup::ClientSeat("me", true);
  playing.seats[1].timeUsed = 40;
  playing.seats[0] = SeatSetup::ScriptedSeat("Red", true);
  playing.seats[0].timeUsed = 25;
  playing.moves = {kCannonToCentre};
  playing.stepUsedMs = 4500;  // black to move: mine
  // A winner and a result go with the End state; the same winner on a desk that has not ended is
  // refused in the next test.
  DeskSetup ended;
  ended.state = GameState::End;
  ended.seats[0] = SeatSetup::ClientSeat("me");
  ended.seats[1] = SeatSetup::ScriptedSeat("Black");
  ended.moves = {kCannonToCentre, kBlackHorse};
  ended.result = GameResult::GiveUp;
  ended.winner = 0;
  Case cases[] = {
      {"opponent ready",
       waiting(SeatSetup::ScriptedSeat("Opp", true)),
       true,
       true,
       true,
       {},
       0,
       0,
       0},
      {"opponent unready", waiting(SeatSetup::ScriptedSeat("Opp")), true, false, true, {}, 0, 0, 0},
      {"opponent offline",
       waiting(SeatSetup::ScriptedSeat("Opp", true, false)),
       true,
       true,
       false,
       {},
       0,
       0,
       0},
      {"opponent absent", waiting(SeatSetup{}), false, false, false, {}, 0, 0, 0},
      {"playing", playing, true, true, true, {kCannonToCentre}, 40, 4500, 25},
      {"ended", ended, true, false, true, {kCannonToCentre, kBlackHorse}, 0, 0, 0},
  };
  // The desk is set up afresh for each pairing of action and case, since the previous round ended
  // with the player leaving.
  for (const char* action : {"Desk.Join", "Desk.Resume"}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(action) + ": " + k.name);
      const int id = server.SetDesk(k.setup);
      ASSERT_GT(id, 0);
      Client me(server, "me");
      // The join names a mode, but the player already has a seat, so the reply must be that desk
      // and not a new one; the id check below tells them apart.
      JObjectPtr desk = me.Ok(action, Join());
      ASSERT_TRUE(desk);
      EXPECT_EQ(desk->Item("id")->OptInt(0), id);
      EXPECT_EQ(desk->Item("state")->OptInt(0), static_cast<int>(k.setup.state));
      // The seat's index is its side: 0 is red, who moves first, and 1 is black.
      int mySide = k.setup.seats[0].role == SeatRole::Client ? 0 : 1;
      JObjectPtr my = desk->Item("myPlayer")->GetObject();
      ASSERT_TRUE(my);
      EXPECT_EQ(my->Item("id")->OptLong(0), me.id);
      EXPECT_EQ(my->Item("side")->OptInt(-1), mySide);
      EXPECT_TRUE(my->Item("online")->OptBool(false));
      EXPECT_EQ(my->Item("avatar")->OptInt(0), 1);
      EXPECT_EQ(my->Item("ring")->OptInt(0), 401);
      EXPECT_EQ(my->Item("timeUsed")->OptLong(-1), k.myTimeUsed);
      EXPECT_EQ(my->Item("stepUsed")->OptLong(-1), k.myStepUsed);
      JObjectPtr opp = desk->Item("oppPlayer")->GetObject();
      // An empty seat gives no object, so the pointer's being null has to agree with the case
      // before the opponent's fields are read.
      ASSERT_EQ(opp != nullptr, k.opponent);
      if (opp) {
        EXPECT_EQ(opp->Item("side")->OptInt(-1), 1 - mySide);
        // The fallback is the opposite of the expected value, so a missing field fails the test.
        // With oppReady true the fallback is false, and only a real true in the reply passes.
        EXPECT_EQ(opp->Item("ready")->OptBool(!k.oppReady), k.oppReady);
        EXPECT_EQ(opp->Item("online")->OptBool(!k.oppOnline), k.oppOnline);
        EXPECT_FALSE(opp->Item("robot")->OptBool(true));
        EXPECT_EQ(opp->Item("timeUsed")->OptLong(-1), k.oppTimeUsed);
        EXPECT_EQ(opp->Item("stepUsed")->OptLong(-1), 0);
      }
      std::vector<int> moves;
      for (const auto& m : *desk->Item("moveList")->GetArray()) moves.push_back(m->OptInt(0));
      EXPECT_EQ(moves, k.moves);
      // The fallback is -2 because -1 is itself a value of this field, the one a desk without a
      // winner carries.
      EXPECT_EQ(desk->Item("winner")->OptInt(-2), k.setup.winner);
      EXPECT_EQ(desk->Item("result")->OptInt(-1), static_cast<int>(k.setup.result));
      // A playing desk is named by the login, so that a client resumes it.
      me.LogIn();
      EXPECT_EQ(me.login->Item("desk")->IsObject(), k.setup.state == GameState::Playing);
      // The next round seats the same open id at another desk, so the player gives up this seat
      // first.
      me.Ok("Desk.Leave");
    }
  }
}

// The setup is refused when it cannot be a desk.
TEST_F(DeskWorldTest, SetupsThatAreNoDeskAreRefused) {
  // Each setup should break one rule and be sound otherwise, so that the refusal can be put down
  // to the rule the case names.
  struct Case {
    const char* name;
    DeskSetup setup;
  } cases[4];
  cases[0].name = "a move that is not legal";
  cases[0].setup.state = GameState::Playing;
  cases[0].setup.seats = {SeatSetup::ClientSeat("a"), SeatSetup::ScriptedSeat("b")};
  // Red moves first, so black's horse cannot be the opening ply even though the same move is
  // accepted as the second one.
  cases[0].setup.moves = {kBlackHorse};
  cases[1].name = "a client seat naming nobody";
  // The role is set by hand because SeatSetup::ClientSeat would supply the open id that this case
  // leaves out.
  cases[1].setup.seats[0].role = SeatRole::Client;
  cases[2].name = "a winner before the end";
  cases[2].setup.seats = {SeatSetup::ClientSeat("a"), SeatSetup::ScriptedSeat("b")};
  // The state is left at its default rather than End, which is what makes the winner wrong.
  cases[2].setup.winner = 1;
  cases[3].name = "a stall game, whose desks are the stalls'";
  cases[3].setup.mode = OnlineGameMode::StallGame;
  cases[3].setup.seats = {SeatSetup::ClientSeat("a"), SeatSetup::ScriptedSeat("b")};
  // SetDesk answers 0 for a setup it refuses; a desk that was made has an id above 0.
  for (const Case& k : cases) EXPECT_EQ(server.SetDesk(k.setup), 0) << k.name;
}

// Two clients at one desk: each join, readiness, move, chat line and leave
// reaches the other seat; each sees its own seat as "myPlayer".
TEST_F(DeskWorldTest, TwoClientsAtOneDeskHearEachOther) {
  DeskSetup setup;
  setup.seats = {SeatSetup::ClientSeat("red"), SeatSetup::ClientSeat("black")};
  const int id = server.SetDesk(setup);
  Client red(server, "red");
  Client black(server, "black");
  // Red joins first so as to be on the line when black arrives; the push read below is caused by
  // black's join.
  ASSERT_TRUE(red.Ok("Desk.Join", Join()));
  JObjectPtr desk = black.Ok("Desk.Join", Join());
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("myPlayer")->Item("id")->OptLong(0), black.id);
  EXPECT_EQ(desk->Item("oppPlayer")->Item("id")->OptLong(0), red.id);
  JObjectPtr join = red.Push("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Item("player")->Item("id")->OptLong(0), black.id);
  EXPECT_EQ(join->Item("player")->Item("side")->OptInt(-1), 1);

  ASSERT_TRUE(red.Ok("Desk.ChangeReady", R"({"ready":true})"));
  JObjectPtr ready = black.Push("Desk.OnPlayerChangeReady");
  ASSERT_TRUE(ready);
  EXPECT_TRUE(ready->Item("ready")->OptBool(false));
  // The second readiness starts the game without a further request, and both seats get the start
  // with their own side in it.
  ASSERT_TRUE(black.Ok("Desk.ChangeReady", R"({"ready":true})"));
  for (Client* c : {&red, &black}) {
    JObjectPtr start = c->Push("Desk.OnStart");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Item("side")->OptInt(-1), c == &red ? 0 : 1);
    EXPECT_GT(start->Item("recordID")->OptInt(0), 0);
  }

  // These three seconds belong to red's step. They must not turn up in black's step time, which is
  // checked after the move.
  clock->Advance(3);
  JObjectPtr moved = red.Ok("Game.AddMove", R"({"mv":)" + std::to_string(kCannonToCentre) + "}");
  ASSERT_TRUE(moved);
  JObjectPtr mv = black.Push("Game.OnAddMove");
  ASSERT_TRUE(mv);
  EXPECT_EQ(mv->Item("mv")->OptInt(0), kCannonToCentre);
  // It is black's turn, so this attempt gets past the turn check and is refused as a move: the
  // piece is red's.
  EXPECT_EQ(black.c.Call("Game.AddMove", R"({"mv":)" + std::to_string(kRedHorse) + "}")
                ->Item("E")
                ->OptString(),
            "走法无效");
  // Here the move itself would be legal for the side to move, but red is not that side, so the
  // refusal is about the turn and not the move.
  EXPECT_EQ(red.c.Call("Game.AddMove", R"({"mv":)" + std::to_string(kBlackHorse) + "}")
                ->Item("E")
                ->OptString(),
            "不是你的回合");
  clock->Advance(2);
  JObjectPtr resumed = black.Ok("Desk.Resume");
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->Item("myPlayer")->Item("side")->OptInt(-1), 1);
  // The step restarts with red's move: black has used the 2 s since then, 2000 ms, and not the 5 s
  // since the start.
  EXPECT_EQ(resumed->Item("myPlayer")->Item("stepUsed")->OptLong(0), 2000);
  EXPECT_EQ(resumed->Item("moveList")->ToString(), "[" + std::to_string(kCannonToCentre) + "]");

  ASSERT_TRUE(black.Ok("Desk.SendChatPreset", R"({"id":4})"));
  // The speaker hears the line too, so a client tells its own lines from the opponent's by the
  // uid.
  for (Client* c : {&red, &black}) {
    JObjectPtr chat = c->Push("Desk.OnChatMsgPreset");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->Item("id")->OptInt(-1), 4);
    EXPECT_EQ(chat->Item("uid")->OptLong(0), black.id);
  }

  // Leaving a running game loses it.
  ASSERT_TRUE(black.Ok("Desk.Leave"));
  // The one who stays gets two pushes, the end of the game with seat 0 as winner and then the
  // empty seat.
  JObjectPtr finish = red.Push("Game.OnFinish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->Item("result")->OptInt(0), static_cast<int>(GameResult::Leave));
  EXPECT_EQ(finish->Item("winner")->OptInt(-1), 0);
  ASSERT_TRUE(red.Push("Desk.OnPlayerLeave"));
  // Red keeps the desk, under the same id, with nobody opposite. Black is at no desk, which
  // DeskOfPlayer reports as 0.
  JObjectPtr after = red.Ok("Desk.Resume");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Item("id")->OptInt(0), id);
  EXPECT_TRUE(after->Item("oppPlayer")->IsNone());
  EXPECT_EQ(server.Desks().DeskOfPlayer(black.id), 0);
}

// Between two clients the offers go to the other player, who answers them;
// a running step past its limit loses the game on time.
TEST_F(DeskWorldTest, OffersBetweenClientsAreAnsweredAndTheClockIsRefereed) {
  // Two plies are on the board, so red is to move when the offers begin; the undo and the timeout
  // below both depend on that.
  DeskSetup setup;
  setup.state = GameState::Playing;
  setup.seats = {SeatSetup::ClientSeat("red", true), SeatSetup::ClientSeat("black", true)};
  setup.moves = {kCannonToCentre, kBlackHorse};
  server.SetDesk(setup);
  Client red(server, "red");
  Client black(server, "black");
  ASSERT_TRUE(red.Ok("Desk.Resume"));
  ASSERT_TRUE(black.Ok("Desk.Resume"));

  ASSERT_TRUE(red.Ok("Game.RequestDraw"));
  ASSERT_TRUE(black.Push("Game.OnRequestDraw"));
  // A refusal is told to the one who offered, while the game goes on and can still take the undo
  // offer that follows.
  ASSERT_TRUE(black.Ok("Game.ConfirmDraw", R"({"agree":false})"));
  ASSERT_TRUE(red.Push("Game.OnRejectDraw"));
  // An answer to no offer changes nothing.
  ASSERT_TRUE(red.Ok("Game.ConfirmUndo", R"({"agree":true})"));

  // Red to move takes back red's last ply and black's answer.
  ASSERT_TRUE(red.Ok("Game.RequestUndo"));
  ASSERT_TRUE(black.Push("Game.OnRequestUndo"));
  ASSERT_TRUE(black.Ok("Game.ConfirmUndo", R"({"agree":true})"));
  for (Client* c : {&red, &black}) {
    JObjectPtr undo = c->Push("Game.OnUndo");
    ASSERT_TRUE(undo);
    // The side in the push is the one that asked for the undo, not the one that agreed, and both
    // seats get the same value.
    EXPECT_EQ(undo->Item("side")->OptInt(-1), 0);
  }
  JObjectPtr desk = black.Ok("Desk.Resume");
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("moveList")->ToString(), "[]");

  // Normal10 allows a step of 60 s.
  clock->Advance(61);
  // After the undo red is to move again, so the 61 seconds run on red's step and black, side 1,
  // wins.
  for (Client* c : {&red, &black}) {
    JObjectPtr finish = c->Push("Game.OnFinish");
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->Item("result")->OptInt(0), static_cast<int>(GameResult::Timeout));
    EXPECT_EQ(finish->Item("winner")->OptInt(-1), 1);
  }
  // This move would be legal on the emptied move list, so the refusal can come only from the game
  // being over.
  EXPECT_EQ(red.c.Call("Game.AddMove", R"({"mv":)" + std::to_string(kCannonToCentre) + "}")
                ->Item("E")
                ->OptString(),
            "对局未开始");
}

// A seat whose line drops is offline for the other seat until its player
// logs in again.
TEST_F(DeskWorldTest, ADroppedLineIsOfflineUntilItsPlayerIsBack) {
  // Both seats belong to clients but the game is not started, so a dropped line costs the seat its
  // online mark and not a game.
  DeskSetup setup;
  setup.seats = {SeatSetup::ClientSeat("stay"), SeatSetup::ClientSeat("drop")};
  server.SetDesk(setup);
  Client stay(server, "stay");
  ASSERT_TRUE(stay.Ok("Desk.Join", Join()));
  {
    // The inner scope is the line's lifetime: when it closes, the client is destroyed and its
    // socket goes with it, with no Desk.Leave sent.
    Client drop(server, "drop");
    ASSERT_TRUE(drop.Ok("Desk.Join", Join()));
    ASSERT_TRUE(stay.Push("Desk.OnPlayerJoin"));
  }
  ASSERT_TRUE(stay.Push("Desk.OnPlayerDisconnect"));
  JObjectPtr desk = stay.Ok("Desk.Resume");
  ASSERT_TRUE(desk);
  // The seat is still taken after the drop. The fallback true makes a missing field fail.
  EXPECT_FALSE(desk->Item("oppPlayer")->Item("online")->OptBool(true));
  // Logging in is enough to bring the seat back online; the push is expected before this client
  // has asked for its desk.
  Client back(server, "drop");
  ASSERT_TRUE(stay.Push("Desk.OnPlayerConnect"));
  desk = stay.Ok("Desk.Resume");
  ASSERT_TRUE(desk);
  EXPECT_TRUE(desk->Item("oppPlayer")->Item("online")->OptBool(false));
  JObjectPtr mine = back.Ok("Desk.Resume");
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->Item("myPlayer")->Item("id")->OptLong(0), back.id);
}

// A client waiting alone is found by the next join of the mode; a join of
// another mode plays the robot.
TEST_F(DeskWorldTest, AJoinOfTheModeSitsOppositeAWaitingPlayer) {
  DeskSetup setup;
  setup.mode = OnlineGameMode::Normal5;
  // The waiting player sits at seat 1, so whoever is matched with them must be given seat 0.
  setup.seats[1] = SeatSetup::ClientSeat("waiting");
  const int id = server.SetDesk(setup);
  Client waiting(server, "waiting");
  ASSERT_TRUE(waiting.Ok("Desk.Join", Join(OnlineGameMode::Normal5)));
  Client other(server, "other");
  // Nobody waits in this mode, so the robot is seated straight away. The differing id shows that
  // the Normal5 desk was passed over.
  JObjectPtr robot = other.Ok("Desk.Join", Join(OnlineGameMode::Normal20));
  ASSERT_TRUE(robot);
  EXPECT_NE(robot->Item("id")->OptInt(0), id);
  EXPECT_TRUE(robot->Item("oppPlayer")->Item("robot")->OptBool(false));
  // The player is still at the robot's desk and has not sent Desk.Leave; the second join moves
  // them to the waiting player's desk.
  JObjectPtr desk = other.Ok("Desk.Join", Join(OnlineGameMode::Normal5));
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("id")->OptInt(0), id);
  EXPECT_EQ(desk->Item("myPlayer")->Item("side")->OptInt(-1), 0);
  EXPECT_EQ(desk->Item("oppPlayer")->Item("id")->OptLong(0), waiting.id);
  JObjectPtr join = waiting.Push("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Item("player")->Item("id")->OptLong(0), other.id);
}

// The test drives a scripted seat: it sits, readies, plays, talks, goes
// offline and is kicked, and the client hears each under the push names.
TEST_F(DeskWorldTest, AScriptedSeatIsDrivenByTheTest) {
  // Seat 0 stays empty at first, so that the test can fill it through Sit and the client can hear
  // the arrival.
  DeskSetup setup;
  setup.seats[1] = SeatSetup::ClientSeat("me");
  const int id = server.SetDesk(setup);
  Client me(server, "me");
  ASSERT_TRUE(me.Ok("Desk.Join", Join()));
  SeatSetup opp = SeatSetup::ScriptedSeat("Scripted");
  // A fixed id lets the pushes be matched to this seat: the join and the chat line below must both
  // carry 777.
  opp.scriptedId = 777;
  opp.avatar = 9;
  ASSERT_TRUE(server.Desks().Sit(id, 0, opp));
  JObjectPtr join = me.Push("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Item("player")->Item("id")->OptLong(0), 777);
  EXPECT_EQ(join->Item("player")->Item("avatar")->OptInt(0), 9);
  EXPECT_FALSE(server.Desks().Sit(id, 0, opp)) << "the seat is taken";

  ASSERT_TRUE(me.Ok("Desk.ChangeReady", R"({"ready":true})"));
  // The client is ready already, so this call produces two pushes in a row, the changed readiness
  // and then the start.
  ASSERT_TRUE(server.Desks().Ready(id, 0, true));
  ASSERT_TRUE(me.Push("Desk.OnPlayerChangeReady"));
  JObjectPtr start = me.Push("Desk.OnStart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Item("side")->OptInt(-1), 1);
  // Move returns the reason for a refusal, or nullopt once the move is played. Red is to move
  // here, so black's horse is illegal.
  EXPECT_EQ(server.Desks().Move(id, kBlackHorse), "the move is not legal");
  EXPECT_EQ(server.Desks().Move(id, kCannonToCentre), std::nullopt);
  JObjectPtr mv = me.Push("Game.OnAddMove");
  ASSERT_TRUE(mv);
  EXPECT_EQ(mv->Item("mv")->OptInt(0), kCannonToCentre);
  // Now the client's side is to move. The answer names the seat and not the move, so who is to
  // move is checked before legality.
  EXPECT_EQ(server.Desks().Move(id, kRedHorse), "the side to move is not scripted");
  ASSERT_TRUE(me.Ok("Game.AddMove", R"({"mv":)" + std::to_string(kBlackHorse) + "}"));

  ASSERT_TRUE(server.Desks().Chat(id, 0, 13));
  JObjectPtr chat = me.Push("Desk.OnChatMsgPreset");
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->Item("uid")->OptLong(0), 777);
  // The pair marks the upper bound of the preset lines: 13 goes through and 14 is refused.
  EXPECT_FALSE(server.Desks().Chat(id, 0, 14));

  ASSERT_TRUE(server.Desks().SetOnline(id, 0, false));
  ASSERT_TRUE(me.Push("Desk.OnPlayerDisconnect"));
  ASSERT_TRUE(server.Desks().SetOnline(id, 0, true));
  ASSERT_TRUE(me.Push("Desk.OnPlayerConnect"));

  // The reset carries the whole desk, with an entry for each of the two seats.
  ASSERT_TRUE(server.Desks().PushReset(id));
  JObjectPtr reset = me.Push("Desk.Reset");
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->Item("players")->GetArray()->Count(), 2u);

  // Seat 1 is the client's. The kick comes while the game is running and still leaves the player
  // at no desk.
  ASSERT_TRUE(server.Desks().Kick(id, 1));
  ASSERT_TRUE(me.Push("Desk.OnKickout"));
  EXPECT_EQ(server.Desks().DeskOfPlayer(me.id), 0);
}

// A preset line reaches both seats of any desk; the robot's seat has no line,
// and a player at no desk hears their own.
TEST_F(DeskWorldTest, APresetLineAtARobotDeskOrNoDeskReachesThePlayer) {
  // This player has not joined yet, so there is no desk to spread the line to and it returns to
  // the sender alone.
  Client me(server, "alone");
  ASSERT_TRUE(me.Ok("Desk.SendChatPreset", R"({"id":2})"));
  ASSERT_TRUE(me.Push("Desk.OnChatMsgPreset"));
  JObjectPtr desk = me.Ok("Desk.Join", Join());
  ASSERT_TRUE(desk);
  EXPECT_TRUE(desk->Item("oppPlayer")->Item("robot")->OptBool(false));
  ASSERT_TRUE(me.Ok("Desk.SendChatPreset", R"({"id":3})"));
  JObjectPtr chat = me.Push("Desk.OnChatMsgPreset");
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->Item("id")->OptInt(0), 3);
}

}  // namespace
}  // namespace xq::gameserver

namespace xq::gameserver {
namespace {

// A state file in a folder of its own.
struct StateFile {
  // The process id and the test's name keep parallel runs apart, and clearing the folder first
  // removes what an earlier process with the same id may have left.
  StateFile() {
    dir = std::filesystem::temp_directory_path() /
          ("gs_desks_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~StateFile() { std::filesystem::remove_all(dir); }
  std::string Path() const { return (dir / "state.json").string(); }
  std::filesystem::path dir;
};

// The desks get their clock before Start reads the state file, so that time spent between two
// servers is measured on the same test clock.
bool StartWithState(GameServer& server, const std::string& path,
                    const std::shared_ptr<runtime::TestClock>& clock) {
  RobotOptions robot;
  robot.clock = clock;
  robot.depth = 1;
  server.Desks().Configure(robot);
  GameServer::Options o;
  o.port = 0;
  o.record = false;
  o.statePath = path;
  return server.Start(o);
}

// A desk of two clients comes back after a restart, the running step having
// gone on; its seats are offline until their players log in again.
TEST(DeskWorldState, ADeskOfTwoClientsSurvivesARestart) {
  // Declared before the servers, the folder is destroyed after them, so neither server outlives
  // its state file.
  StateFile file;
  auto clock = std::make_shared<runtime::TestClock>();
  int id = 0;
  {
    GameServer server;
    ASSERT_TRUE(StartWithState(server, file.Path(), clock));
    DeskSetup setup;
    setup.state = GameState::Playing;
    setup.seats = {SeatSetup::ClientSeat("r", true), SeatSetup::ClientSeat("b", true)};
    setup.seats[0].timeUsed = 12;
    setup.moves = {kCannonToCentre};
    // One ply is played, so this step is black's. It is 2000 ms old when the server stops.
    setup.stepUsedMs = 2000;
    id = server.SetDesk(setup);
    ASSERT_GT(id, 0);
    Client r(server, "r");  // a call, so that the state is written
    ASSERT_TRUE(r.Ok("Desk.Resume"));
    server.Stop();
  }
  // The clock moves while no server is running; the restored step must still count this second,
  // giving 2000 + 1000 = 3000 ms.
  clock->Advance(1);
  GameServer server;
  ASSERT_TRUE(StartWithState(server, file.Path(), clock));
  // An empty problem text shows that the file was read, so a failure further down is not a failed
  // load.
  ASSERT_EQ(server.StateProblem(), "");
  Client b(server, "b");
  // The desk is in play, so the login itself names it and the client knows to resume.
  EXPECT_TRUE(b.login->Item("desk")->IsObject());
  JObjectPtr desk = b.Ok("Desk.Resume");
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("id")->OptInt(0), id);
  EXPECT_EQ(desk->Item("myPlayer")->Item("side")->OptInt(-1), 1);
  EXPECT_EQ(desk->Item("myPlayer")->Item("stepUsed")->OptLong(0), 3000);
  EXPECT_EQ(desk->Item("oppPlayer")->Item("timeUsed")->OptLong(0), 12);
  // Only black has logged in to the new server; red's seat turns online with the login below,
  // which black hears as a push.
  EXPECT_FALSE(desk->Item("oppPlayer")->Item("online")->OptBool(true));
  Client r(server, "r");
  ASSERT_TRUE(b.Push("Desk.OnPlayerConnect"));
  ASSERT_TRUE(b.Ok("Game.AddMove", R"({"mv":)" + std::to_string(kBlackHorse) + "}"));
  JObjectPtr mv = r.Push("Game.OnAddMove");
  ASSERT_TRUE(mv);
  EXPECT_EQ(mv->Item("mv")->OptInt(0), kBlackHorse);
}

// A state file written when only robot desks were kept (the player's fields
// on the desk, no seats) still gives the player their game.
TEST(DeskWorldState, ARobotDeskOfAnEarlierStateFileLoads) {
  StateFile file;
  auto clock = std::make_shared<runtime::TestClock>();
  int64_t playerId = 0;
  {
    // The first server gives the player an account and leaves a complete state file, in which just
    // the desks are then replaced.
    GameServer server;
    ASSERT_TRUE(StartWithState(server, file.Path(), clock));
    Client old(server, "old");
    // The id is kept because the desk written by hand must name the same player who logs in later
    // as "old".
    playerId = old.id;
    server.Stop();
  }
  std::ifstream in(file.Path());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JObjectPtr state = json::JObject::Parse(text);
  JObjectPtr parts = state->Item("parts")->GetObject();
  ASSERT_TRUE(parts);
  // savedAtMs is the clock's present time and the clock is not advanced, so the running step comes
  // back as exactly 1000 ms. The clocks are listed by side: the robot's at 0 with a total of 3,
  // the player's at 1.
  parts->Put("robotDesks",
             json::JObject::Parse(
                 R"({"nextDeskId":9005,"nextRecordId":4,"games":3,"savedAtMs":)" +
                 std::to_string(clock->UnixMillis()) + R"(,"desks":[{"id":9004,"playerId":)" +
                 std::to_string(playerId) +
                 R"(,"playerName":"Old","lang":"zh","account":"old","playerCoins":4321,)"
                 R"("mode":3,"playerSide":1,"state":2,"result":0,"winner":-1,"recordId":3,)"
                 R"("moves":[)" +
                 std::to_string(kCannonToCentre) +
                 R"(],"clocks":[{"total":3,"running":false,"stepUsedMs":0},)"
                 R"({"total":0,"running":true,"stepUsedMs":1000}]}]})"));
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the next server opens it.
  std::ofstream(file.Path(), std::ios::trunc) << state->ToString();

  GameServer server;
  ASSERT_TRUE(StartWithState(server, file.Path(), clock));
  ASSERT_EQ(server.StateProblem(), "");
  Client old(server, "old");
  JObjectPtr desk = old.Ok("Desk.Resume");
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("id")->OptInt(0), 9004);
  EXPECT_EQ(desk->Item("recordID")->OptInt(0), 3);
  EXPECT_EQ(desk->Item("myPlayer")->Item("side")->OptInt(-1), 1);
  EXPECT_EQ(desk->Item("myPlayer")->Item("stepUsed")->OptLong(0), 1000);
  EXPECT_TRUE(desk->Item("oppPlayer")->Item("robot")->OptBool(false));
  EXPECT_EQ(desk->Item("oppPlayer")->Item("timeUsed")->OptLong(0), 3);
  // The robot answers the player's move.
  ASSERT_TRUE(old.Ok("Game.AddMove", R"({"mv":)" + std::to_string(kBlackHorse) + "}"));
  ASSERT_TRUE(old.Push("Game.OnAddMove"));
}

}  // namespace
}  // namespace xq::gameserver

#include "gameserver/StallWorld.h"

namespace xq::gameserver {
namespace {

// Two players at a stall desk hear each other's seat, readiness, start, chat,
// kick and leave as the "Desk" pushes; the one who sits second sees their own
// seat as "myPlayer".
class StallDeskTest : public ::testing::Test {
 protected:
  // The stall has to be added after the fixture's server is up and before a client enters. Its two
  // seeded desks serve one test each, and their ids come from DeskIds since the server assigns
  // them.
  StallDeskTest() {
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    EXPECT_TRUE(server.Start(o));
    StallSeed seed;
    seed.desks = {{}, {}};
    stall = server.Stalls().AddStall(seed);
    desks = server.Stalls().DeskIds(stall);
  }
  // ASSERT_TRUE returns from the function it stands in, so a failure here ends the helper and is
  // recorded, but the calling test goes on.
  void EnterStall(Client& c) {
    ASSERT_TRUE(c.Ok("ChessStall.Enter", R"({"id":)" + std::to_string(stall) + "}"));
  }
  // The reply is handed back unchecked, because ASSERT macros need a void function; callers assert
  // on it themselves.
  JObjectPtr Sit(Client& c, int desk) {
    return c.Ok("StallDesk.Enter", R"({"id":)" + std::to_string(desk) + R"(,"passwd":null})");
  }
  GameServer server;
  int stall = 0;
  std::vector<int> desks;
};

TEST_F(StallDeskTest, BothSeatsHearTheDesk) {
  Client host(server, "host"), guest(server, "guest");
  EnterStall(host);
  EnterStall(guest);
  // The order of sitting decides the seats: the host comes first and gets side 0, the guest gets
  // side 1.
  ASSERT_TRUE(Sit(host, desks[0]));
  JObjectPtr desk = Sit(guest, desks[0]);
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("myPlayer")->Item("id")->OptLong(0), guest.id);
  EXPECT_EQ(desk->Item("myPlayer")->Item("side")->OptInt(-1), 1);
  EXPECT_EQ(desk->Item("oppPlayer")->Item("id")->OptLong(0), host.id);
  EXPECT_EQ(desk->Item("oppPlayer")->Item("ring")->OptInt(0), 401);
  JObjectPtr join = host.Push("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Item("player")->Item("id")->OptLong(0), guest.id);

  ASSERT_TRUE(guest.Ok("Desk.SendChatPreset", R"({"id":7})"));
  for (Client* c : {&host, &guest}) {
    JObjectPtr chat = c->Push("Desk.OnChatMsgPreset");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->Item("uid")->OptLong(0), guest.id);
  }

  ASSERT_TRUE(guest.Ok("Desk.ChangeReady", R"({"ready":true})"));
  JObjectPtr ready = host.Push("Desk.OnPlayerChangeReady");
  ASSERT_TRUE(ready);
  EXPECT_TRUE(ready->Item("ready")->OptBool(false));
  ASSERT_TRUE(host.Ok("Desk.ChangeReady", R"({"ready":true})"));
  // 0 means that no start has been read yet. The first pass stores the host's record id and the
  // second compares the guest's with it, so both must be given the same record.
  int record = 0;
  for (Client* c : {&host, &guest}) {
    JObjectPtr start = c->Push("Desk.OnStart");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Item("side")->OptInt(-1), c == &host ? 0 : 1);
    // The amount is untouched by the start, unlike at a coin field, where the entry is already
    // taken off in this push.
    EXPECT_EQ(start->Item("coin")->OptInt(-1), 5000);  // a new player's coins
    if (record) {
      EXPECT_EQ(start->Item("recordID")->OptInt(0), record);
    }
    record = start->Item("recordID")->OptInt(0);
  }
  EXPECT_GT(record, 0);

  // Leaving the desk empties the seat for the other.
  ASSERT_TRUE(guest.Ok("Desk.Leave"));
  ASSERT_TRUE(host.Push("Desk.OnPlayerLeave"));
}

TEST_F(StallDeskTest, TheHostKicksAndSetsTheClocksAndAStallLeaveFreesTheSeat) {
  Client host(server, "host"), guest(server, "guest");
  EnterStall(host);
  EnterStall(guest);
  ASSERT_TRUE(Sit(host, desks[1]));
  ASSERT_TRUE(Sit(guest, desks[1]));
  const std::string setting =
      R"({"id":)" + std::to_string(desks[1]) + R"(,"totalTime":300,"stepTime":30,"countDown":20})";
  // The guest tries first, while the host is seated, so the refusal rests on who is asking and not
  // on the setting, which is accepted from the host unchanged.
  EXPECT_EQ(guest.c.Call("StallDesk.ChangeSetting", setting)->Item("E")->OptString(),
            "只有桌主可以操作");
  ASSERT_TRUE(host.Ok("StallDesk.ChangeSetting", setting));
  JObjectPtr changed = guest.Push("Stall.OnChangeSetting");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->Item("totalTime")->OptInt(0), 300);

  // The text is left open after "uid": each call adds the player to be put out and the closing
  // brace.
  const std::string kick = R"({"id":)" + std::to_string(desks[1]) + R"(,"uid":)";
  EXPECT_FALSE(guest.c.Call("StallDesk.KickPlayer", kick + std::to_string(host.id) + "}")
                   ->Item("E")
                   ->IsNone());
  ASSERT_TRUE(host.Ok("StallDesk.KickPlayer", kick + std::to_string(guest.id) + "}"));
  ASSERT_TRUE(guest.Push("Desk.OnKickout"));
  ASSERT_TRUE(host.Push("Desk.OnPlayerLeave"));

  // Sitting again, then leaving the whole stall.
  ASSERT_TRUE(Sit(guest, desks[1]));
  ASSERT_TRUE(host.Push("Desk.OnPlayerJoin"));
  // The guest leaves the stall without leaving the desk first, and the host must still hear the
  // seat become free.
  ASSERT_TRUE(guest.Ok("ChessStall.Leave", R"({"id":)" + std::to_string(stall) + "}"));
  ASSERT_TRUE(host.Push("Desk.OnPlayerLeave"));
  EXPECT_FALSE(server.Stalls().AtStallDesk(guest.id));
}

}  // namespace
}  // namespace xq::gameserver
