// A robot game over the client's real network module and the local game
// server on loopback, with the line dropped before, at and after an own move
// (seeded runs): after the reconnect exactly one desk resume goes out, the
// board follows the server's desk with every move applied once, the player is
// told of a move the server never got, and the game goes on. Waiting for I/O
// steps frames of no length; the reconnect's second runs on the test clock.

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/CChessOnline.h"
#include "board/DeskInfo.h"
#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/client/TimerModule.h"
#include "core/links/ClientLink.h"
#include "core/links/ModuleFactories.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/dialogs/Black.h"
#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"
#include "json/JToken.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"

namespace xq::board {
namespace {

using engine::GameState;
using framework::LocalizedUtil;
using framework::RPCResp;
using gameserver::GameServer;
using gameserver::Reply;
using json::JObject;
using json::JObjectPtr;

// Where the line is cut.
enum class Drop {
  BeforeMove,     // on the player's turn, before the move is made
  AtMoveLost,     // the move's call reaches a line that is cut before the server plays it
  AtMoveApplied,  // the server plays the move, then the line is cut before its reply
  AfterMove,      // the move's reply has come; the line is cut right after
};

const char* Name(Drop d) {
  switch (d) {
    case Drop::BeforeMove:
      return "before the move";
    case Drop::AtMoveLost:
      return "at the move, not received";
    case Drop::AtMoveApplied:
      return "at the move, received";
    case Drop::AfterMove:
      return "after the move";
  }
  return "";
}

class LineDropScenario : public testing::BoardFixture {
 protected:
  void SetUp() override {
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host_);
    host_->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    // The curtain both resumes fade with: a new fade ends the running one.
    auto* curtain = runtime::GameObject::Create("Black");
    auto* group = curtain->AddComponent<runtime::CanvasGroup>();
    auto* black = curtain->AddComponent<framework::Black>();
    black->CanvasGroup = runtime::Ref(group);

    gameserver::RobotOptions options;
    options.depth = 1;
    options.thinkMillis = 200;
    options.playerSide = 0;
    options.seed = 5;
    for (auto& [action, handler] : gameserver::RobotDeskActions(options)) {
      server_.On(action, handler);
      robot_[action] = handler;
    }
    // The own move's call, with the line cut where the run says.
    server_.On("Game.AddMove", [this](const gameserver::Call& c, gameserver::Session& s) {
      Drop cut = cutAt_.exchange(Drop::BeforeMove);
      if (armed_.exchange(false)) {
        if (cut == Drop::AtMoveLost) {
          s.server.Drop(c.conn);
          return Reply::Withhold();
        }
        if (cut == Drop::AtMoveApplied) {
          (void)robot_.at("Game.AddMove")(c, s);
          s.server.Drop(c.conn);
          return Reply::Withhold();
        }
      }
      return robot_.at("Game.AddMove")(c, s);
    });
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
  }
  void TearDown() override {
    online_.reset();
    core::Client::Destroy();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    server_.Stop();
    runtime::ResManager::Drop();
  }

  // A client with its real network module, logged in with an account of its
  // own, on a robot desk whose game has started.
  void StartClient(const std::string& account) {
    core::ModuleFactories f;
    for (size_t i = 0; i < core::kModuleOrder.size(); i++) {
      std::string name(core::kModuleOrder[i]);
      f.push_back({name, [this, i, account]() -> std::unique_ptr<core::BaseModule> {
                     if (i == 4) {
                       auto n = std::make_unique<core::NetworkModule>();
                       n->UrlOverride = server_.Url();
                       net_ = n.get();
                       Hook(account);
                       return n;
                     }
                     if (i == 1) return std::make_unique<core::NativeModule>();
                     if (i == 8) return std::make_unique<core::TimerModule>();
                     return std::make_unique<core::StandInModule>();
                   }});
    }
    core::Client* client = core::Client::Create(std::move(f));
    ASSERT_TRUE(client);
    client->Config->CanAutoLogin = true;
    client->Init({});
    ASSERT_TRUE(Step([&] { return net_ && net_->IsLogin(); }));

    CChessOnline::Screen screen;
    screen.Tip = [this](const std::string& text) { tips_.push_back(text); };
    online_ = std::make_unique<CChessOnline>(*game, screen);
    online_->Register(&net_->Router());
    net_->Router().Register("Desk", life_.Token(),
                            {{"OnStart", [this](const framework::RPCReqPtr& req) {
                                GameInfo info =
                                    GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10);
                                info.MySide = req->Param->Item("side")->OptInt(0);
                                info.AiDepth0 = info.MySide == 0 ? 0 : -1;
                                info.AiDepth1 = info.MySide == 1 ? 0 : -1;
                                game->StartGame(info, std::nullopt);
                                starts_++;
                              }}});
    std::optional<RPCResp> joined;
    net_->Req("Desk.Join", JObject::Parse(R"({"mode":3,"index":0})"), false,
              [&](const RPCResp& r) { joined = r; });
    ASSERT_TRUE(Step([&] { return joined.has_value(); }));
    ASSERT_TRUE(joined->Success()) << joined->Error.value_or("");
    ASSERT_TRUE(Step([&] { return starts_ > 0; }));
  }

  void Hook(const std::string& account) {
    core::NetworkLinks& h = net_->Links;
    h.Login = [account](bool, std::function<void(JObjectPtr)> done) {
      JObjectPtr data = JObject::New();
      data->Add("type", 1);
      data->Add("openid", account);
      data->Add("token", "t");
      done(data);
    };
    h.Tip = [this](const std::string& t) { tips_.push_back(t); };
    h.Alert = [this](const std::string& t) { tips_.push_back("alert " + t); };
    h.ShowWait = [](bool) {};
    h.HideWait = [] {};
    h.GameBoard = [] { return core::NetworkLinks::BoardMode::OnlinePvp; };
    // The game screen's refresh from a desk state.
    h.RefreshOnline = [this](const JObjectPtr& desk) {
      std::shared_ptr<DeskInfo> info = desk ? DeskInfo::FromJson(*desk) : nullptr;
      if (info) CChessOnline::Rebuild(*game, CChess::GameInfo, *info);
    };
  }

  template <class Pred>
  bool Step(Pred done, double dt = 0) {
    return test::StepUntil(driver, done, dt, 20);
  }
  // The player may move (or the game is over), and the client is settled.
  bool PlayerTurn() {
    return Step(
        [&] {
          if (game->State == GameState::End) return true;
          framework::WsClient* ws = net_->Ws();
          // The curtain of a resume covers the board until it has cleared.
          framework::Black* curtain = framework::Black::Ins();
          bool covered = curtain && curtain->gameObject().activeSelf();
          return net_->IsLogin() && !covered && game->AcceptsLocalMove() &&
                 online_->Waiting() == 0 && !online_->Resuming() && ws->InFlightCount() == 0 &&
                 ws->QueuedCount() == 0;
        },
        0.05);
  }
  void Click(int mv) { BoardFixture::Click(mv & 255, mv >> 8); }

  // The connection is gone; a second later the client has logged in again.
  void Reconnect() {
    ASSERT_TRUE(Step([&] { return !net_->IsLogin(); }));
    driver.Step(1.0);
    ASSERT_TRUE(Step([&] { return net_->IsLogin(); }));
  }

  size_t Resumes() const { return server_.Received("Desk.Resume").size(); }

  // The server's desk, read once the run's counting is over.
  std::vector<int> ServerMoves() {
    std::optional<RPCResp> r;
    net_->Req("Desk.Resume", nullptr, false, [&](const RPCResp& x) { r = x; });
    EXPECT_TRUE(Step([&] { return r.has_value(); }));
    std::vector<int> out;
    if (!r || !r->Success() || !r->Ret) return out;
    std::shared_ptr<DeskInfo> desk = DeskInfo::FromJson(*r->Ret);
    if (desk && desk->moveList) out = *desk->moveList;
    return out;
  }

  GameServer server_;
  std::map<std::string, gameserver::Handler> robot_;
  std::atomic<Drop> cutAt_{Drop::BeforeMove};
  std::atomic<bool> armed_{false};
  core::NetworkModule* net_ = nullptr;
  std::unique_ptr<CChessOnline> online_;
  runtime::Lifetime life_;
  std::vector<std::string> tips_;
  int starts_ = 0;
  std::shared_ptr<runtime::ScriptedHost> host_ = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

TEST_F(LineDropScenario, GameGoesOnWithEveryMoveOnceAndOneResumePerReconnect) {
  const std::string notSent = LocalizedUtil::t("C_CHESS_MOVE_NOT_SENT");
  int run = 0;
  for (Drop cut : {Drop::BeforeMove, Drop::AtMoveLost, Drop::AtMoveApplied, Drop::AfterMove}) {
    for (uint32_t seed = 1; seed <= 10; seed++, run++) {
      SCOPED_TRACE(std::string(Name(cut)) + ", seed " + std::to_string(seed));
      std::mt19937 rng(seed);
      StartClient("drop-" + std::to_string(run));
      if (HasFatalFailure()) return;
      tips_.clear();
      const int cutPly = std::uniform_int_distribution<int>(0, 3)(rng);
      for (int ply = 0; ply < cutPly + 3; ply++) {
        ASSERT_TRUE(PlayerTurn()) << "ply " << ply;
        if (game->State == GameState::End) break;
        int mv = RandomLegalMove(rng);
        ASSERT_NE(mv, 0);
        if (ply != cutPly) {
          Click(mv);
          continue;
        }
        size_t resumesBefore = Resumes();
        size_t movesBefore = game->PlayedMoves().size();
        switch (cut) {
          case Drop::BeforeMove:
            server_.Drop();
            ASSERT_TRUE(Step([&] { return !net_->IsLogin(); }));
            Click(mv);  // offline: nothing is made
            EXPECT_EQ(game->PlayedMoves().size(), movesBefore);
            break;
          case Drop::AtMoveLost:
          case Drop::AtMoveApplied:
            cutAt_ = cut;
            armed_ = true;
            Click(mv);
            break;
          case Drop::AfterMove:
            Click(mv);
            ASSERT_TRUE(Step([&] { return !game->Busy; }, 0.05));
            server_.Drop();
            break;
        }
        Reconnect();
        if (HasFatalFailure()) return;
        // The resume follows the login; two more seconds show any second one.
        ASSERT_TRUE(Step([&] { return Resumes() > resumesBefore; }, 0.05)) << "no resume";
        ASSERT_TRUE(PlayerTurn()) << "the board stays frozen after the reconnect";
        driver.Steps(40);
        ASSERT_TRUE(PlayerTurn());
        EXPECT_EQ(Resumes(), resumesBefore + 1) << "one resume per reconnect";
        EXPECT_FALSE(online_->Resuming());
        bool lost = cut == Drop::AtMoveLost;
        size_t told = 0;
        for (const std::string& t : tips_) told += t == notSent ? 1 : 0;
        EXPECT_EQ(told, lost ? 1u : 0u) << "a move the server never got is told, once";
        std::vector<int> played = game->PlayedMoves();
        if (cut == Drop::AtMoveApplied || cut == Drop::AfterMove) {
          ASSERT_GT(played.size(), movesBefore);
          EXPECT_EQ(played[movesBefore], mv) << "the received move stands";
        } else if (game->State != GameState::End) {
          EXPECT_EQ(played.size(), movesBefore) << "the move never got is not on the board";
        }
      }
      // The game went on, and the board holds the server's moves, each once.
      ASSERT_TRUE(PlayerTurn());
      EXPECT_EQ(game->PlayedMoves(), ServerMoves());
      ExpectViewsMatchPosition();
      online_.reset();
      core::Client::Destroy();
      net_ = nullptr;
      life_.Reset();
      starts_ = 0;
    }
  }
}

}  // namespace
}  // namespace xq::board

namespace xq::board {
namespace {

// The controller reads the desk again; before its fade reaches full black a
// second fade starts (the network module's resume), which ends the first one
// early. The board is still rebuilt and takes moves again.
TEST_F(LineDropScenario, AResumeWhoseFadeIsCutShortStillRebuilds) {
  StartClient("cut-fade");
  if (HasFatalFailure()) return;
  std::mt19937 rng(9);
  ASSERT_TRUE(PlayerTurn());
  Click(RandomLegalMove(rng));
  ASSERT_TRUE(PlayerTurn());
  size_t before = Resumes();
  online_->Resume();
  ASSERT_TRUE(Step([&] { return Resumes() > before && net_->Ws()->InFlightCount() == 0; }));
  ASSERT_TRUE(online_->Resuming());
  driver.Step(0.1);  // the controller's fade is under way, not yet black
  bool second = false;
  framework::Black::FadeOutIn(0.6f, [&] { second = true; });
  driver.Steps(30);
  EXPECT_TRUE(second);
  EXPECT_FALSE(online_->Resuming()) << "the controller stays resuming";
  ASSERT_TRUE(PlayerTurn());
  EXPECT_EQ(game->PlayedMoves(), ServerMoves());
}

}  // namespace
}  // namespace xq::board
