// The board controller against the local game server's robot desk over real
// loopback sockets: whole games to the server's verdict from either side,
// the desk's take-back and draw rules, the give-up, the server's checks of
// the player's moves, and its clocks.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/CChessOnline.h"
#include "core/links/INetworkReq.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"
#include "json/JToken.h"
#include "runtime/core/Clock.h"
#include "runtime/ws/WsTransport.h"

namespace xq::board {
namespace {

using engine::GameResult;
using engine::GameState;
using framework::LocalizedUtil;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using gameserver::OfferRule;
using gameserver::RobotOptions;
using json::JObject;
using json::JObjectPtr;

constexpr int Mv(int src, int dst) { return src + 256 * dst; }
constexpr int Sq(int x, int y) { return x + 16 * y; }

class RobotDeskTest : public testing::BoardFixture {
 protected:
  void SetUp() override {
    CChess::EvtGameEnd.Register([this](auto&, auto&) { ends++; }, life.Token());
  }
  void TearDown() override {
    online.reset();
    net.reset();
    ws.reset();
    server.reset();
    core::ClientLink::SetLoggedIn(false);
  }

  // A server whose desks follow the options, a logged-in connection, the
  // exchange, and the desk's start push handled as the game screen does.
  void Open(RobotOptions options) {
    options.clock = serverClock;
    options.seed = 11;
    server = std::make_unique<GameServer>();
    for (auto& [action, handler] : gameserver::RobotDeskActions(options))
      server->On(action, handler);
    GameServer::Options o;
    o.port = 0;
    o.record = true;
    std::string error;
    ASSERT_TRUE(server->Start(o, &error)) << error;
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server->Url();
    ws->Config.PingTimeout = 1000;
    ws->Connect();
    ASSERT_TRUE(test::StepUntil(driver, [&] { return ws->IsConnected(); }));
    net = std::make_unique<WsNetwork>(*ws);
    RPCResp login =
        Call("User.Login", R"({"pkgType":"desktop","udid":"dev-1","data":{"openid":"robot-test"},)"
                           R"("lang":"zh","tv":false,"timezone":8})");
    ASSERT_TRUE(login.Success()) << login.Error.value_or("");
    core::ClientLink::SetLoggedIn(true);
    CChessOnline::Screen screen;
    screen.Tip = [this](const std::string& text) { tips.push_back(text); };
    online = std::make_unique<CChessOnline>(*game, screen);
    online->Register(&ws->Router);
    ws->Router.Register("Desk", life.Token(),
                        {{"OnStart", [this](const framework::RPCReqPtr& req) {
                            GameInfo info = GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10);
                            info.MySide = req->Param->Item("side")->OptInt(0);
                            info.AiDepth0 = info.MySide == 0 ? 0 : -1;
                            info.AiDepth1 = info.MySide == 1 ? 0 : -1;
                            starts++;
                            game->StartGame(info, std::nullopt);
                          }}});
  }

  RPCResp Call(const std::string& action, const std::string& param) {
    std::optional<RPCResp> reply;
    ws->ReqNow(action, JObject::Parse(param), [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(test::StepUntil(driver, [&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }

  // Joins a ten-minute desk and waits for the start.
  void Join() {
    int before = starts;
    RPCResp r = Call("Desk.Join", R"({"mode":3,"index":0})");
    ASSERT_TRUE(r.Success()) << r.Error.value_or("");
    ASSERT_TRUE(test::StepUntil(driver, [&] { return starts > before; }));
  }

  // Frames of 50 ms until the player may move or the game is over.
  bool PlayerTurn() {
    return test::StepUntil(
        driver,
        [&] {
          return game->State == GameState::End ||
                 (game->AcceptsLocalMove() && online->Waiting() == 0 && !online->Resuming());
        },
        0.05, 20);
  }

  JObjectPtr Desk() {
    RPCResp r = Call("Desk.Resume", "{}");
    EXPECT_TRUE(r.Success()) << r.Error.value_or("");
    return r.Success() && r.Ret ? r.Ret->GetObject() : JObject::New();
  }

  std::shared_ptr<runtime::TestClock> serverClock = std::make_shared<runtime::TestClock>();
  std::unique_ptr<GameServer> server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> net;
  std::unique_ptr<CChessOnline> online;
  runtime::Lifetime life;
  int starts = 0, ends = 0;
  std::vector<std::string> tips;
};

// A seeded player clicks random legal moves against the robot until the
// server ends the game; the board and the server's desk agree at every
// step and on the verdict.
TEST_F(RobotDeskTest, WholeGameToTheServersVerdictFromEitherSide) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "player red" : "player black");
    RobotOptions options;
    options.depth = 1;
    options.playerSide = side;
    Open(options);
    ends = 0;
    Join();
    EXPECT_EQ(CChess::GameInfo.MySide, side);
    std::mt19937 rng(99 + side);
    int plies = 0;
    while (plies < 600) {
      ASSERT_TRUE(PlayerTurn()) << "ply " << plies;
      if (game->State == GameState::End) break;
      int mv = RandomLegalMove(rng);
      ASSERT_NE(mv, 0);
      Click(mv & 255, mv >> 8);
      plies++;
    }
    ASSERT_EQ(game->State, GameState::End);
    // A mate ends the board at once; the end event waits for the server's
    // finish, which comes over the socket after it.
    ASSERT_TRUE(test::StepUntil(
        driver, [&] { return !game->Busy && online->Waiting() == 0 && ends > 0; }, 0.05));
    EXPECT_EQ(ends, 1);
    JObjectPtr desk = Desk();
    EXPECT_EQ(desk->Item("state")->OptInt(0), 3);
    EXPECT_EQ(desk->Item("winner")->OptInt(9), game->WinSide);
    EXPECT_EQ(desk->Item("result")->OptInt(0), static_cast<int>(game->Result));
    std::vector<int> serverMoves;
    for (const auto& m : *desk->Item("moveList")->GetArray()) serverMoves.push_back(m->OptInt(0));
    EXPECT_EQ(serverMoves, game->PlayedMoves());
    EXPECT_NE(game->Result, GameResult::None);
    ExpectViewsMatchPosition();
    EXPECT_TRUE(server->Received("Desk.Resume").size() == 1u) << "no move needed a resume";
    online.reset();
    net.reset();
    ws.reset();
    server.reset();
  }
}

TEST_F(RobotDeskTest, TakeBackAndDrawFollowTheDesksRules) {
  for (OfferRule rule : {OfferRule::Accept, OfferRule::Refuse}) {
    const bool accept = rule == OfferRule::Accept;
    SCOPED_TRACE(accept ? "accepting desk" : "refusing desk");
    RobotOptions options;
    options.depth = 1;
    options.playerSide = 0;
    options.undo = rule;
    options.draw = rule;
    Open(options);
    tips.clear();
    Join();
    std::mt19937 rng(5);
    for (int i = 0; i < 2; i++) {
      ASSERT_TRUE(PlayerTurn());
      int mv = RandomLegalMove(rng);
      Click(mv & 255, mv >> 8);
    }
    ASSERT_TRUE(PlayerTurn());
    ASSERT_EQ(game->TotalMoves(), 4);
    // Red to move: the take-back is of red's move and the robot's answer.
    ASSERT_TRUE(Call("Game.RequestUndo", "{}").Success());
    ASSERT_TRUE(test::StepUntil(
        driver, [&] { return accept ? game->TotalMoves() == 2 && !game->Busy : tips.size() == 1; },
        0.05));
    driver.Steps(5);
    EXPECT_EQ(game->TotalMoves(), accept ? 2 : 4);
    EXPECT_EQ(Desk()->Item("moveList")->GetArray()->Count(), accept ? 2 : 4);
    ASSERT_TRUE(Call("Game.RequestDraw", "{}").Success());
    ASSERT_TRUE(test::StepUntil(
        driver, [&] { return accept ? game->State == GameState::End : tips.size() == 2; }, 0.05));
    if (accept) {
      EXPECT_EQ(game->Result, GameResult::Draw);
      EXPECT_EQ(game->WinSide, -1);
      EXPECT_TRUE(tips.empty());
    } else {
      EXPECT_EQ(tips, (std::vector<std::string>{LocalizedUtil::t("C_CHESS_ON_REJECT_UNDO"),
                                                LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW")}));
      EXPECT_EQ(game->State, GameState::Playing);
      ASSERT_TRUE(Call("Game.GiveUp", "{}").Success());
      ASSERT_TRUE(test::StepUntil(
          driver, [&] { return game->State == GameState::End; }, 0.05));
      EXPECT_EQ(game->Result, GameResult::GiveUp);
      EXPECT_EQ(game->WinSide, 1);
    }
    EXPECT_FALSE(Call("Game.RequestUndo", "{}").Success());  // the game is over
    online.reset();
    net.reset();
    ws.reset();
    server.reset();
  }
}

// The login after a reconnect names the running desk; an ended one is gone.
TEST_F(RobotDeskTest, LoginNamesTheRunningDeskUntilItEnds) {
  RobotOptions options;
  options.depth = 1;
  options.playerSide = 0;
  Open(options);
  Join();
  ASSERT_TRUE(PlayerTurn());
  Click(Sq(10, 10), Sq(7, 10));
  ASSERT_TRUE(PlayerTurn());
  const std::string login = R"({"pkgType":"desktop","udid":"dev-1","data":{"openid":"robot-test"},)"
                            R"("lang":"zh","tv":false,"timezone":8})";
  RPCResp r = Call("User.Login", login);
  ASSERT_TRUE(r.Success());
  JObjectPtr desk = r.Ret->GetObject()->Item("desk")->GetObject();
  ASSERT_TRUE(desk);
  EXPECT_EQ(desk->Item("state")->OptInt(0), 2);
  EXPECT_EQ(desk->Item("moveList")->GetArray()->Count(), 2);
  ASSERT_TRUE(Call("Game.GiveUp", "{}").Success());
  r = Call("User.Login", login);
  ASSERT_TRUE(r.Success());
  EXPECT_FALSE(r.Ret->GetObject()->Item("desk")->IsObject());
}

TEST_F(RobotDeskTest, ServerRefusesMovesItCannotPlay) {
  RobotOptions options;
  options.playerSide = 0;
  Open(options);
  EXPECT_EQ(Call("Game.AddMove", R"({"mv":26,"result":0,"v":2})").Error, "对局未开始");
  Join();
  auto move = [](int mv) { return R"({"mv":)" + std::to_string(mv) + "}"; };
  const std::string bad[] = {
      R"({"mv":0})",
      R"({"mv":"e2e4"})",
      R"({"mv":70000})",
      R"({"mv":1.5})",
      R"({})",
      move(Mv(Sq(3, 12), Sq(3, 7))),   // red's rook through its own pawn
      move(Mv(Sq(7, 8), Sq(7, 7))),    // from an empty point
      move(Mv(Sq(2, 12), Sq(3, 12))),  // from off the board
      move(Mv(Sq(4, 3), Sq(5, 5))),    // black's horse on red's turn
  };
  for (const std::string& p : bad) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Call("Game.AddMove", p).Error, "走法无效");
  }
  EXPECT_EQ(Desk()->Item("moveList")->GetArray()->Count(), 0);
  EXPECT_FALSE(Call("Desk.Join", R"({"mode":7,"index":0})").Success());
  EXPECT_FALSE(Call("Desk.Join", R"({"mode":3})").Success());
}

// timeUsed is the mover's total before the step its move ends; a side whose
// step runs past its limit loses on time.
TEST_F(RobotDeskTest, ClocksReportTheTotalBeforeTheStepAndTimeOut) {
  RobotOptions options;
  options.depth = 1;
  options.playerSide = 0;
  Open(options);
  Join();
  ASSERT_TRUE(PlayerTurn());
  serverClock->Advance(7.2);
  JObjectPtr desk = Desk();
  EXPECT_EQ(desk->Item("myPlayer")->Item("timeUsed")->OptInt(-1), 0);
  EXPECT_EQ(desk->Item("myPlayer")->Item("stepUsed")->OptInt(-1), 7200);
  Click(Sq(10, 10), Sq(7, 10));  // the central cannon
  ASSERT_TRUE(PlayerTurn());
  ASSERT_EQ(game->TotalMoves(), 2);
  // The move's reply and the robot's push: no step counted before them.
  auto sent = server->Received("Game.AddMove");
  ASSERT_EQ(sent.size(), 1u);
  int replies = 0;
  for (const auto& f : server->Frames()) {
    if (f.fromClient) continue;
    JObjectPtr frame = JObject::Parse(f.text);
    if (frame->Item("T")->OptString() == "Resp" && f.id == sent[0].id) {
      replies++;
      EXPECT_EQ(frame->Item("P")->Item("timeUsed")->OptInt(-1), 0) << f.text;
    }
    if (f.action == "Game.OnAddMove") {
      EXPECT_EQ(frame->Item("P")->Item("timeUsed")->OptInt(-1), 0) << f.text;
    }
  }
  EXPECT_EQ(replies, 1);
  // Now red's total holds the 8 started seconds of its first step.
  desk = Desk();
  EXPECT_EQ(desk->Item("myPlayer")->Item("timeUsed")->OptInt(-1), 8);
  // Red's step limit is a minute.
  serverClock->Advance(61);
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return game->State == GameState::End; }, 0.05));
  EXPECT_EQ(game->Result, GameResult::Timeout);
  EXPECT_EQ(game->WinSide, 1);
}

}  // namespace
}  // namespace xq::board
