#pragma once

#include <functional>
#include <string>

#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "core/login/RVPassUIType.h"
#include "core/native/NativeDelegate.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The client's login front: produces the login data that the network module
// sends with "User.Login", from the host platform's login or from the account
// service (when UseRuvel is on or an account-service user name is stored),
// and handles logout. Init holds the start-up until the account service's
// automatic login has answered. Main thread only.
class LoginModule : public BaseModule {
 public:
  using LoginCb = std::function<void(json::JObjectPtr)>;
  static constexpr const char* kFirstLoginKey = "Login_FirstLogin";

  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Ready() override {}
  void Destroy() override;

  // Login data for cb (null when there is none).
  void Login(bool isAuto, LoginCb cb);
  void Logout();
  void DoLogout();
  void OpenUserCenter();

  bool UseRuvel() const { return useRuvel_; }

  // Login data for the next "User.Login" (the network module takes it over).
  json::JObjectPtr LoginData;
  // The account service's open id of the signed-in account.
  std::string OpenID;

  // Opens the account screen; empty: RVPassUI::Show. onLogin gets the login
  // object, or null when the screen closed without a login.
  static inline std::function<void(const std::string& appID, LoginCb onLogin, RVPassUIType type)>
      ShowAccountScreen;

 private:
  void UseRuvelLogin(LoginCb cb);
  void ShowAccount(LoginCb onLogin, RVPassUIType type);

  bool useRuvel_ = false;
  ListenerHandle connectListener_ = 0;
  NativeDelegate::EventHandlerId logoutEvent_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
