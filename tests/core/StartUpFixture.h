#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/StandInModule.h"
#include "core/links/ClientEvent.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/DisconnectDialog.h"
#include "core/start/MenuScene.h"
#include "core/start/ModMenu.h"
#include "core/start/StartComponents.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedLayouts.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/rebind/TextFontReassign.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::core::testing {

// The network module as the start-up screens see it: a login flag, the
// login requests made, the one pending continuation, and the three events.
struct FakeNetwork {
  static inline const ClientEvent EvtConnect{"TestConnect"};
  static inline const ClientEvent EvtDisconnect{"TestDisconnect"};
  static inline const ClientEvent EvtLoginFail{"TestLoginFail"};

  bool isLogin = false;
  std::vector<bool> logins;  // autoVisitor of each LoginGame
  std::function<void()> pending;

  // The server accepted the login: EvtConnect first, then the continuation.
  void Succeed() {
    isLogin = true;
    EvtConnect.Trigger();
    DisconnectDialog::HideByConnected();
    if (auto k = std::move(pending)) {
      pending = nullptr;
      k();
    }
  }
  void Fail() { EvtLoginFail.Trigger(); }
  void Drop() {
    isLogin = false;
    EvtDisconnect.Trigger();
  }
};

// A menu scene on a test clock with the shipped layouts and text tables, the
// core's own modules, a scripted host and a fake network module; the lobby's
// screens are recorded in `trace`.
class StartUpFixture : public ::testing::Test {
 protected:
  StartUpFixture() {
    runtime::ResPaths p = runtime::ResPaths::FromEnvironment();
    p.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(p);
    framework::UITemplates::Clear();
    runtime::LayoutLoader::SetRootDirectory(p.assetsDir);
    framework::LocalizedLayouts::Install();
    framework::RegisterUiComponents();
    framework::RegisterLocalisationComponents();
    RegisterStartComponents();
    NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    framework::Localization::SetOperatingSystemLanguageSource([this] { return systemLanguage; });
    DisconnectDialog::shown = false;

    StartLinks& l = StartLinks::Ins();
    l = StartLinks{};
    // The core's modules without the host bridge and the connection: the
    // fake network below stands for them.
    l.Factories = [] {
      ModuleFactories f = CoreModules({});
      for (auto& m : f)
        if (m.field == "Native" || m.field == "Network")
          m.make = [] { return std::make_unique<StandInModule>(); };
      return f;
    };
    l.IsLogin = [this] { return net.isLogin; };
    l.LoginGame = [this](bool autoVisitor) { net.logins.push_back(autoVisitor); };
    l.OnConnectedCallBack = [this](std::function<void()> k) { net.pending = std::move(k); };
    l.EvtConnect = &FakeNetwork::EvtConnect;
    l.EvtDisconnect = &FakeNetwork::EvtDisconnect;
    l.EvtLoginFail = &FakeNetwork::EvtLoginFail;
    l.HasLoginData = [this] { return hasLoginData; };
    l.LoginOut = [this] { return loginOut; };
    l.NewAccount = [this] { return newAccount; };
    l.PlayerName = [] { return std::string("棋手"); };
    l.ShowMainBoard = [this] { trace.push_back("main board"); };
    l.ShowChangeNick = [this](const std::string& n) { trace.push_back("nick " + n); };
    l.QuitApp = [this] { trace.push_back("quit app"); };
  }
  ~StartUpFixture() override {
    runtime::Scene::Reset();
    Client::Destroy();
    StartLinks::Ins() = StartLinks{};
    framework::UITemplates::Clear();
    runtime::LayoutLoader::SetSource(nullptr);
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    framework::Localization::SetOperatingSystemLanguageSource(nullptr);
    runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
    DisconnectDialog::shown = false;
    framework::TextFontReassign::onFontReq = nullptr;
  }

  // Builds the menu scene and runs its first frames: the client starts and
  // the start board shows.
  void Start() {
    menu = MenuScene::Build(false);
    ui.Steps(2);
  }

  // The type of the top screen of the menu stack (its last component that is
  // a screen), or "" when the stack is empty.
  std::string Top() const {
    if (!menu || !menu->TopGroup()) return "";
    const auto& items = menu->TopGroup()->items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      for (const auto& slot : it->UiStackBehaviours)
        if (slot.get()) return slot.component->TypeName();
    return "";
  }
  template <class T>
  T* TopScreen() const {
    if (!menu || !menu->TopGroup()) return nullptr;
    for (const auto& item : menu->TopGroup()->items)
      if (auto* c = item.Instance ? item.Instance->GetComponent<T>() : nullptr) return c;
    return nullptr;
  }

  runtime::LogCapture log;
  runtime::ScopedMemoryPrefs prefs;
  runtime::UiTestDriver ui;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  FakeNetwork net;
  std::string systemLanguage = "ChineseSimplified";
  bool hasLoginData = false, loginOut = false, newAccount = false;
  std::vector<std::string> trace;
  ModMenu* menu = nullptr;

 private:
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::core::testing
