// The app's start-up path, headless, against the in-process game server and
// a scripted host: the menu scene starts the client with every layer's
// modules, the start board logs in through the host's store login and the
// main board comes up.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assembly/ClientAssembly.h"
#include "assembly/support/AssembledClient.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/client/TimerModule.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/ConnectDialog.h"
#include "core/network/DisconnectDialog.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "core/player/PlayerModule.h"
#include "core/start/MenuScene.h"
#include "core/start/ModMenu.h"
#include "core/start/StartBoard.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"
#include "lobby/main/MainBoard.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::lobby {
namespace {

using core::Client;
using core::MenuScene;
using core::ModMenu;
using core::NetworkModule;
using gameserver::GameServer;

class StartUpEndToEnd : public assembly::testing::AssembledClient {
 protected:
  void SetUp() override { AssembleAgainstFreePort("e2e-player"); }
  void StopServer() override { server.Stop(); }

  void StartServer() {
    GameServer::Options o;
    o.port = port;
    // These walks go from the login straight to the main board.
    o.newAccounts = false;
    ASSERT_TRUE(server.Start(o));
  }
  void LoadMenu() {
    ui.scene().LoadScene(MenuScene::kSceneName);
    ui.Step();
  }
  // Frames of no length until done, waiting for the socket's own thread.
  bool StepUntil(const std::function<bool()>& done, double wallSeconds = 15) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ui.Step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The client's frames as the server received them.
  std::vector<gameserver::FrameRecord> Calls() const {
    std::vector<gameserver::FrameRecord> out;
    for (auto& f : server.Frames())
      if (f.fromClient && !f.action.empty()) out.push_back(f);
    return out;
  }

  GameServer server;
};

TEST_F(StartUpEndToEnd, StartsLogsInReachesTheMainBoardAndReconnectsAfterADrop) {
  StartServer();
  int connects = 0;
  LoadMenu();
  ASSERT_TRUE(StepUntil([] { return Client::Ins() != nullptr; }));
  NetworkModule::EvtConnect.Register(
      [&](const core::ClientEvent&, const core::EventArgs&) { connects++; });
  ASSERT_TRUE(StepUntil([&] { return TopScreen<MainBoard>() != nullptr; }))
      << "stuck on " << (ModMenu::Ins() && ModMenu::Ins()->TopGroup() ? "a screen" : "nothing");

  // Language and text tables.
  EXPECT_EQ(framework::Localization::Language(), framework::LanguageEnum::zh);
  // Every module in its place, in the fixed order, started.
  Client* c = Client::Ins();
  ASSERT_TRUE(Client::IsInited());
  ASSERT_EQ(c->modList().size(), core::kModuleOrder.size());
  EXPECT_EQ(static_cast<core::BaseModule*>(c->System), c->modList()[0]);
  EXPECT_EQ(static_cast<core::BaseModule*>(c->Native), c->modList()[1]);
  EXPECT_EQ(static_cast<core::BaseModule*>(c->Network), c->modList()[4]);
  EXPECT_EQ(static_cast<core::BaseModule*>(c->Timer), c->modList()[8]);
  EXPECT_NE(c->Stall, nullptr);
  EXPECT_NE(c->Season, nullptr);
  EXPECT_NE(c->Rank, nullptr);
  // Host calls: the bridge's init once, then the store login for the login data.
  EXPECT_EQ(host->CallCount("init"), 1);
  ASSERT_EQ(host->CallCount("login"), 1);
  EXPECT_NE(host->Calls("login")[0].Arg(0).find("deviceid"), std::string::npos);
  // The login frame comes first on the connection, with the host's login
  // data; every other call follows it.
  std::vector<gameserver::FrameRecord> calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().action, "User.Login");
  EXPECT_NE(calls.front().text.find("e2e-player"), std::string::npos);
  EXPECT_EQ(server.Received("User.Login").size(), 1u);
  EXPECT_GT(calls.size(), 1u) << "the module queries follow the login";
  EXPECT_EQ(connects, 1);
  // The main board on top, with the player from the login reply.
  MainBoard* board = TopScreen<MainBoard>();
  EXPECT_TRUE(MainBoard::InMainBoard);
  EXPECT_FALSE(board->txtName->text().empty());
  EXPECT_NE(board->txtCoins->text(), "0");
  EXPECT_EQ(core::ConnectDialog::group.get(), nullptr);
  // The login reply reached the player, bag and item modules: the record and
  // coins the board shows are the player module's, the local item counts
  // were merged, and this was the first login.
  ASSERT_NE(c->Player, nullptr);
  ASSERT_NE(c->Player->Me(), nullptr);
  EXPECT_EQ(board->txtName->text(), c->Player->Me()->Name);
  ASSERT_NE(c->Player->Me()->Coin, nullptr);
  EXPECT_EQ(board->txtCoins->text(), std::to_string(c->Player->Me()->Coin->Amount()));
  EXPECT_GT(c->Player->ID, 0);
  EXPECT_TRUE(c->Player->IsFirstLog);
  EXPECT_EQ(server.Received("User.MergeLocalItem").size(), 1u);

  // The server drops the connection: the client comes back with its token.
  server.ClearFrames();
  server.Drop();
  ASSERT_TRUE(StepUntil([&] { return !LoggedIn(); }));
  // The client's reconnection waits a little game time.
  ASSERT_TRUE(StepUntil([&] {
    ui.Step(0.1);
    return LoggedIn() && connects == 2;
  }));
  ASSERT_FALSE(server.Received("User.Reconnect").empty());
  EXPECT_NE(server.Received("User.Reconnect")[0].text.find("\"token\""), std::string::npos);
  EXPECT_TRUE(server.Received("User.Login").empty());
  EXPECT_EQ(connects, 2);
  EXPECT_NE(TopScreen<MainBoard>(), nullptr) << "the main board stays";
  EXPECT_EQ(TopScreen<core::DisconnectDialog>(), nullptr);
}

TEST_F(StartUpEndToEnd, WithoutAServerTheDisconnectDialogComesAfterTenSecondsThenTheLogin) {
  LoadMenu();
  ASSERT_TRUE(StepUntil([&] { return core::StartBoard::Group.get() != nullptr; }));
  ASSERT_TRUE(StepUntil([&] { return ModMenu::Ins()->isShowDisconnect; }))
      << "a failed connection starts the wait";
  // 9.5 s of game time: nothing yet; at 10 s the dialog.
  for (int i = 0; i < 19; i++) ui.Step(0.5);
  EXPECT_EQ(TopScreen<core::DisconnectDialog>(), nullptr);
  ui.Step(0.6);
  ASSERT_NE(TopScreen<core::DisconnectDialog>(), nullptr);
  EXPECT_EQ(ModMenu::Ins()->Pages().back()->groups.size() >= 2, true);

  // The server comes up: the client's own reconnection logs in, the
  // disconnect and connect dialogs go and the main board comes up.
  StartServer();
  ASSERT_TRUE(StepUntil(
      [&] {
        ui.Step(0.25);
        return TopScreen<MainBoard>() != nullptr;
      },
      30))
      << [&] {
           std::string out;
           for (auto& l : log.Lines()) out += l.text + "\n";
           for (auto& f : server.Frames()) out += f.text + "\n";
           return out;
         }();
  EXPECT_EQ(server.Received("User.Login").size(), 1u);
  EXPECT_FALSE(core::DisconnectDialog::shown);
}

TEST_F(StartUpEndToEnd, TheFirstLoginsResumeOfAnOnlineDeskRecordsItAsABattleThePlayerIsIn) {
  gameserver::LoginState state;
  state.deskJson = R"({"id":7,"mode":1,"state":2})";
  server.SetLoginState("e2e-player", state);
  StartServer();
  LoadMenu();
  auto recorded = [] {
    Client* c = Client::Ins();
    return c && c->Friend && c->Friend->InviteBattleRooms.count(7) == 1;
  };
  ASSERT_TRUE(StepUntil(recorded)) << "the friends module records the resumed desk";
  EXPECT_EQ(server.Received("Desk.Resume").size(), 1u);
  EXPECT_TRUE(Client::Ins()->Friend->InviteBattleRooms.at(7));
}

}  // namespace
}  // namespace xq::lobby
