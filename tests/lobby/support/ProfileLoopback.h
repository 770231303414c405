/*
 * Each test gets a client stepped by hand through driver and a server on its own port. SetUp
 * brings up the client, the widgets and screens, then the server and its book. A test calls Login,
 * which fills ws and wsNet, then moves on with StepUntil or Settle and finds the open dialog with
 * Top. TearDown drops the connection before it stops the server, then resets the process-wide
 * client, link, tween and key state for the next test.
 */
#pragma once

// The profile dialogs against the local game server over a real loopback
// socket: a client with the lobby's and the shop's modules, the server's
// profile actions with a book the test reads, and logins of test accounts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/ClientLink.h"
#include "core/links/StartLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/DialogFixture.h"
#include "game/board/widgets/BoardWidgets.h"
#include "gameserver/GameServer.h"
#include "gameserver/ProfileBook.h"
#include "lobby/LobbyModules.h"
#include "lobby/profile/ProfileScreens.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/tween/Tween.h"
#include "shop/ShopModules.h"
#include "support/LoopWait.h"

namespace xq::lobby::testing {

class ProfileLoopback : public framework::testing::DialogFixture {
 protected:
  void SetUp() override {
    framework::ResetSecurityKeys();
    runtime::TweenEngine::Reset();
    core::NeighbourFactories n;
    AddLobbyModules(n);
    shop::AddShopModules(n);
    client = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client);
    core::test::InitClient(*client, driver);
    // Initialisation takes a number of frames; the cap of 400 steps turns a client that never
    // finishes into a failed assert instead of a hang.
    for (int i = 0; i < 400 && !client->Inited(); i++) driver.Step();
    ASSERT_TRUE(client->Inited());
    game::RegisterBoardWidgets();
    AddProfileScreens();
    gameserver::GameServer::Options o;
    // Port 0 lets the system pick a free port, so the address has to be read from server.Url()
    // after Start, as Login does.
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    book = gameserver::InstallProfile(server, gameserver::ProfileOptions{}, nullptr);
    stack->Cover({"UI/AlphaBG"});
    driver.Steps(1);
  }
  void TearDown() override {
    ws.reset();
    wsNet.reset();
    server.Stop();
    core::ClientLink::SetLoggedIn(false);
    core::StartLinks::Ins() = core::StartLinks{};
    core::Client::Destroy();
    runtime::TweenEngine::Reset();
    framework::ResetSecurityKeys();
  }
  // Logs the account in; the login reply, or null.
  json::JObjectPtr Login(const std::string& account) {
    json::JObjectPtr r =
        xq::test::ConnectAndLogIn(driver, server.Url(), account, *client->Player, ws, wsNet);
    EXPECT_TRUE(r) << "the login of " << account;
    if (r) client->Player->ID = r->Item("id")->OptInt(0);
    return r;
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // Until every request sent has its reply.
  bool Settle() {
    // Before Login there is no wsNet, so the condition cannot hold.
    return StepUntil([&] { return wsNet && wsNet->pending == 0; });
  }
  template <class T>
  T* Top() const {
    // Looks in the top group alone and returns the first item that has a T. Items without an
    // instance are passed over; no group or no match gives null.
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (const auto& item : g->items)
      if (item.Instance)
        if (T* t = item.Instance->GetComponent<T>()) return t;
    return nullptr;
  }

  runtime::ScopedMemoryPrefs prefs;
  gameserver::GameServer server;
  std::shared_ptr<gameserver::ProfileBook> book;
  std::unique_ptr<framework::WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
  core::Client* client = nullptr;
};

}  // namespace xq::lobby::testing
