/*
 * Prepares a signed-in client with scripted replies, so that profile and settings dialogs can be
 * opened without a real host or server. The constructor starts the client against the scripted
 * host, then adds the recording network, the player and a page for the dialogs to lie over. Tests
 * set replies with Result(), open a dialog, find it with Top(), and read the requests and host
 * calls it made. The destructor takes all this down and puts the earlier host back.
 */
#pragma once

// The profile and settings dialogs on their shipped layouts, with a client
// (the lobby's and the shop's modules) and a scripted network behind them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/ClientLink.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/RecordingNetwork.h"
#include "core/support/TestClient.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/DialogFixture.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/widgets/BoardWidgets.h"
#include "lobby/LobbyModules.h"
#include "lobby/profile/ProfileScreens.h"
#include "lobby/settings/SettingsLinks.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/tween/Tween.h"
#include "shop/ShopModules.h"

namespace xq::lobby::testing {

class ProfileFixture : public framework::testing::DialogFixture {
 protected:
  explicit ProfileFixture(framework::LanguageEnum lang = framework::LanguageEnum::zh)
      : DialogFixture(lang) {
    framework::ResetSecurityKeys();
    runtime::TweenEngine::Reset();
    core::NativeModule::ResetHost();
    // The reply to "init" is set before the host is installed and the client initialised, so it is
    // ready when the client asks.
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
    previousHost_ = runtime::InstallHost(host);
    core::NeighbourFactories n;
    AddLobbyModules(n);
    shop::AddShopModules(n);
    client = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    core::test::InitClient(*client, driver);
    // Stops as soon as the client is ready and gives up after 400 steps. The check after it is an
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    for (int i = 0; i < 400 && !client->Inited(); i++) driver.Step();
    EXPECT_TRUE(client->Inited());
    game::RegisterBoardWidgets();
    AddProfileScreens();
    net = std::make_unique<RecordingNetwork>();
    client->Player->SetMe(std::make_shared<core::MeInfo>());
    client->Player->Me()->ID = 7;
    client->Player->Me()->Name = "棋手";
    client->Player->Me()->InitInfo();
    // The id is kept in two places, the player info and the player module, and both must agree.
    client->Player->ID = 7;
    core::ClientLink::SetLoggedIn(true);
    // The page the dialogs lie over (the stack's first group never closes).
    stack->Cover({"UI/AlphaBG"});
    driver.Steps(1);
  }
  // The network goes before the client, and the earlier host returns only after the client is
  // destroyed, so the client has the scripted host for its whole life.
  ~ProfileFixture() override {
    net.reset();
    core::ClientLink::SetLoggedIn(false);
    core::StartLinks::Ins() = core::StartLinks{};
    SettingsLinks::Reset();
    core::Client::Destroy();
    runtime::TweenEngine::Reset();
    framework::ResetSecurityKeys();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
  }

  // Looks through all items of the top group and returns the first component of the type, so a
  // dialog is found at any position. Items without an instance are skipped.
  template <class T>
  T* Top() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (const auto& item : g->items)
      if (item.Instance)
        if (T* t = item.Instance->GetComponent<T>()) return t;
    return nullptr;
  }
  // Sets the reply for an action from JSON text. It has to be in place before the dialog sends
  // that request.
  void Result(const std::string& action, const std::string& json) {
    net->results[action] = json::JToken::Parse(json);
  }
  int Count(const std::string& action) const {
    int n = 0;
    for (const auto& c : net->calls) n += c.action == action;
    return n;
  }
  // Searches from the newest call backwards and gives null if the action was never sent. The
  // pointer leads into net->calls, so read it before further requests are recorded.
  const RecordingNetwork::Call* Last(const std::string& action) const {
    for (auto it = net->calls.rbegin(); it != net->calls.rend(); ++it)
      if (it->action == action) return &*it;
    return nullptr;
  }
  // The host calls of a method, oldest first.
  std::vector<runtime::HostCall> HostCalls(const std::string& method) const {
    return host->Calls(method);
  }
  // An empty result can mean no tip, a tip without its label, or a label without text.
  std::string TipText() const {
    auto* tip = framework::CommonTip::Ins();
    return tip && tip->Content ? tip->Content->text() : std::string();
  }

  runtime::ScopedMemoryPrefs prefs;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  core::Client* client = nullptr;
  std::unique_ptr<RecordingNetwork> net;

 private:
  // The host found at construction, kept so that the destructor can install it again.
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::lobby::testing
