#pragma once

// The app's whole client, headless, against a game server of the test's own
// on a free loopback port: the host answers the start-up's init and store
// login at once, and the client is assembled as the app assembles it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "assembly/ClientAssembly.h"
#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/DisconnectDialog.h"
#include "core/network/NetworkModule.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "gameserver/GameServer.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::assembly::testing {

class AssembledClient : public ::testing::Test {
 protected:
  // Scripts the host for the player `openid`, keeps a free port for the
  // test's server and assembles the client against it. Call from SetUp.
  void AssembleAgainstFreePort(const std::string& openid) {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    framework::Localization::SetOperatingSystemLanguageSource([] { return "ChineseSimplified"; });
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
    host->SetReply("login", runtime::ScriptedHost::Reply::AtOnce,
                   R"({"openid":")" + openid + R"(","platform":"desktop"})");
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    {
      gameserver::GameServer probe;
      gameserver::GameServer::Options o;
      o.port = 0;
      ASSERT_TRUE(probe.Start(o));
      port = probe.Port();
      probe.Stop();
    }
    core::StartLinks::Ins() = core::StartLinks{};
    ClientParts parts;
    parts.serverUrl = "ws://127.0.0.1:" + std::to_string(port) + "/";
    Assemble(parts);
  }
  // The client goes first, then the server (StopServer), then the wiring.
  void TearDown() override {
    runtime::Scene::Reset();
    core::Client::Destroy();
    StopServer();
    Disassemble();
    framework::UITemplates::Clear();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    framework::Localization::SetOperatingSystemLanguageSource(nullptr);
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    core::DisconnectDialog::shown = false;
    runtime::ResManager::Drop();
  }
  virtual void StopServer() = 0;

  template <class T>
  T* TopScreen() const {
    core::ModMenu* menu = core::ModMenu::Ins();
    if (!menu || !menu->TopGroup()) return nullptr;
    for (const auto& item : menu->TopGroup()->items)
      if (auto* c = item.Instance ? item.Instance->GetComponent<T>() : nullptr) return c;
    return nullptr;
  }
  core::NetworkModule* Net() const {
    return core::Client::Ins() ? core::Client::Ins()->Network : nullptr;
  }
  bool LoggedIn() const { return Net() && Net()->IsLogin(); }

  runtime::LogCapture log;
  runtime::ScopedMemoryPrefs prefs;
  runtime::UiTestDriver ui{720, 1280, 1.0 / 60};
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  uint16_t port = 0;

 private:
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::assembly::testing
