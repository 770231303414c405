// The game screen on an online desk against the local game server's robot,
// over a real loopback socket: the main board's entry joins a desk, the
// start push starts the board, the player taps moves to the server's
// verdict, and the screen's undo button asks the server for a take-back.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/board/GameBoard.h"
#include "game/board/GameEventState.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using board::CChess;
using engine::GameMode;
using engine::GameState;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;
using runtime::GameObject;

class OnlineStack final : public runtime::ComponentOf<OnlineStack, framework::UIMod<OnlineStack>> {
 public:
  static constexpr const char* kTypeName = "OnlineStack";
};

class GameBoardOnlineTest : public ::testing::Test {
 protected:
  GameBoardOnlineTest() : driver(0.05) {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(true);
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::Localization::Init(framework::LanguageEnum::zh);
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    runtime::UseResourceSpriteSheets();
    framework::RegisterUiComponents();
    framework::RegisterLocalisationComponents();
    GameBoard::RegisterComponents();
    backend = runtime::SdlRenderBackend::CreateOffscreen(720, 1280);
    runtime::Scene::Ins().SetBackend(backend.get());
    auto* root = GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    root->AddComponent<runtime::CanvasScaler>()->referenceResolution = {720, 1280};
    stack = root->AddComponent<OnlineStack>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
    dir = std::filesystem::temp_directory_path() / "xq_game_shots";
    std::filesystem::create_directories(dir);
  }
  ~GameBoardOnlineTest() override {
    net.reset();
    ws.reset();
    server.reset();
    core::ClientLink::SetLoggedIn(false);
    runtime::Scene::Ins().SetBackend(nullptr);
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(false);
    framework::ResetSecurityKeys();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    runtime::ResManager::Drop();
  }

  // Starts the server on a free port and logs in over a real socket as
  // "online-ui".
  void StartAndLogIn() {
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server->Start(o, &error)) << error;
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server->Url();
    ws->Config.PingTimeout = 1000;
    ws->Connect();
    ASSERT_TRUE(test::StepUntil(
        driver, [&] { return ws->IsConnected(); }, 0));
    net = std::make_unique<WsNetwork>(*ws);
    std::optional<RPCResp> login;
    ws->ReqNow(
        "User.Login",
        JObject::Parse(R"({"pkgType":"desktop","udid":"dev-2","data":{"openid":"online-ui"},)"
                       R"("lang":"zh","tv":false,"timezone":8})"),
        [&](const RPCResp& r) { login = r; });
    ASSERT_TRUE(test::StepUntil(
        driver, [&] { return login.has_value(); }, 0));
    ASSERT_TRUE(login->Success());
    core::ClientLink::SetLoggedIn(true);
  }

  // The robot plays black at depth 1; the own move's reply comes late, so
  // the robot's answer reaches the board while the move is still on its way.
  void Connect(double replyDelay) {
    gameserver::RobotOptions options;
    options.depth = 1;
    options.playerSide = 0;
    options.seed = 3;
    server = std::make_unique<GameServer>();
    auto actions = gameserver::RobotDeskActions(options);
    gameserver::Handler move = actions.at("Game.AddMove");
    for (auto& [action, handler] : actions) server->On(action, handler);
    server->On("Game.AddMove",
               [move, replyDelay](const gameserver::Call& c, gameserver::Session& s) {
                 return move(c, s).After(replyDelay);
               });
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
  }

  // The server's own desks, robot at depth 1; the player logs in as
  // "online-ui".
  void ConnectDesks() {
    server = std::make_unique<GameServer>();
    gameserver::RobotOptions options;
    options.depth = 1;
    options.seed = 3;
    server->Desks().Configure(options);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
  }
  // A desk set up for the player, joined through the main board's entry.
  GameBoard* JoinDesk(const gameserver::DeskSetup& desk) {
    EXPECT_NE(server->SetDesk(desk), 0) << "the desk setup is not sound";
    GameBoard::JoinRobotDesk(desk.mode);
    EXPECT_TRUE(test::StepUntil(
        driver, [&] { return !server->Received("Desk.Join").empty() && GameBoard::Ins(); }, 0, 10));
    driver.Steps(3);
    return GameBoard::Ins();
  }
  static gameserver::DeskSetup MyDesk(gameserver::SeatSetup opponent,
                                      GameState state = GameState::Prepare) {
    gameserver::DeskSetup d;
    d.state = state;
    d.seats[0] = gameserver::SeatSetup::ClientSeat("online-ui");
    d.seats[1] = std::move(opponent);
    return d;
  }

  // Joins through the main board's entry and waits for the start push.
  CChess* Join() {
    GameBoard::JoinRobotDesk();
    EXPECT_TRUE(test::StepUntil(
        driver,
        [] {
          return GameBoard::Ins() && CChess::Ins() && CChess::Ins()->State == GameState::Playing;
        },
        0));
    return CChess::Ins();
  }

  bool PlayerTurn(CChess& chess) {
    return test::StepUntil(
        driver,
        [&] {
          GameBoard* b = GameBoard::Ins();
          return chess.State == GameState::End ||
                 (chess.AcceptsLocalMove() && b && b->Online()->Waiting() == 0 && !b->IsWaiting());
        },
        0.05, 20);
  }

  void TapSquare(int sq) {
    CChess* c = CChess::Ins();
    runtime::Vector2 world = c->Board->transform().TransformPoint(c->Board->SqToPos(sq));
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectPointerDown(world.x, 1280 - world.y);
    events.InjectPointerUp(world.x, 1280 - world.y);
    driver.Step(0);
  }
  void TapObject(const runtime::Component& c) {
    auto r = runtime::ScreenRectOf(c.transform(), 1280.0f);
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectPointerDown(r.x + r.w / 2, r.y + r.h / 2);
    events.InjectPointerUp(r.x + r.w / 2, r.y + r.h / 2);
    driver.Step(0);
  }
  int RandomLegalMove(CChess& chess, std::mt19937& rng) {
    auto& pos = chess.Pos;
    std::vector<int> legal;
    for (int mv : pos.GenerateMoves()) {
      if (!pos.legalMove(mv) || !pos.makeMove(mv)) continue;
      pos.UndoMakeMove();
      legal.push_back(mv);
    }
    return legal.empty() ? 0
                         : legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
  }
  void Shoot(const std::string& name) {
    driver.Step();
    EXPECT_TRUE(backend->SavePng((dir / (name + ".png")).string()));
  }

  runtime::ScopedMemoryPrefs prefs;
  runtime::TestDriver driver;
  std::unique_ptr<runtime::SdlRenderBackend> backend;
  OnlineStack* stack = nullptr;
  std::filesystem::path dir;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> net;
};

TEST_F(GameBoardOnlineTest, WholeRobotGameByTapsEndsWithTheServersVerdict) {
  Connect(0.05);
  CChess* chess = Join();
  ASSERT_NE(chess, nullptr);
  EXPECT_EQ(CChess::GameInfo.Mode, GameMode::OnlinePvp);
  EXPECT_EQ(chess->Players[0].AiDepth, 0);
  EXPECT_EQ(chess->Players[1].AiDepth, -1);
  GameBoard* screen = GameBoard::Ins();
  EXPECT_EQ(screen->TopName->text(), "机器人");  // the desk's seats name the players
  std::mt19937 rng(21);
  bool sawWaiting = false;
  for (int ply = 0; ply < 400; ply++) {
    ASSERT_TRUE(PlayerTurn(*chess)) << "ply " << ply;
    if (chess->State == GameState::End) break;
    int mv = RandomLegalMove(*chess, rng);
    ASSERT_NE(mv, 0);
    TapSquare(mv & 255);
    TapSquare(mv >> 8);
    ASSERT_TRUE(chess->Busy) << "the tap sent no move";
    sawWaiting = sawWaiting || screen->IsWaiting();
    if (ply == 3) Shoot("online_waiting");
  }
  // The server's finish brings the verdict.
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return !chess->Busy && screen->VerdictPanel->activeSelf(); }, 0.05));
  EXPECT_TRUE(sawWaiting);
  EXPECT_EQ(chess->State, GameState::End);
  EXPECT_NE(chess->Result, engine::GameResult::None);
  EXPECT_TRUE(screen->VerdictPanel->activeSelf());
  // The verdict, and under it the game's coins when the field's entry or
  // reward moved them.
  EXPECT_EQ(screen->VerdictText->text().rfind(screen->VerdictLine(), 0), 0u);
  EXPECT_TRUE(server->Received("Desk.Resume").empty()) << "a move was refused or lost";
  Shoot("online_verdict");
}

TEST_F(GameBoardOnlineTest, UndoButtonAsksTheServerAndTheBoardFollowsItsTakeBack) {
  Connect(0);
  CChess* chess = Join();
  ASSERT_NE(chess, nullptr);
  std::mt19937 rng(4);
  for (int i = 0; i < 2; i++) {
    ASSERT_TRUE(PlayerTurn(*chess));
    int mv = RandomLegalMove(*chess, rng);
    TapSquare(mv & 255);
    TapSquare(mv >> 8);
  }
  ASSERT_TRUE(PlayerTurn(*chess));
  ASSERT_EQ(chess->TotalMoves(), 4);
  GameBoard* screen = GameBoard::Ins();
  TapObject(*screen->UndoBtn);
  EXPECT_TRUE(server->Received("Game.RequestUndo").empty()) << "sent before the confirmation";
  framework::UIGroup* g = stack->TopGroup();
  framework::CommonDialog* asked = nullptr;
  if (g)
    for (auto& item : g->items)
      if (item.Instance && !asked) asked = item.Instance->GetComponent<framework::CommonDialog>();
  ASSERT_NE(asked, nullptr) << "no confirmation shown";
  asked->BtnConfirm->onClick.Invoke();
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return chess->TotalMoves() == 2 && !chess->Busy; }, 0.05));
  EXPECT_EQ(server->Received("Game.RequestUndo").size(), 1u);
  EXPECT_TRUE(chess->AcceptsLocalMove());
  // The hint button offers a draw online: it never plays a move itself.
  EXPECT_EQ(screen->HintBtn->transform()
                .Find("Label")
                ->gameObject()
                .GetComponent<runtime::Text>()
                ->text(),
            framework::LocalizedUtil::t("GameBoard_Online_DrawBtn"));
}

// The draw button's offer is refused by the desk; the menu's give-up gives up
// after its confirmation, and the server's finish ends the game.
TEST_F(GameBoardOnlineTest, DrawAndGiveUpGoThroughTheirConfirmations) {
  Connect(0);
  CChess* chess = Join();
  ASSERT_NE(chess, nullptr);
  ASSERT_TRUE(PlayerTurn(*chess));
  GameBoard* screen = GameBoard::Ins();
  auto confirm = [&] {
    framework::UIGroup* g = stack->TopGroup();
    framework::CommonDialog* d = nullptr;
    if (g)
      for (auto& item : g->items)
        if (item.Instance && !d) d = item.Instance->GetComponent<framework::CommonDialog>();
    EXPECT_NE(d, nullptr) << "no confirmation shown";
    if (d) d->BtnConfirm->onClick.Invoke();
    driver.Step(0);
  };
  TapObject(*screen->HintBtn);
  EXPECT_TRUE(server->Received("Game.RequestDraw").empty()) << "sent before the confirmation";
  confirm();
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return server->Received("Game.RequestDraw").size() == 1; }, 0.05));
  driver.Steps(10);
  EXPECT_EQ(chess->State, GameState::Playing);  // the robot refuses draws
  screen->OnGiveUpClick();
  confirm();
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return screen->VerdictPanel->activeSelf(); }, 0.05));
  EXPECT_EQ(server->Received("Game.GiveUp").size(), 1u);
  EXPECT_EQ(chess->Result, engine::GameResult::GiveUp);
  EXPECT_EQ(chess->WinSide, 1);
  EXPECT_EQ(GameBoard::Ins(), screen);  // giving up does not leave the board
}

// A waiting desk shows the panel, the matching mark while the other seat is
// empty, and the own ready countdown once the opponent is ready.
TEST_F(GameBoardOnlineTest, AWaitingDeskShowsThePanelMatchingAndTheCountdown) {
  ConnectDesks();
  struct Case {
    const char* what;
    gameserver::SeatSetup opponent;
    bool matching, countdown, offline;
  } cases[] = {
      {"opponent absent", gameserver::SeatSetup{}, true, false, false},
      {"opponent ready", gameserver::SeatSetup::ScriptedSeat("江边客", true), false, true, false},
      {"opponent not ready", gameserver::SeatSetup::ScriptedSeat("江边客", false), false, false,
       false},
      {"opponent offline", gameserver::SeatSetup::ScriptedSeat("江边客", false, false), false,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBoard* b = JoinDesk(MyDesk(c.opponent));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->deskInfo);
    EXPECT_EQ(b->deskInfo->state, GameState::Prepare);
    EXPECT_TRUE(b->onlinePanel->gameObject().activeSelf());
    EXPECT_EQ(b->onlinePanel->oppMatchingNode->activeSelf(), c.matching);
    EXPECT_EQ(b->playerInfoItemBottom->ReadyCountdownRunning(), c.countdown);
    EXPECT_EQ(b->playerInfoItemTop->offlineNode->activeSelf(), c.offline);
    EXPECT_TRUE(static_cast<bool>(net->Router().Get("Desk.OnStart")));
    if (c.countdown) Shoot("desk_waiting_countdown");
    b->OnLeave();
    driver.Step();
  }
}

// A playing desk is rebuilt from its state: the moves so far on the board
// and both clocks as the server counted them.
TEST_F(GameBoardOnlineTest, APlayingDeskReplaysItsMovesWithBothClocks) {
  ConnectDesks();
  gameserver::DeskSetup desk =
      MyDesk(gameserver::SeatSetup::ScriptedSeat("江边客", true), GameState::Playing);
  desk.seats[0].timeUsed = 100;
  desk.seats[1].timeUsed = 40;
  desk.moves = {0xa4 | (0x74 << 8), 0x54 | (0x64 << 8)};
  desk.stepUsedMs = 3000;
  GameBoard* b = JoinDesk(desk);
  ASSERT_NE(b, nullptr);
  CChess& chess = *b->Chess;
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return chess.State == GameState::Playing; }, 0, 5));
  EXPECT_EQ(chess.TotalMoves(), 2);
  EXPECT_FALSE(b->onlinePanel->gameObject().activeSelf());
  ASSERT_TRUE(chess.Players[0].HasClock());
  EXPECT_EQ(chess.Players[0].Timer->TotalTimeUsed(), 100);
  EXPECT_EQ(chess.Players[1].Timer->TotalTimeUsed(), 40);
  EXPECT_TRUE(chess.AcceptsLocalMove()) << "red to move, the own side";
  // Both seats are ready at a running game: nobody counts down to get ready.
  EXPECT_FALSE(b->playerInfoItemBottom->ReadyCountdownRunning());
  Shoot("desk_playing_clocks");
}

TEST_F(GameBoardOnlineTest, AnEndedDeskRunsTheEndOfTheGame) {
  ConnectDesks();
  gameserver::DeskSetup desk =
      MyDesk(gameserver::SeatSetup::ScriptedSeat("江边客", true), GameState::End);
  desk.moves = {0xa4 | (0x74 << 8)};
  desk.result = engine::GameResult::GiveUp;
  desk.winner = 0;
  GameBoard* b = JoinDesk(desk);
  ASSERT_NE(b, nullptr);
  // An ended desk waits for the next game: its panel shows, and the resync
  // from its state (the network's resume of an open board) runs the end.
  ASSERT_TRUE(b->deskInfo);
  EXPECT_EQ(b->deskInfo->winner, 0);
  b->RefreshOnline(b->deskInfo);
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return b->VerdictPanel->activeSelf(); }, 0, 5));
  EXPECT_EQ(b->Chess->State, GameState::End);
  EXPECT_EQ(b->Chess->WinSide, 0);
  EXPECT_EQ(b->Chess->Result, engine::GameResult::GiveUp);
}

// Leaving a desk game before any move was played is no leave while playing.
TEST_F(GameBoardOnlineTest, ClosingADeskGameWithNoMoveCallsNoLeaveWhilePlaying) {
  struct Counting final : GameEventState {
    int* calls;
    explicit Counting(int* c) : calls(c) {}
    void leaveWhilePlaying() override { ++*calls; }
  };
  ConnectDesks();
  GameBoard* b =
      JoinDesk(MyDesk(gameserver::SeatSetup::ScriptedSeat("江边客", true), GameState::Playing));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return b->Chess->State == GameState::Playing; }, 0, 5));
  ASSERT_EQ(b->Chess->TotalMoves(), 0);
  int calls = 0;
  b->eventState = std::make_unique<Counting>(&calls);
  b->OnLeave();
  driver.Step();
  EXPECT_EQ(GameBoard::Ins(), nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(net->Router().Get("Desk.OnStart")) << "the board's handlers went with it";
  EXPECT_FALSE(net->Router().Get("Game.OnAddMove"));
}

// A friend battle's desk the player holds no invitation for closes at once.
TEST_F(GameBoardOnlineTest, AFriendDeskWithoutAnInvitationCloses) {
  ConnectDesks();
  gameserver::DeskSetup desk = MyDesk(gameserver::SeatSetup::ScriptedSeat("江边客", false));
  desk.mode = engine::OnlineGameMode::Friend;
  ASSERT_NE(server->SetDesk(desk), 0);
  GameBoard::JoinRobotDesk(desk.mode);
  // The join's reply has come back when nothing is on the wire any more.
  ASSERT_TRUE(test::StepUntil(
      driver,
      [&] {
        return !server->Received("Desk.Join").empty() && ws->QueuedCount() == 0 &&
               ws->InFlightCount() == 0;
      },
      0, 10));
  driver.Steps(2);
  EXPECT_EQ(GameBoard::Ins(), nullptr);
  EXPECT_FALSE(GameBoard::isOpen);
  EXPECT_FALSE(net->Router().Get("Desk.OnStart"));
}

// Once both seats are ready the server's start ends every countdown and the
// game runs.
TEST_F(GameBoardOnlineTest, TheStartEndsTheReadyCountdownsAndHidesThePanel) {
  ConnectDesks();
  GameBoard* b = JoinDesk(MyDesk(gameserver::SeatSetup::ScriptedSeat("江边客", true)));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->playerInfoItemBottom->ReadyCountdownRunning());
  json::JObjectPtr ready = JObject::New();
  ready->Add("ready", true);
  core::INetworkReq::Current().Req("Desk.ChangeReady", ready, false, nullptr, false, true);
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return b->Chess->State == GameState::Playing; }, 0, 10));
  EXPECT_FALSE(b->playerInfoItemBottom->ReadyCountdownRunning());
  EXPECT_FALSE(b->playerInfoItemTop->ReadyCountdownRunning());
  EXPECT_FALSE(b->onlinePanel->gameObject().activeSelf());
}

}  // namespace
}  // namespace xq::game
