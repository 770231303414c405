// The board controller's exchange with a scripted game server over real
// loopback sockets: the "Game" pushes, own moves accepted, refused and lost,
// pushes that arrive while the board is busy, bad values from the server,
// and the server's engine requests.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/CChessOnline.h"
#include "board/CChessRecord.h"
#include "core/links/INetworkReq.h"
#include "core/native/NativeModule.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/ws/WsTransport.h"

namespace xq::board {
namespace {

using engine::GameResult;
using engine::GameState;
using framework::LocalizedUtil;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using gameserver::Reply;
using json::JObject;
using json::JObjectPtr;

constexpr int Mv(int src, int dst) { return src + 256 * dst; }
// Squares as (file 3..11, rank row 3..12 from black's side).
constexpr int Sq(int x, int y) { return x + 16 * y; }

// Opening moves: red's central cannon, black's horse, red's horse.
const int kCannon = Mv(Sq(10, 10), Sq(7, 10));    // h2-e2
const int kHorse = Mv(Sq(10, 3), Sq(9, 5));       // h9-g7
const int kRedHorse = Mv(Sq(10, 12), Sq(9, 10));  // h0-g2

// A desk object as the server sends it: the own player at mySide, both
// clocks, the moves and the verdict.
std::string DeskJson(int mySide, const std::vector<int>& moves, int myUsed = 0, int oppUsed = 0,
                     int winner = -1, int result = 0) {
  std::string list;
  for (int mv : moves) list += (list.empty() ? "" : ",") + std::to_string(mv);
  auto seat = [](int side, int used) {
    return R"({"id":)" + std::to_string(100 + side) + R"(,"name":"p)" + std::to_string(side) +
           R"(","side":)" + std::to_string(side) + R"(,"timeUsed":)" + std::to_string(used) +
           R"(,"stepUsed":0})";
  };
  return R"({"id":7,"state":2,"mode":3,"watcher":0,"myPlayer":)" + seat(mySide, myUsed) +
         R"(,"oppPlayer":)" + seat(1 - mySide, oppUsed) + R"(,"moveList":[)" + list +
         R"(],"result":)" + std::to_string(result) + R"(,"winner":)" + std::to_string(winner) + "}";
}

class CChessOnlineTest : public testing::BoardFixture {
 protected:
  void SetUp() override {
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    ASSERT_TRUE(Step([&] { return ws->IsConnected(); }));
    ASSERT_TRUE(test::WaitUntil([&] { return server.LastConnection() != 0; }));
    conn = server.LastConnection();
    net = std::make_unique<WsNetwork>(*ws);
    core::ClientLink::SetLoggedIn(true);
    CChessOnline::Screen screen;
    screen.ShowWaiting = [this] { shown++; };
    screen.HideWaiting = [this] { hidden++; };
    screen.ModeName = [] { return std::string("Normal10"); };
    screen.Ask = [this](const std::string& text, std::function<void(bool)> answer) {
      asked.push_back(text);
      answerOffer = std::move(answer);
    };
    screen.Tip = [this](const std::string& text) { tips.push_back(text); };
    online = std::make_unique<CChessOnline>(*game, screen);
    online->Register(&ws->Router);
  }
  void TearDown() override {
    online.reset();
    net.reset();
    ws.reset();
    server.Stop();
    core::ClientLink::SetLoggedIn(false);
  }

  template <class Pred>
  bool Step(Pred done, double dt = 0) {
    return test::StepUntil(driver, done, dt);
  }
  // Frames of 50 ms until the board and the exchange are idle.
  bool Idle() {
    return Step(
        [&] {
          return !game->Busy && online->Waiting() == 0 && !online->Resuming() &&
                 !online->Searching() && ws->InFlightCount() == 0 && ws->QueuedCount() == 0;
        },
        0.05);
  }

  // An online game of ten-minute clocks with the own seat at mySide.
  void StartOnline(int mySide, std::vector<int> moves = {}, const std::string& fen = "") {
    GameInfo info = GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10);
    info.MySide = mySide;
    info.AiDepth0 = mySide == 0 ? 0 : -1;
    info.AiDepth1 = mySide == 1 ? 0 : -1;
    if (!fen.empty())
      info.Record =
          std::make_shared<CChessRecord>(fen, std::nullopt, GameResult::None, engine::SIDE_NONE);
    game->StartGame(info, moves);
    ASSERT_TRUE(Settle());
  }

  // Waits until the client has handled every frame sent before: a call
  // that no handler serves is answered at once, in order.
  void Barrier() {
    auto done = std::make_shared<std::atomic<bool>>(false);
    server.Request(conn, "Probe.Barrier", JObject::New(), [done](const JObject&) { *done = true; });
    ASSERT_TRUE(Step([&] { return done->load(); }));
  }
  // Sends a push and waits until the client holds it (applied or waiting).
  void Push(const std::string& method, const std::string& param) {
    server.Push(conn, "Game." + method, JObject::Parse(param));
    Barrier();
  }

  // The calls the client sent with the action, their parameters in order.
  std::vector<JObjectPtr> Sent(const std::string& action) {
    std::vector<JObjectPtr> out;
    for (const auto& f : server.Received(action)) {
      JObjectPtr frame = JObject::Parse(f.text);
      JObjectPtr p = frame->Item("P")->GetObject();
      out.push_back(p ? p : JObject::New());
    }
    return out;
  }

  // Asks the client for the engine's move and waits for its reply frame.
  JObjectPtr AskAI(const std::string& param) {
    auto reply = std::make_shared<std::optional<std::string>>();
    auto m = std::make_shared<std::mutex>();
    server.Request(conn, "Game.RequestAIMove", JObject::Parse(param), [reply, m](const JObject& r) {
      std::lock_guard lock(*m);
      *reply = r.ToString();
    });
    bool got = Step([&] {
      std::lock_guard lock(*m);
      return reply->has_value();
    });
    EXPECT_TRUE(got);
    std::lock_guard lock(*m);
    return got ? JObject::Parse(**reply) : JObject::New();
  }

  GameServer server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> net;
  std::unique_ptr<CChessOnline> online;
  gameserver::ConnId conn = 0;
  int shown = 0, hidden = 0;
  std::vector<std::string> asked, tips;
  std::function<void(bool)> answerOffer;
};

// ---------------------------------------------------------------- pushes

TEST_F(CChessOnlineTest, OpponentMoveSetsItsClockBeforeTheAnimation) {
  StartOnline(1);
  CChessPlayer& red = game->Players[0];
  ASSERT_TRUE(red.HasClock());
  red.Timer->TurnStart();
  driver.Step(3);  // red's running step: three seconds
  Push("OnAddMove", R"({"mv":)" + std::to_string(kCannon) + R"(,"timeUsed":40})");
  // The total is the server's, and the kept running step is charged when
  // the move starts: set after the turn's end, it would read 40.
  EXPECT_EQ(red.Timer->TotalTimeUsed(), 43);
  EXPECT_FALSE(red.Timer->IsRunning());
  EXPECT_TRUE(game->Busy);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
  EXPECT_EQ(red.Timer->TotalTimeUsed(), 43);
  ExpectViewsMatchPosition();
  EXPECT_TRUE(server.Received("Game.AddMove").empty());  // a remote move is never sent back
}

TEST_F(CChessOnlineTest, UndoOfTwoForTheSideToMoveAndOfOneForTheOther) {
  StartOnline(0, {kCannon, kHorse});
  Push("OnUndo", R"({"side":0})");  // red to move: red's and black's last plies
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(game->PlayedMoves().empty());
  ExpectViewsMatchPosition();

  StartOnline(0, {kCannon, kHorse});
  Push("OnUndo", R"({"side":1})");  // black's last ply only
  ASSERT_TRUE(Idle());
  EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
  ExpectViewsMatchPosition();
}

TEST_F(CChessOnlineTest, OffersAreAskedAndOnlyTheAnswerGoesBack) {
  // The analytics events reach the host with the desk's kind of match.
  struct HostScope {
    std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
    std::shared_ptr<runtime::NativeHost> previous;
    HostScope() {
      core::NativeModule::ResetHost();
      previous = runtime::InstallHost(host);
    }
    ~HostScope() {
      runtime::InstallHost(previous);
      core::NativeModule::ResetHost();
    }
  } scope;
  runtime::ScriptedHost* host = scope.host.get();
  StartOnline(0, {kCannon, kHorse});
  struct Case {
    const char* push;
    const char* text;
    bool agree;
    const char* answer;
    const char* received;
    const char* answered;
  } cases[] = {
      {"OnRequestUndo", "C_CHESS_ON_REQUEST_UNDO", true, "Game.ConfirmUndo", "联机对战_收到悔棋",
       "联机对战_同意悔棋"},
      {"OnRequestUndo", "C_CHESS_ON_REQUEST_UNDO", false, "Game.ConfirmUndo", "联机对战_收到悔棋",
       "联机对战_拒绝悔棋"},
      {"OnRequestDraw", "C_CHESS_ON_REQUEST_DRAW", true, "Game.ConfirmDraw", "联机对战_收到和棋",
       "联机对战_同意和棋"},
      {"OnRequestDraw", "C_CHESS_ON_REQUEST_DRAW", false, "Game.ConfirmDraw", "联机对战_收到和棋",
       "联机对战_拒绝和棋"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.push) + (c.agree ? " agreed" : " refused"));
    server.ClearFrames();
    asked.clear();
    host->ClearRecords();
    Push(c.push, "{}");
    ASSERT_EQ(asked, std::vector<std::string>{LocalizedUtil::t(c.text)});
    answerOffer(c.agree);
    ASSERT_TRUE(Step([&] { return server.Received(c.answer).size() == 1; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Sent(c.answer)[0]->ToString(),
              std::string(R"({"agree":)") + (c.agree ? "true" : "false") + "}");
    auto events = host->Calls("reportEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Arg(0), c.received);
    EXPECT_EQ(events[1].Arg(0), c.answered);
    for (const auto& e : events) {
      ASSERT_EQ(e.args.size(), 2u);
      ASSERT_EQ(e.args[1].entries.size(), 1u);
      EXPECT_EQ(e.args[1].entries[0].key, "模式");
      EXPECT_EQ(e.args[1].entries[0].value.ToText(), "Normal10");
    }
    // The board waits for the server's take-back.
    EXPECT_EQ(game->PlayedMoves(), (std::vector<int>{kCannon, kHorse}));
    int calls = 0;  // the answer and nothing else
    for (const auto& f : server.Frames())
      if (f.fromClient && !f.action.empty()) calls++;
    EXPECT_EQ(calls, 1);
  }
  Push("OnRejectUndo", "{}");
  Push("OnRejectDraw", "{}");
  EXPECT_EQ(tips, (std::vector<std::string>{LocalizedUtil::t("C_CHESS_ON_REJECT_UNDO"),
                                            LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW")}));
}

TEST_F(CChessOnlineTest, FinishEndsTheGameWithAndWithoutAWinner) {
  struct Case {
    const char* param;
    GameResult result;
    int winner;
  } cases[] = {
      {R"({"result":4,"winner":1,"scoreChange":[-8,8],"coinChange":[[900,0,-100],[1100,0,100]]})",
       GameResult::GiveUp, 1},
      {R"({"result":2,"scoreChange":[0,0],"coinChange":[[1000,0,0],[1000,0,0]]})", GameResult::Draw,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    StartOnline(0, {kCannon});
    std::vector<int> scores;
    std::vector<std::vector<int>> coins;
    int ends = 0;
    auto token = std::make_shared<char>();
    CChess::EvtGameEnd.Register(
        [&](auto&, const auto& args) {
          ends++;
          scores = std::any_cast<std::vector<int>>(args.at(0));
          coins = std::any_cast<std::vector<std::vector<int>>>(args.at(1));
        },
        token);
    Push("OnFinish", c.param);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(game->State, GameState::End);
    EXPECT_EQ(game->Result, c.result);
    EXPECT_EQ(game->WinSide, c.winner);
    ASSERT_EQ(scores.size(), 2u);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(scores[1], c.winner == 1 ? 8 : 0);
    EXPECT_EQ(coins[0],
              (std::vector<int>{c.winner == 1 ? 900 : 1000, 0, c.winner == 1 ? -100 : 0}));
  }
}

// Values the client cannot use are never applied: the desk is read again.
TEST_F(CChessOnlineTest, BadValuesFromTheServerAreRefusedAndTheDeskReadAgain) {
  const std::string desk = DeskJson(0, {kCannon, kHorse}, 5, 6);
  server.On("Desk.Resume", [desk](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(desk));
  });
  auto move = [](int mv) { return R"({"mv":)" + std::to_string(mv) + R"(,"timeUsed":1})"; };
  const std::pair<const char*, std::string> cases[] = {
      {"OnAddMove", R"({"mv":0,"timeUsed":1})"},
      {"OnAddMove", R"({"mv":"h2e2","timeUsed":1})"},
      {"OnAddMove", R"({"mv":70000,"timeUsed":1})"},
      {"OnAddMove", R"({"mv":2.5,"timeUsed":1})"},
      {"OnAddMove", R"({"timeUsed":1})"},
      {"OnAddMove", move(Mv(Sq(2, 3), Sq(7, 5)))},    // off the board
      {"OnAddMove", move(kRedHorse)},                 // red's piece on black's turn
      {"OnAddMove", move(Mv(Sq(7, 5), Sq(7, 6)))},    // from an empty point
      {"OnAddMove", move(Mv(Sq(10, 3), Sq(10, 8)))},  // a horse moving like a rook
      {"OnUndo", R"({"side":2})"},
      {"OnUndo", R"({})"},
      {"OnFinish", R"({"result":1,"winner":5})"},
      {"OnFinish", R"({"result":"mate","winner":0})"},
      {"OnFinish", R"({"result":9,"winner":0})"},
  };
  for (const auto& [method, param] : cases) {
    SCOPED_TRACE(std::string(method) + " " + param);
    StartOnline(0, {kCannon});
    server.ClearFrames();
    Push(method, param);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(server.Received("Desk.Resume").size(), 1u);
    // Rebuilt from the desk: both plies, red's clock from the desk.
    EXPECT_EQ(game->PlayedMoves(), (std::vector<int>{kCannon, kHorse}));
    EXPECT_EQ(game->State, GameState::Playing);
    EXPECT_EQ(game->Players[0].Timer->TotalTimeUsed(), 5);
    ExpectViewsMatchPosition();
  }
}

// While the desk is read again the player cannot move on the stale board.
TEST_F(CChessOnlineTest, NoOwnMoveWhileTheDeskIsReadAgain) {
  const std::string desk = DeskJson(0, {kCannon, kHorse}, 5, 6);
  server.On("Desk.Resume", [desk](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(desk)).After(0.2);
  });
  StartOnline(0, {kCannon, kHorse});
  ASSERT_TRUE(game->AcceptsLocalMove());
  Push("OnUndo", R"({"side":7})");
  ASSERT_TRUE(online->Resuming());
  EXPECT_FALSE(game->AcceptsLocalMove());
  Click(kRedHorse & 255, kRedHorse >> 8);
  EXPECT_TRUE(server.Received("Game.AddMove").empty());
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(game->AcceptsLocalMove());
  EXPECT_EQ(game->PlayedMoves(), (std::vector<int>{kCannon, kHorse}));
}

// ---------------------------------------------------------------- own move

TEST_F(CChessOnlineTest, AcceptedOwnMoveTakesTheServersTimeAndAnimates) {
  server.On("Game.AddMove", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(R"({"timeUsed":12})"));
  });
  StartOnline(0);
  int moves = 0;
  auto token = std::make_shared<char>();
  CChess::EvtMove.Register([&](auto&, auto&) { moves++; }, token);
  Click(kCannon & 255, kCannon >> 8);
  EXPECT_TRUE(game->Busy);
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(Step([&] { return hidden == 1; }));
  EXPECT_EQ(game->Players[0].Timer->TotalTimeUsed(), 12);
  EXPECT_EQ(moves, 0);  // animating
  ASSERT_TRUE(Idle());
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
  EXPECT_TRUE(game->Players[1].Timer->IsRunning());
  ExpectViewsMatchPosition();
  auto sent = Sent("Game.AddMove");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->ToString(), R"({"mv":)" + std::to_string(kCannon) + R"(,"result":0,"v":2})");
}

// A robot that answers within the own move's animation: its move, a
// take-back and the finish wait for the animation and then run in order.
TEST_F(CChessOnlineTest, PushesDuringTheOwnMovesAnimationRunInOrderAfterIt) {
  server.On("Game.AddMove", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(R"({"timeUsed":1})"));
  });
  StartOnline(0);
  Click(kCannon & 255, kCannon >> 8);
  ASSERT_TRUE(Step([&] { return hidden == 1; }));
  ASSERT_TRUE(game->Busy);
  Push("OnAddMove", R"({"mv":)" + std::to_string(kHorse) + R"(,"timeUsed":2})");
  Push("OnUndo", R"({"side":1})");
  Push("OnAddMove", R"({"mv":)" + std::to_string(kHorse) + R"(,"timeUsed":3})");
  Push("OnFinish", R"({"result":5,"winner":0})");
  EXPECT_EQ(online->Waiting(), 4u);
  EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
  ASSERT_TRUE(Idle());
  // Black's move, taken back, played again, then the end, which no late
  // verdict of a move overwrites.
  EXPECT_EQ(game->PlayedMoves(), (std::vector<int>{kCannon, kHorse}));
  EXPECT_EQ(game->State, GameState::End);
  EXPECT_EQ(game->Result, GameResult::Leave);
  EXPECT_EQ(game->WinSide, 0);
  EXPECT_TRUE(server.Received("Desk.Resume").empty());
  ExpectViewsMatchPosition();
}

// A refused move: the desk again, the fade, the board rebuilt; a push that
// came before the desk's reply is in the desk already and is dropped, a
// later one is kept.
TEST_F(CChessOnlineTest, RefusedMoveRebuildsFromTheDeskAndDropsPushesItHolds) {
  server.On("Game.AddMove", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Error("not your turn");
  });
  const std::string desk = DeskJson(0, {kRedHorse, kHorse}, 30, 31);
  std::atomic<bool> replied{false};
  server.On("Desk.Resume", [desk, &replied](const gameserver::Call& call, gameserver::Session& s) {
    // The desk's last ply also comes as a push just before the reply.
    s.server.Push(call.conn, "Game.OnAddMove",
                  JObject::Parse(R"({"mv":)" + std::to_string(kHorse) + R"(,"timeUsed":31})"));
    replied = true;
    return Reply::Ok(JObject::Parse(desk)).After(0.05);
  });
  StartOnline(0);
  Click(kCannon & 255, kCannon >> 8);
  ASSERT_TRUE(Step([&] { return replied.load(); }));
  ASSERT_TRUE(Step([&] { return !online->Resuming(); }));
  // Sent after the desk: the finish stays.
  server.Push(conn, "Game.OnFinish", JObject::Parse(R"({"result":3,"winner":1})"));
  Barrier();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(server.Received("Desk.Resume").size(), 1u);
  EXPECT_EQ(game->PlayedMoves(), (std::vector<int>{kRedHorse, kHorse}));
  EXPECT_EQ(game->Players[0].Timer->TotalTimeUsed(), 30);
  EXPECT_EQ(game->Players[1].Timer->TotalTimeUsed(), 31);
  EXPECT_EQ(game->State, GameState::End);
  EXPECT_EQ(game->Result, GameResult::Timeout);
  EXPECT_EQ(game->WinSide, 1);
  ExpectViewsMatchPosition();
}

// A refused move whose desk cannot be read again is taken back, the board is
// free again and the player is told.
TEST_F(CChessOnlineTest, RefusedMoveWithAFailingResumeIsTakenBack) {
  server.On("Game.AddMove", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Error("not your turn");
  });
  const char* resumes[] = {"error", R"({"id":7,"state":9})"};
  for (const char* resume : resumes) {
    SCOPED_TRACE(resume);
    std::string text = resume;
    server.On("Desk.Resume", [text](const gameserver::Call&, gameserver::Session&) {
      return text == "error" ? Reply::Error("no desk") : Reply::Ok(JObject::Parse(text));
    });
    tips.clear();
    StartOnline(0);
    Click(kCannon & 255, kCannon >> 8);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(game->PlayedMoves().empty());
    EXPECT_FALSE(game->Busy);
    EXPECT_EQ(game->State, GameState::Playing);
    EXPECT_EQ(tips, std::vector<std::string>{"not your turn"});
    ExpectViewsMatchPosition();
  }
  // The board takes moves again.
  server.On("Game.AddMove", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(R"({"timeUsed":0})"));
  });
  Click(kCannon & 255, kCannon >> 8);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
}

// A move lost on the way (no reply in time on a live connection): still
// logged in, the desk is read again; logged out, the network module's
// resume after its reconnect rebuilds the board, so nothing is sent.
TEST_F(CChessOnlineTest, LostMoveReadsTheDeskWhileLoggedIn) {
  server.On("Game.AddMove",
            [](const gameserver::Call&, gameserver::Session&) { return Reply::Withhold(); });
  const std::string desk = DeskJson(0, {kCannon}, 9, 0);
  server.On("Desk.Resume", [desk](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(JObject::Parse(desk));
  });
  ws->Config.PingTimeout = 1000;  // the connection stays up
  for (bool loggedIn : {true, false}) {
    SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
    core::ClientLink::SetLoggedIn(true);
    server.ClearFrames();
    StartOnline(0);
    hidden = 0;
    Click(kCannon & 255, kCannon >> 8);
    ASSERT_EQ(shown, loggedIn ? 1 : 2);
    core::ClientLink::SetLoggedIn(loggedIn);
    ASSERT_TRUE(Step([&] { return hidden == 1; }, 1.0));  // the call's time-out
    if (loggedIn) {
      ASSERT_TRUE(Idle());
      EXPECT_EQ(server.Received("Desk.Resume").size(), 1u);
      EXPECT_FALSE(game->Busy);
      EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
      EXPECT_EQ(game->Players[0].Timer->TotalTimeUsed(), 9);
      ExpectViewsMatchPosition();
    } else {
      driver.Steps(20);
      EXPECT_TRUE(server.Received("Desk.Resume").empty());
      EXPECT_TRUE(game->Busy);
      // A push waits for the lost move; then the network module's resume
      // after its reconnect rebuilds the board from a desk that holds it.
      Push("OnRejectUndo", "{}");
      EXPECT_EQ(online->Waiting(), 1u);
      std::shared_ptr<DeskInfo> resumed = DeskInfo::FromJson(*JObject::Parse(desk));
      ASSERT_TRUE(resumed);
      CChessOnline::Rebuild(*game, CChess::GameInfo, *resumed);
      driver.Step(0);
      EXPECT_EQ(online->Waiting(), 0u);
      EXPECT_TRUE(tips.empty());
      EXPECT_EQ(game->PlayedMoves(), std::vector<int>{kCannon});
      // The exchange takes calls again.
      Push("OnRejectDraw", "{}");
      EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW")});
    }
  }
}

// ---------------------------------------------------------------- engine request

// Red mates with the rook on h9: the black king cannot leave the top row.
const char* kMateInOne = "3k5/8R/9/9/9/9/9/9/9/4K2R1 w";
// Black to move and mated.
const char* kMated = "3k3R1/8R/9/9/9/9/9/9/9/4K4 b";
// Red's rook checks from a9 and a8 in turn while black's king steps between
// e9 and e8; red is mated unless it checks, so the engine keeps checking.
const char* kPerpetual = "4k4/R8/9/9/7r1/9/9/9/8r/3K5 w";
const int kRookCheck = Mv(Sq(3, 4), Sq(3, 3)), kRookBack = Mv(Sq(3, 3), Sq(3, 4));
const int kKingDown = Mv(Sq(7, 3), Sq(7, 4)), kKingUp = Mv(Sq(7, 4), Sq(7, 3));

TEST_F(CChessOnlineTest, EngineRequestAnswersWithoutTouchingTheBoard) {
  const std::vector<int> cycle = {kRookCheck, kKingDown, kRookBack, kKingUp,
                                  kRookCheck, kKingDown, kRookBack, kKingUp};
  struct Case {
    const char* name;
    const char* fen;
    std::vector<int> moves;
    std::string param;
    std::string want;  // the reply's "E", or its "P" as text
    bool error;
  } cases[] = {
      {"wrong side", nullptr, {}, R"({"side":1,"depth":2})", "C_CHESS_REQUESTAI_MOVE", true},
      {"no side", nullptr, {}, R"({"depth":2})", "C_CHESS_REQUESTAI_MOVE", true},
      {"no legal move", kMated, {}, R"({"side":1,"depth":2})", "C_CHESS_REQUESTAI_MOVE", true},
      {"mating move", kMateInOne, {}, R"({"side":0,"depth":5})", "mate", false},
      // Searched at depth 1, whose choice is partly random: any legal move
      // with its verdict.
      {"depth below one", kMateInOne, {}, R"({"side":0,"depth":-3})", "move", false},
      {"one-sided perpetual check", kPerpetual, cycle, R"({"side":0,"depth":5})",
       R"({"mv":)" + std::to_string(kRookCheck) + R"(,"rep":true})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOnline(0, c.moves, c.fen ? c.fen : "");
    std::string before = game->Pos.GenerateFen();
    std::vector<int> played = game->PlayedMoves();
    JObjectPtr reply = AskAI(c.param);
    if (c.error) {
      EXPECT_EQ(reply->Item("E")->OptString(), LocalizedUtil::t(c.want));
    } else {
      EXPECT_TRUE(reply->Item("E")->IsNone());
      if (c.want == "mate" || c.want == "move") {
        // Either rook's move to the top rows mates; the reply names it.
        JObjectPtr p = reply->Item("P")->GetObject();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->Item("rep")->IsNone());
        engine::CChessPosition copy = game->Pos;
        ASSERT_TRUE(copy.legalMove(p->Item("mv")->OptInt(0)));
        ASSERT_TRUE(copy.makeMove(p->Item("mv")->OptInt(0)));
        GameResult r = engine::CheckResult(copy, engine::GameMode::OnlinePvp).result;
        EXPECT_EQ(p->Item("result")->OptInt(-1), static_cast<int>(r));
        if (c.want == "mate") {
          EXPECT_EQ(r, GameResult::Mate);
        }
      } else {
        EXPECT_EQ(reply->Item("P")->ToString(), c.want);
      }
    }
    EXPECT_EQ(game->Pos.GenerateFen(), before);
    EXPECT_EQ(game->PlayedMoves(), played);
    EXPECT_FALSE(game->Busy);
    ExpectViewsMatchPosition();
  }
}

// A long search does not hold the other messages back: pushes and calls are
// handled, and the reply still comes when the search ends.
TEST_F(CChessOnlineTest, MessagesFlowWhileTheEngineSearches) {
  online->AiTimeLimit = 1500;
  online->AiSearch().SetBook(nullptr);
  // A position the opening book does not know.
  StartOnline(0, {}, "r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R w");
  std::string before = game->Pos.GenerateFen();
  auto reply = std::make_shared<std::atomic<bool>>(false);
  server.Request(conn, "Game.RequestAIMove", JObject::Parse(R"({"side":0,"depth":30})"),
                 [reply](const JObject&) { *reply = true; });
  ASSERT_TRUE(Step([&] { return online->Searching(); }));
  for (int i = 0; i < 3; i++) Barrier();
  Push("OnRejectDraw", "{}");
  EXPECT_TRUE(online->Searching());
  EXPECT_FALSE(reply->load());
  EXPECT_EQ(tips.size(), 1u);
  // A second request while one runs is refused at once.
  JObjectPtr second = AskAI(R"({"side":0,"depth":2})");
  EXPECT_EQ(second->Item("E")->OptString(), LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
  ASSERT_TRUE(Step([&] { return reply->load(); }));
  EXPECT_EQ(game->Pos.GenerateFen(), before);
}

}  // namespace
}  // namespace xq::board
