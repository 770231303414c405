// The app started again while the server holds its running robot game: the
// first login names the desk, the resume opens the game board on it with the
// moves played so far, and the game goes on.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/client/TimerModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/links/ModuleFactories.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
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
#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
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
using engine::GameState;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;
using json::JObjectPtr;
using runtime::GameObject;

// Both the menu and the tip stack are set to the one instance of this type, so a dialog opened
// through either is found in its top group.
class RestartStack final
    : public runtime::ComponentOf<RestartStack, framework::UIMod<RestartStack>> {
 public:
  static constexpr const char* kTypeName = "RestartStack";
};

// Runs the client against an in-process server. The fixture prepares the scene, resources and
// native host but does not start the server: a test registers the desk handlers, starts it, calls
// PlayBeforeRestart for the first run and then StartClient for the second. The server outlives
// both runs, which is what keeps the desk alive between them.
class GameBoardRestart : public ::testing::Test {
 protected:
  GameBoardRestart() : driver(0.05) {
    // Scene, tweens, templates and keys are process-wide, so they are reset here before the setup
    // and again in the destructor; otherwise one test's state would reach the next.
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    core::NativeModule::ResetHost();
    // The host that was installed before is kept so the destructor can put it back.
    previousHost = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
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
    stack = root->AddComponent<RestartStack>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
  }
  ~GameBoardRestart() override {
    // The client goes first, while the server, host and scene it was running on still exist.
    core::Client::Destroy();
    server.Stop();
    runtime::InstallHost(previousHost);
    core::NativeModule::ResetHost();
    // The scene was given only a raw pointer to the backend. It is cleared here because the
    // fixture's own backend is destroyed after this body ends.
    runtime::Scene::Ins().SetBackend(nullptr);
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    framework::ResetSecurityKeys();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    runtime::ResManager::Drop();
  }

  // The run before the restart: a robot desk joined and one move played,
  // then the app is gone without leaving the desk.
  std::vector<int> PlayBeforeRestart() {
    // A bare socket client plays this run, without Client or its modules, so what the second run
    // knows of the desk has to come from the server. The server must already be started, since its
    // address is read here.
    WsClient ws(runtime::MakeWebSocketTransport({}));
    ws.URL = server.Url();
    ws.Config.PingTimeout = 1000;
    ws.Connect();
    EXPECT_TRUE(test::StepUntil(driver, [&] { return ws.IsConnected(); }));
    // Turns a callback request into a blocking call by stepping the driver until the reply is in.
    // Without a reply the expectation fails and a default response is returned.
    auto call = [&](const std::string& action, const std::string& param) {
      std::optional<RPCResp> reply;
      ws.ReqNow(action, JObject::Parse(param), [&](const RPCResp& r) { reply = r; });
      EXPECT_TRUE(test::StepUntil(driver, [&] { return reply.has_value(); }));
      return reply.value_or(RPCResp());
    };
    // The openid is the same one StartClient's login link gives, so the server takes both runs for
    // the same player and finds the desk again.
    EXPECT_TRUE(call("User.Login", R"({"pkgType":"desktop","udid":"dev-r","data":{"type":1,)"
                                   R"("openid":"restart","token":"t"},"lang":"zh","tv":false,)"
                                   R"("timezone":8})")
                    .Success());
    EXPECT_TRUE(call("Desk.Join", R"({"mode":3,"index":0})").Success());
    // A move packs the from square in the low byte and the to square in the next one; a square is
    // column + 16 * row. Here from is 10 + 160 = 170, to is 7 + 160 = 167, and the move is 170 +
    // 256 * 167 = 42922.
    const int cannon = (10 + 16 * 10) + 256 * (7 + 16 * 10);  // h2-e2
    EXPECT_TRUE(call("Game.AddMove", R"({"mv":)" + std::to_string(cannon) + R"(,"result":0,"v":2})")
                    .Success());
    // The robot's answer, then the desk as the server keeps it.
    std::vector<int> moves;
    // Each poll sends its own Desk.Resume and takes over the returned move list; a failed reply
    // leaves the list as it was and is tried again. Two moves are enough: the cannon move and the
    // robot's answer.
    EXPECT_TRUE(test::StepUntil(
        driver,
        [&] {
          RPCResp r = call("Desk.Resume", "{}");
          auto desk = r.Success() && r.Ret ? board::DeskInfo::FromJson(*r.Ret) : nullptr;
          if (desk && desk->moveList) moves = *desk->moveList;
          return moves.size() >= 2;
        },
        0.05));
    // Only the socket is closed and no leave is sent, so the server still holds the desk for this
    // player.
    ws.Close();
    return moves;
  }

  // Returns void because the ASSERT macros need it. The server must be running, as the network
  // module is given its address.
  void StartClient() {
    core::ModuleFactories f;
    for (size_t i = 0; i < core::kModuleOrder.size(); i++) {
      std::string name(core::kModuleOrder[i]);
      // The index is captured by value, so each factory keeps its own position however late it is
      // called.
      f.push_back({name, [this, i]() -> std::unique_ptr<core::BaseModule> {
                     if (i == 4) {
                       auto n = std::make_unique<core::NetworkModule>();
                       n->UrlOverride = server.Url();
                       // Answers at once with fixed login data, so no login screen is needed.
                       n->Links.Login = [](bool, std::function<void(JObjectPtr)> done) {
                         done(JObject::Parse(R"({"type":1,"openid":"restart","token":"t"})"));
                       };
                       n->Links.ShowWait = [](bool) {};
                       n->Links.HideWait = [] {};
                       return n;
                     }
                     if (i == 1) return std::make_unique<core::NativeModule>();
                     if (i == 8) return std::make_unique<core::TimerModule>();
                     return std::make_unique<core::StandInModule>();
                   }});
    }
    core::Client* client = core::Client::Create(std::move(f));
    ASSERT_TRUE(client);
    // Set between Create, after which the config exists, and Init, so the flag is in place before
    // the client starts.
    client->Config->CanAutoLogin = true;
    client->Init({});
    // The screen's links to the network module, as the app sets them.
    GameBoard::WireNetworkLinks();
    // Stops here if the wiring left the link empty, rather than in a later wait for the board.
    ASSERT_TRUE(client->Network && client->Network->Links.ShowOnlineGame);
  }

  runtime::ScopedMemoryPrefs prefs;
  runtime::TestDriver driver;
  std::unique_ptr<runtime::SdlRenderBackend> backend;
  RestartStack* stack = nullptr;
  GameServer server;
  // Created by its initializer, so it is ready when the constructor body installs it.
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost;
};

TEST_F(GameBoardRestart, TheRunningRobotGameOpensAgainWhereItStood) {
  gameserver::RobotOptions options;
  options.depth = 1;
  options.thinkMillis = 200;
  // The player has side 0 and moves first, which the opening move in PlayBeforeRestart depends on.
  options.playerSide = 0;
  options.seed = 3;
  for (auto& [action, handler] : gameserver::RobotDeskActions(options)) server.On(action, handler);
  GameServer::Options o;
  o.port = 0;
  std::string error;
  ASSERT_TRUE(server.Start(o, &error)) << error;
  std::vector<int> before = PlayBeforeRestart();
  ASSERT_EQ(before.size(), 2u);

  // The polls of the first run are already in the server's record, so the later check compares
  // against this count: after three polls it expects four.
  size_t resumes = server.Received("Desk.Resume").size();
  StartClient();
  ASSERT_TRUE(test::StepUntil(
      driver,
      [] {
        GameBoard* b = GameBoard::Ins();
        return b && b->Online() && CChess::Ins() && CChess::Ins()->PlayedMoves().size() >= 2;
      },
      0.05, 20))
      << "the game board did not open on the running desk";
  CChess* chess = CChess::Ins();
  EXPECT_EQ(CChess::GameInfo.Mode, engine::GameMode::OnlinePvp);
  EXPECT_EQ(chess->State, GameState::Playing);
  // Compares the moves themselves and their order, the robot's answer included, not just how many
  // there are.
  EXPECT_EQ(chess->PlayedMoves(), before);
  EXPECT_EQ(server.Received("Desk.Resume").size(), resumes + 1) << "one resume after the login";
  // The game goes on: the player's next move is taken by the server.
  ASSERT_TRUE(test::StepUntil(
      driver,
      [&] { return chess->AcceptsLocalMove() && GameBoard::Ins()->Online()->Waiting() == 0; }, 0.05,
      20));
}

// Without a line to the server, giving up still answers: the reason is shown
// and the board is left; the desk is left after the next login.
TEST_F(GameBoardRestart, GivingUpOfflineLeavesTheBoard) {
  gameserver::RobotOptions options;
  options.depth = 1;
  options.thinkMillis = 200;
  options.playerSide = 0;
  options.seed = 3;
  for (auto& [action, handler] : gameserver::RobotDeskActions(options)) server.On(action, handler);
  GameServer::Options o;
  o.port = 0;
  std::string error;
  ASSERT_TRUE(server.Start(o, &error)) << error;
  ASSERT_EQ(PlayBeforeRestart().size(), 2u);
  StartClient();
  ASSERT_TRUE(test::StepUntil(
      driver, [] { return GameBoard::Ins() && GameBoard::Ins()->Online(); }, 0.05, 20));
  GameBoard* screen = GameBoard::Ins();
  // Waits for the player's turn, so the line is not cut while the robot's answer is still due.
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return CChess::Ins()->AcceptsLocalMove(); }, 0.05, 20));
  // Refusing comes before the drop, so an attempt to reconnect finds the server already closed to
  // it.
  server.SetRefusing(true);
  server.Drop();
  // The client has to notice the loss before the button is pressed; otherwise the give-up would
  // start while it still counts as logged in.
  ASSERT_TRUE(test::StepUntil(driver, [] { return !core::ClientLink::LoggedIn(); }));
  screen->LeaveBtn->onClick.Invoke();
  driver.Step(0);
  // The give-up question, confirmed.
  framework::CommonDialog* dialog = nullptr;
  // Takes the first shown item that carries a CommonDialog. Items without an instance are skipped,
  // and with no top group the pointer stays null for the check below.
  if (framework::UIGroup* g = stack->TopGroup())
    for (auto& item : g->items)
      if (item.Instance && !dialog) dialog = item.Instance->GetComponent<framework::CommonDialog>();
  ASSERT_NE(dialog, nullptr) << "no confirmation shown";
  dialog->BtnConfirm->onClick.Invoke();
  driver.Steps(5);
  // Asks for the current board again instead of using screen, which may no longer be valid once
  // the board is closed.
  EXPECT_EQ(GameBoard::Ins(), nullptr) << "the board stays open with no answer";
  // The server has no record of a give-up, so the board closed without its answer.
  EXPECT_TRUE(server.Received("Game.GiveUp").empty());
}

}  // namespace
}  // namespace xq::game
