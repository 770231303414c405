// The whole client, headless, in a robot game while its game server goes
// away and comes back on the same port: without its state file the game is
// gone and the board unwinds after the new login; with it the game goes on
// where it stood.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/ClientAssembly.h"
#include "assembly/support/AssembledClient.h"
#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/DisconnectDialog.h"
#include "core/network/NetworkModule.h"
#include "core/start/MenuScene.h"
#include "core/start/ModMenu.h"
#include "engine/CChessUtil.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/board/GameBoard.h"
#include "gameserver/GameServer.h"
#include "lobby/main/MainBoard.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/UiTestDriver.h"
#include "support/LoopWait.h"

namespace xq::assembly {
namespace {

using board::CChess;
using core::Client;
using core::ModMenu;
using core::NetworkModule;
using engine::GameState;
using game::GameBoard;
using gameserver::GameServer;

class ServerRestart : public testing::AssembledClient {
 protected:
  void SetUp() override {
    AssembleAgainstFreePort("restart-player");
    const char* data = std::getenv("XQ_DATA_DIR");
    dir = std::filesystem::path(data ? data : std::filesystem::temp_directory_path().string()) /
          "server-restart" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void StopServer() override { server.reset(); }

  void StartServer(const std::string& statePath = {}) {
    server = std::make_unique<GameServer>();
    GameServer::Options o;
    o.port = port;
    // These walks go from the login straight to the main board.
    o.newAccounts = false;
    o.statePath = statePath;
    std::string error;
    ASSERT_TRUE(server->Start(o, &error)) << error;
  }
  // The server dies at once, as under kill -9: the line is cut without a
  // close handshake and whatever was not in its state file is gone.
  void KillServer() {
    server->Drop();
    server->Stop();
    server.reset();
  }
  bool StepUntil(const std::function<bool()>& done, double dt = 0, double wallSeconds = 20) {
    return test::StepUntil(ui.time(), done, dt, wallSeconds);
  }
  std::string Trail() const {
    std::string out;
    for (auto& l : log.Lines())
      if (l.text.find("OrrinCenter") == std::string::npos) out += l.text + "\n";
    if (server)
      for (auto& f : server->Frames())
        out += (f.fromClient ? "> " : "< ") + f.text.substr(0, 200) + "\n";
    return out;
  }

  // From the menu scene to a robot game through the main board's entry.
  CChess* StartRobotGame() {
    ui.scene().LoadScene(core::MenuScene::kSceneName);
    ui.Step();
    EXPECT_TRUE(StepUntil([&] { return TopScreen<lobby::MainBoard>() != nullptr; })) << Trail();
    GameBoard::JoinRobotDesk();
    EXPECT_TRUE(StepUntil([] {
      return GameBoard::Ins() && CChess::Ins() && CChess::Ins()->State == GameState::Playing;
    })) << Trail();
    return CChess::Ins();
  }
  // Plays a legal move of the player's and waits until the robot answered.
  bool PlayOneMove(CChess& chess) {
    if (!StepUntil([&] { return chess.AcceptsLocalMove() && !GameBoard::Ins()->IsWaiting(); },
                   0.05))
      return false;
    int before = chess.TotalMoves();
    for (int mv : chess.Pos.GenerateMoves()) {
      if (!chess.Pos.legalMove(mv) || !chess.Pos.makeMove(mv)) continue;
      chess.Pos.UndoMakeMove();
      if (!chess.AddMove(engine::CChessUtil::SRC(mv), engine::CChessUtil::DST(mv), false))
        return false;
      break;
    }
    return StepUntil([&] { return chess.TotalMoves() >= before + 2 && chess.AcceptsLocalMove(); },
                     0.05);
  }

  std::unique_ptr<GameServer> server;
  std::filesystem::path dir;
};

TEST_F(ServerRestart, WithoutItsStateTheRefusedReconnectLogsInAgainAndTheGoneGamesBoardUnwinds) {
  StartServer();
  CChess* chess = StartRobotGame();
  ASSERT_NE(chess, nullptr);
  ASSERT_TRUE(PlayOneMove(*chess)) << Trail();

  KillServer();
  ASSERT_TRUE(StepUntil([&] { return !LoggedIn(); }));
  StartServer();
  // The kept token means nothing to the new server: it refuses the
  // reconnect, the player is told, and the account login follows.
  ASSERT_TRUE(StepUntil(
      [&] {
        ui.Step(0.1);
        return LoggedIn() && !server->Received("User.Login").empty();
      },
      0, 30))
      << Trail();
  EXPECT_EQ(server->Received("User.Reconnect").size(), 1u);
  // Once logged in, the board of the game the server no longer has goes.
  EXPECT_TRUE(StepUntil(
      [&] {
        ui.Step(0.1);
        return GameBoard::Ins() == nullptr;
      },
      0, 10))
      << Trail();
  EXPECT_TRUE(StepUntil([&] { return TopScreen<lobby::MainBoard>() != nullptr; }, 0.1, 5))
      << Trail();
  // The refusal was shown before the new login; the unwind closed it with
  // the board it was about.
  EXPECT_TRUE(log.Contains("shows AlphaBGBlock+CommonDialog"));
  EXPECT_EQ(TopScreen<framework::CommonDialog>(), nullptr);
}

TEST_F(ServerRestart, OnItsStateFileTheRobotGameGoesOnWhereItStood) {
  std::string state = (dir / "server-state.json").string();
  StartServer(state);
  CChess* chess = StartRobotGame();
  ASSERT_NE(chess, nullptr);
  ASSERT_TRUE(PlayOneMove(*chess)) << Trail();
  std::vector<int> played = chess->PlayedMoves();
  ASSERT_EQ(played.size(), 2u);

  KillServer();
  ASSERT_TRUE(StepUntil([&] { return !LoggedIn(); }));
  StartServer(state);
  ASSERT_EQ(server->StateProblem(), "");
  // The kept token still holds: the client reconnects, resumes the desk and
  // rebuilds the open board from it.
  ASSERT_TRUE(StepUntil(
      [&] {
        ui.Step(0.1);
        return LoggedIn() && !server->Received("Desk.Resume").empty();
      },
      0, 30))
      << Trail();
  EXPECT_TRUE(server->Received("User.Login").empty());
  ASSERT_TRUE(StepUntil([&] { return chess->AcceptsLocalMove(); }, 0.05)) << Trail();
  ASSERT_EQ(GameBoard::Ins() != nullptr, true);
  ASSERT_EQ(CChess::Ins(), chess) << "the same board stays open";
  EXPECT_EQ(chess->State, GameState::Playing);
  EXPECT_EQ(chess->PlayedMoves(), played);
  // And the game goes on: the next move reaches the robot, which answers.
  ASSERT_TRUE(PlayOneMove(*chess)) << Trail();
  EXPECT_EQ(chess->PlayedMoves().size(), 4u);
  EXPECT_EQ(server->Received("Game.AddMove").size(), 1u);
}

}  // namespace
}  // namespace xq::assembly
