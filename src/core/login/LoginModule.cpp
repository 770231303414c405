/*
 * Chooses between two sources of login data, the host platform and the account service, and passes
 * the result to the network module. Init makes that choice once in useRuvel_, hooks the module
 * into the network's login link and the host's logout event, and may hold start-up for an
 * automatic login. Later logins follow the same flag, with the account screen as the fallback when
 * the configured account does not apply or fails. Callbacks that use the module check a lifetime
 * token that Destroy resets.
 */
#include "core/login/LoginModule.h"

#include <memory>
#include <utility>

#include "core/audio/AnalytcsModule.h"
#include "core/client/Client.h"
#include "core/login/RVPassLogin.h"
#include "core/login/RVPassUI.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "framework/platform/OrrinCenter.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::core {

using json::JObject;
using json::JObjectPtr;

void LoginModule::Init(const framework::JsonLiteDB&, Done done) {
  Client* client = Client::Ins();
  // The callbacks below can fire after the module is gone, so those that capture this test the
  // token before they touch a member.
  runtime::OwnerToken alive = life_.Token();
  connectListener_ = NetworkModule::EvtConnect.Register(
      [](const ClientEvent&, const EventArgs&) {
        Client* c = Client::Ins();
        if (!c || !c->Player || !c->Player->Me()) return;
        const auto& me = c->Player->Me();
        // An id of 0 or below counts as no account, so analytics and the product list are left as
        // they are.
        if (me->ID <= 0) return;
        if (c->Analytcs) c->Analytcs->SetAccount(std::to_string(me->ID), me->Name);
        if (c->IAP) c->IAP->UpdateProducts();
      },
      alive);
  if (client && client->Native) {
    logoutEvent_ = client->Native->RegisterEvent("User.Logout", [this, alive](JObjectPtr) {
      if (!alive.expired()) DoLogout();
    });
  }
  if (client && client->Network) {
    client->Network->Links.Login = [this, alive](bool autoVisitor, LoginCb cb) {
      if (alive.expired()) return;
      Login(autoVisitor, std::move(cb));
    };
  }

  const ClientConfig* config = RVPassLogin::Config();
  useRuvel_ = config && config->UseRuvel;
  // A stored user name selects the account service even when the configuration leaves it off, so a
  // returning player keeps the same login route.
  if (!useRuvel_ && !RVPassLogin::Username().empty()) useRuvel_ = true;
  if (!useRuvel_) {
    if (done) done();
    return;
  }
  std::string appID = config ? config->RuvelAppID : std::string();
  bool bindCard = config && config->RVBindCard;
  RVPassLogin::SetAppID(appID);
  RVPassLogin::AutoLogin([this, alive, done, appID, bindCard](JObjectPtr data) {
    if (alive.expired()) return;
    LoginData = data;
    Client* c = Client::Ins();
    if (c && c->Network && data) c->Network->LoginData = data;
    // The login data is stored here and in the network module before done runs, because done lets
    // start-up go on to code that may want it.
    if (done) done();
    // The card screen opens after done, so it does not hold up start-up. Its login callback is
    // null because the login data is already in place.
    if (LoginData && !RVPassLogin::isBindCard && bindCard)
      ShowAccount(nullptr, RVPassUIType::BindCard);
  });
}

void LoginModule::Destroy() {
  // A handle of 0 means nothing was registered. Clearing both handles makes a second Destroy skip
  // the removals.
  if (connectListener_) NetworkModule::EvtConnect.Remove(connectListener_);
  connectListener_ = 0;
  Client* client = Client::Ins();
  if (logoutEvent_ && client && client->Native)
    client->Native->RemoveEvent("User.Logout", logoutEvent_);
  logoutEvent_ = 0;
  life_.Reset();
}

void LoginModule::ShowAccount(LoginCb onLogin, RVPassUIType type) {
  const ClientConfig* config = RVPassLogin::Config();
  std::string appID = config ? config->RuvelAppID : std::string();
  if (ShowAccountScreen) {
    ShowAccountScreen(appID, std::move(onLogin), type);
    return;
  }
  RVPassUI::Show(appID, std::move(onLogin), type, nullptr);
}

void LoginModule::Login(bool isAuto, LoginCb cb) {
  Client* client = Client::Ins();
  if (!useRuvel_) {
    JObjectPtr ext = JObject::New();
    ext->Add("autoVisitor", isAuto);
    ext->Add("deviceid", NativeModule::GetDeviceID());
    // The callback sits in shared storage so that copies of answer share it. The first answer
    // empties it before calling, so a second one, or one made from inside the callback, does
    // nothing.
    auto once = std::make_shared<LoginCb>(std::move(cb));
    auto answer = [once](JObjectPtr data) {
      if (*once) std::exchange(*once, nullptr)(std::move(data));
    };
    if (!client || !client->Native || !client->Native->Login(ext, answer)) {
      runtime::Log::Error("[Login] the host has no store login");
      if (!client || !client->Native) answer(nullptr);
    }
    return;
  }
  const ClientConfig* config = RVPassLogin::Config();
  bool configFirst = config && config->ConfigFirst;
  // Login waits for the configuration only when ConfigFirst is on and the stored first-login value
  // is still 0. A stored 1, for example, logs in at once.
  if (runtime::PlayerPrefs::GetInt(kFirstLoginKey, 0) != 0 || !configFirst) {
    UseRuvelLogin(std::move(cb));
    return;
  }
  runtime::OwnerToken alive = life_.Token();
  framework::OrrinCenter::UpdateConfigCb = [this, alive, cb = std::move(cb)] {
    if (!alive.expired()) UseRuvelLogin(cb);
  };
}

void LoginModule::UseRuvelLogin(LoginCb cb) {
  const ClientConfig* config = RVPassLogin::Config();
  // The configured account is used only on an exact version match: VersionCode 12 with
  // AutoLoginVersion 12 logs in with it, while 12 against 11 opens the account screen.
  if (!config || config->VersionCode != config->AutoLoginVersion) {
    ShowAccount(std::move(cb), RVPassUIType::Login);
    return;
  }
  runtime::OwnerToken alive = life_.Token();
  RVPassLogin::SetAppID(config->RuvelAppID);
  // The configured account is used as given: nothing of it is stored.
  RVPassLogin::Login(
      config->AutoLoginName, config->AutoLoginPwd,
      [this, alive, cb](JObjectPtr data) {
        if (alive.expired()) return;
        if (data) {
          if (cb) cb(data);
          return;
        }
        // A failed login with the configured account hands the same callback to the account
        // screen, so the caller gets its answer from there instead of a null here.
        ShowAccount(cb, RVPassUIType::Login);
      },
      false);
}

void LoginModule::Logout() {
  Client* client = Client::Ins();
  if (client && client->IAP) client->IAP->ClearProducts();
  NativeModule::Logout();
}

void LoginModule::DoLogout() {
  Client* client = Client::Ins();
  if (!client) return;
  if (client->Network) client->Network->OnLogout();
  if (client->Player) client->Player->LoginOut = true;
}

void LoginModule::OpenUserCenter() {
  if (!useRuvel_) {
    NativeModule::OpenUserCenter();
    return;
  }
  const ClientConfig* config = RVPassLogin::Config();
  RVPassLogin::SetAppID(config ? config->RuvelAppID : std::string());
  RVPassLogin::OpenUserCenter();
}

}  // namespace xq::core
