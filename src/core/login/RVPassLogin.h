#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/client/ClientConfig.h"
#include "core/links/LoginLinks.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"

namespace xq::core {

// The client of the account service (visitor and user-name login,
// registration, card binding, web pages) and of the real-name service
// (identity check, verification status, minors' play time). Static, main
// thread only; replies arrive through the HttpManager's per-frame step.
//
// Secrets: the stored user name and password live only in the secure
// preference store and are never logged; the account the configuration may
// name for automatic login is used as given and never stored.
//
// Play-time rules fail closed: a transport error, a time-out, an empty body,
// a code other than 0 or a status that is not a known one is "unknown", never
// "allowed". Before play an unknown answer keeps the player at the check and
// asks again every minute; during play a minor is warned on an unknown answer
// and asked again the next minute, and three unknown answers in a row end play
// as a refusal does. The minute poll runs on the frame loop, not on the timer
// module, which runs nothing while logged out.
class RVPassLogin {
 public:
  using Action = std::function<void()>;
  using LoginCb = std::function<void(json::JObjectPtr)>;

  static constexpr const char* RVPASS_VERSION = "1000000";
  static constexpr const char* RVPASS_USERNAME = "RVPass_Username";
  static constexpr const char* RVPASS_PASSWORD = "RVPass_Password";
  static constexpr const char* RVPASS_USERAGREE = "RVPass_UserAgree";
  static constexpr const char* TERMS_URL = "/ucenter/user/license.html";
  static constexpr const char* PRIVACY_URL = "/ucenter/user/privacy.html";
  static constexpr const char* RESET_PASSWORD_URL = "/ucenter/user/reset_password.html";
  static constexpr const char* USER_CENTER_PATH = "/user/my.html?data=";
  static constexpr const char* LoginTip = "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";
  static constexpr const char* kNoticeTitle = "提示";
  static constexpr const char* kVerifyingText =
      "您的信息正在认证中，请稍后重登。点击<确定>退出游戏。";
  static constexpr const char* kForbiddenText =
      "按照版署要求，未成年玩家可在周五、周六、周日和法定节假日每晚20时至21时登陆游戏，其他时间无法"
      "登陆游戏。点击<确定>退出游戏。";
  static constexpr double kTimeOut = 20.0;
  static constexpr double kPollSeconds = 60.0;
  static constexpr int kUnknownLimit = 3;

  static inline std::string AppID;
  static inline std::string OpenID;
  static inline std::string Token;
  static inline bool isBindCard = false;
  static inline Action QueryAuthInfoCb;

  // What the rules need of the screens and the app: LoginLinks::Ins().

  // The configuration the account side reads: the override when set (tests,
  // tools), else the client's; null when there is neither.
  static inline const ClientConfig* ConfigOverride = nullptr;
  static const ClientConfig* Config();

  // Stored values (secure preference store).
  static std::string Username();
  static void SetUsername(const std::string& v);
  static std::string Password();
  static void SetPassword(const std::string& v);
  static bool UserAgree();
  static void SetUserAgree(bool v);

  static void SetAppID(const std::string& appID) { AppID = appID; }

  static void QuickLogin(LoginCb cb);
  // remember: keep the name and the typed password for the automatic login
  // (false for the configured automatic-login account).
  static void Login(const std::string& username, const std::string& password, LoginCb cb,
                    bool remember = true);
  static void Register(const std::string& username, const std::string& password, LoginCb cb);
  static void AutoLogin(LoginCb cb);
  static void BindCard(const std::string& cardName, const std::string& cardID,
                       std::function<void(bool)> cb);
  // Runs cb once play may start; showBindCard when no verified identity is on
  // file (the account screen's card panel).
  static void QueryAuthInfo(Action cb, Action showBindCard);
  static void PlayTime();

  static std::string FindPassword();
  static std::string UserAgreement();
  static std::string Privacy();
  static std::string UserCenterURL();
  static void OpenUserCenter();

  // The name and password the player typed.
  struct Typed {
    std::string username, password;
  };
  // The reply of the three logins: the login object, or null after a tip.
  // With remember, a success stores the typed account (the reply's name
  // wins), or for a visitor the name and password the reply carries.
  static json::JObjectPtr RequestCallback(const std::optional<std::string>& error,
                                          const std::string& reply,
                                          const std::optional<Typed>& typed, bool remember);
  static json::JObjectPtr LoginObject();

  // The minute poll is running; unknown play-time answers in a row.
  static bool Polling() { return pollTimer_ != 0; }
  static int UnknownInARow() { return unknowns_; }
  // Forgets the run's account state and stops the poll (tests, restart).
  static void Reset();

 private:
  enum class Verdict { Allowed, Forbidden, Unknown };
  static void RequestQueryAuthInfo(Action showBindCard);
  static void OnPlayTime(Verdict v);
  static void StartPoll();
  static void StopPoll();
  static void RetryQueryLater(Action showBindCard);
  static void Refuse();
  static void Tip(const std::string& text);
  static void ShowWait();
  static void HideWait();

  static inline runtime::TimerId pollTimer_ = 0;
  static inline runtime::TimerId queryRetry_ = 0;
  static inline int unknowns_ = 0;
};

}  // namespace xq::core
