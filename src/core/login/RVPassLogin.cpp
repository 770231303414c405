/*
 * Talks to the account service and the real-name service over HTTP and keeps the signed-in account
 * in static members. A login reply passes through RequestCallback, which updates the stored name
 * and password if asked, sets OpenID and Token, and builds the login object. The real-name
 * requests derive their user id from OpenID, so a login must come first. QueryAuthInfo then parks
 * its continuation in QueryAuthInfoCb until the player proves to be an adult or a play-time check
 * allows a minor, and a timer repeats that check during play. Dialogs and tips go through
 * LoginLinks when a hook is set.
 */
#include "core/login/RVPassLogin.h"

#include <utility>

#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/login/LoginModule.h"
#include "core/native/NativeModule.h"
#include "core/start/ActivityNoticeDialog.h"
#include "core/start/ModMenu.h"
#include "core/start/StartBoard.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/platform/HttpManager.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/core/Log.h"
#include "runtime/web/WebRequest.h"

namespace xq::core {

namespace {

using framework::HttpManager;
using framework::LocalizedUtil;
using framework::PlayerPrefsAES;
using json::JObject;
using json::JObjectPtr;
using runtime::WebForm;
using runtime::WebTransfer;

// The configuration's address wins, and the built-in one serves while no client or configuration
// exists.
std::string AccountBase() {
  const ClientConfig* c = RVPassLogin::Config();
  return c ? c->RuvelAccountURL : ClientConfig::kBuiltInAccountURL;
}
std::string RealNameBase() {
  const ClientConfig* c = RVPassLogin::Config();
  return c ? c->RuvelRealNameURL : ClientConfig::kBuiltInRealNameURL;
}
std::string BizId() {
  const ClientConfig* c = RVPassLogin::Config();
  return c ? c->RuvelBizId : std::string();
}
// Built from the current OpenID at each call: an open id of 42 gives sdk_42. Before a login only
// the prefix is left.
std::string Uid() { return "sdk_" + RVPassLogin::OpenID; }

std::string Text(const WebTransfer& www) { return www.Text(); }

// Written only with the configuration's log switch on. No line carries a
// password, a token, identity data or a reply of the services.
void Log(const std::string& text) {
  const ClientConfig* c = RVPassLogin::Config();
  if (c && c->Log) runtime::Log::Info("[RVPass] " + text);
}

// The fields every login names; the user name is left out for the build's
// configured account, which is kept out of the log like its password.
std::string LoginFields(const std::string* username) {
  std::string text;
  if (username) text = "UserName=" + *username + " ";
  return text + "AppID=" + RVPassLogin::AppID + " Device=" + NativeModule::GetDeviceID() +
         " Version=" + RVPassLogin::RVPASS_VERSION;
}

// The form of a login or registration with a user name.
WebForm AccountForm(const std::string& username, const std::string& password) {
  // AppID is read when the form is built, so SetAppID must have run before a login or registration
  // starts.
  return {{"username", username},
          {"pwd", password},
          {"appid", RVPassLogin::AppID},
          {"device", NativeModule::GetDeviceID()},
          {"version", RVPassLogin::RVPASS_VERSION}};
}

}  // namespace

const ClientConfig* RVPassLogin::Config() {
  // The override comes before the client's configuration and works without a client. The result
  // can be null, and callers have to check for that.
  if (ConfigOverride) return ConfigOverride;
  Client* c = Client::Ins();
  return c && c->Config ? c->Config.get() : nullptr;
}

// --- stored values

std::string RVPassLogin::Username() { return PlayerPrefsAES::GetString(RVPASS_USERNAME, ""); }
void RVPassLogin::SetUsername(const std::string& v) {
  PlayerPrefsAES::SetString(RVPASS_USERNAME, v);
}
std::string RVPassLogin::Password() { return PlayerPrefsAES::GetString(RVPASS_PASSWORD, ""); }
void RVPassLogin::SetPassword(const std::string& v) {
  PlayerPrefsAES::SetString(RVPASS_PASSWORD, v);
}
bool RVPassLogin::UserAgree() {
  const ClientConfig* c = RVPassLogin::Config();
  // With this switch on, consent counts as given and the stored answer is not read.
  if (c && c->IsChangeMainMenu) return true;
  return PlayerPrefsAES::GetBool(RVPASS_USERAGREE, false);
}
void RVPassLogin::SetUserAgree(bool v) { PlayerPrefsAES::SetBool(RVPASS_USERAGREE, v); }

// --- shared UI

void RVPassLogin::Tip(const std::string& text) {
  if (LoginLinks::Ins().Tip) {
    LoginLinks::Ins().Tip(text);
  } else {
    framework::CommonTip::Show(text);
  }
}
void RVPassLogin::ShowWait() {
  if (LoginLinks::Ins().ShowWait) {
    LoginLinks::Ins().ShowWait();
  } else {
    framework::WaitTip::Show(true);
  }
}
void RVPassLogin::HideWait() {
  if (LoginLinks::Ins().HideWait) {
    LoginLinks::Ins().HideWait();
  } else {
    framework::WaitTip::Hide();
  }
}

// --- logins

JObjectPtr RVPassLogin::LoginObject() {
  // Reads the static members, so RequestCallback must set OpenID and Token before calling it.
  JObjectPtr o = JObject::New();
  o->Add("type", "ruvel");
  o->Add("appid", AppID);
  o->Add("openid", OpenID);
  o->Add("token", Token);
  return o;
}

JObjectPtr RVPassLogin::RequestCallback(const std::optional<std::string>& error,
                                        const std::string& reply, const std::optional<Typed>& typed,
                                        bool remember) {
  // A transport error ends here with a tip and a null result, before anything stored or static is
  // changed, so an earlier account's values remain.
  if (error) {
    Log("RequestCallback: " + *error);
    Tip(LocalizedUtil::t("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1"));
    return nullptr;
  }
  JObjectPtr o = JObject::OptParse(reply);
  // A reply without an integer code is read as -1 and so treated as refused. Only an explicit 0
  // goes on.
  int code = (*o)["code"]->GetInt().value_or(-1);
  if (code != 0) {
    Log("login refused, code " + std::to_string(code));
    std::optional<std::string> msg =
        (*o)["msg"]->IsString() ? (*o)["msg"]->GetString() : std::nullopt;
    // The service's own message is shown when it sent one as text, otherwise a general localised
    // text.
    Tip(msg ? *msg : LocalizedUtil::t("GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK"));
    return nullptr;
  }
  JObjectPtr d = (*o)["data"]->GetObject();
  // An accepted reply without a data object still goes on, with an empty object so that the
  // lookups below yield their defaults.
  if (!d) d = JObject::New();
  if (remember) {
    // Typed credentials are stored as entered. A visitor login has none, which is why its password
    // is taken from the reply.
    if (typed) {
      SetUsername(typed->username);
      SetPassword(typed->password);
    } else if ((*d)["password"]->IsString()) {
      // A visitor's password exists only in this reply.
      SetPassword(*(*d)["password"]->GetString());
    }
    // This runs after the typed name was stored, so a name in the reply replaces it: typing a
    // phone number and getting back user7 stores user7, which AutoLogin then sends.
    if ((*d)["username"]->IsString()) SetUsername(*(*d)["username"]->GetString());
  }
  OpenID = (*d)["open_id"]->OptString("");
  Token = (*d)["token"]->OptString("");
  isBindCard = (*d)["id_card1"]->OptBool(false);
  // The login module keeps its own copy of the open id, which has to follow each accepted login.
  if (Client* c = Client::Ins(); c && c->Login) c->Login->OpenID = OpenID;
  return LoginObject();
}

void RVPassLogin::QuickLogin(LoginCb cb) {
  Log("QuickLogin: " + LoginFields(nullptr));
  ShowWait();
  WebForm form{
      {"appid", AppID}, {"device", NativeModule::GetDeviceID()}, {"version", RVPASS_VERSION}};
  HttpManager::Ins().Post(
      AccountBase() + "/ucenter/user/login_with_visitor", form,
      [cb](const std::optional<std::string>& error, const WebTransfer& www) {
        JObjectPtr data = RequestCallback(error, Text(www), std::nullopt, true);
        if (cb) cb(data);
      },
      {}, kTimeOut);
}

void RVPassLogin::Login(const std::string& username, const std::string& password, LoginCb cb,
                        bool remember) {
  // With remember off, the user name stays out of the log here, and RequestCallback leaves the
  // stored name and password alone.
  Log("Login: " + LoginFields(remember ? &username : nullptr));
  WebForm form = AccountForm(username, password);
  HttpManager::Ins().Post(
      AccountBase() + "/ucenter/user/login_with_username", form,
      [cb, username, password, remember](const std::optional<std::string>& error,
                                         const WebTransfer& www) {
        JObjectPtr data = RequestCallback(error, Text(www), Typed{username, password}, remember);
        if (cb) cb(data);
      },
      {}, kTimeOut);
}

void RVPassLogin::Register(const std::string& username, const std::string& password, LoginCb cb) {
  Log("Register: " + LoginFields(&username));
  ShowWait();
  WebForm form = AccountForm(username, password);
  HttpManager::Ins().Post(
      AccountBase() + "/ucenter/user/register_with_username", form,
      [cb, username, password](const std::optional<std::string>& error, const WebTransfer& www) {
        JObjectPtr data = RequestCallback(error, Text(www), Typed{username, password}, true);
        if (cb) cb(data);
      },
      {}, kTimeOut);
}

void RVPassLogin::AutoLogin(LoginCb cb) {
  std::string name = Username(), pwd = Password();
  // Both values are needed. If either is empty, cb gets null at once, before this call returns,
  // and no request is sent.
  if (name.empty() || pwd.empty()) {
    if (cb) cb(nullptr);
    return;
  }
  Login(name, pwd, std::move(cb));
}

// --- card binding

void RVPassLogin::BindCard(const std::string& cardName, const std::string& cardID,
                           std::function<void(bool)> cb) {
  ShowWait();
  // Both forms are built before the first request, so the binding carries the token held now even
  // if the static Token changes while the check is under way.
  WebForm second{{"cardname", cardName}, {"cardid", cardID}, {"token", Token}};
  WebForm check{{"bizId", BizId()}, {"uid", Uid()}, {"idName", cardName}, {"idNum", cardID}};
  HttpManager::Ins().Post(
      RealNameBase() + "/auth/Check", check,
      [second, cb](const std::optional<std::string>& error, const WebTransfer& www) {
        HideWait();
        // Cleared before the reply is examined, so each early return below leaves the account
        // marked as not bound.
        isBindCard = false;
        if (error) {
          Log("BindCard Error: " + *error);
          Tip(*error);
          return;
        }
        JObjectPtr o = JObject::OptParse(Text(www));
        if ((*o)["code"]->GetInt().value_or(-1) == 0) {
          JObjectPtr d = (*o)["data"]->GetObject();
          // Only status 1 counts as verified. A missing data object or status is read as 2, which
          // fails like any other value.
          isBindCard = (d ? (*d)["status"]->GetInt().value_or(2) : 2) == 1;
        }
        if (!isBindCard) {
          Tip((*o)["msg"]->IsString() ? *(*o)["msg"]->GetString() : "实名认证失败");
          return;
        }
        HttpManager::Ins().Post(
            AccountBase() + "/ucenter/user/bind_card", second,
            [cb](const std::optional<std::string>& error2, const WebTransfer& www2) {
              // The binding holds only when the account service took it.
              if (error2) {
                isBindCard = false;
                Log("BindCard Error: " + *error2);
                Tip(*error2);
                return;
              }
              JObjectPtr r = JObject::OptParse(Text(www2));
              if ((*r)["code"]->GetInt().value_or(-1) != 0) {
                isBindCard = false;
                Log("binding refused by the account service");
                Tip((*r)["msg"]->IsString() ? *(*r)["msg"]->GetString() : "实名认证失败");
                return;
              }
              // The callback runs only after both services have accepted the card, and then with
              // true. Each failure ends in a tip without calling it, so the caller must not wait
              // for a false.
              if (cb) cb(true);
            },
            {}, kTimeOut);
      },
      {}, kTimeOut);
}

// --- real-name status and play time

void RVPassLogin::QueryAuthInfo(Action cb, Action showBindCard) {
  // A new query replaces the pending continuation, forgets earlier unknown answers and cancels a
  // scheduled retry, so that two query chains do not run side by side.
  QueryAuthInfoCb = std::move(cb);
  unknowns_ = 0;
  if (queryRetry_) runtime::FrameLoop::Ins().Cancel(queryRetry_);
  queryRetry_ = 0;
  RequestQueryAuthInfo(std::move(showBindCard));
}

void RVPassLogin::RetryQueryLater(Action showBindCard) {
  queryRetry_ = runtime::FrameLoop::Ins().After(kPollSeconds, [showBindCard] {
    // The handle is cleared first because this timer has fired, and a failed request below will
    // store a new one. If nothing is pending any more, the chain ends here.
    queryRetry_ = 0;
    if (QueryAuthInfoCb) RequestQueryAuthInfo(showBindCard);
  });
}

void RVPassLogin::RequestQueryAuthInfo(Action showBindCard) {
  WebForm form{{"bizId", BizId()}, {"uid", Uid()}};
  HttpManager::Ins().Post(
      RealNameBase() + "/auth/Query", form,
      [showBindCard](const std::optional<std::string>& error, const WebTransfer& www) {
        // Stays empty unless the transfer succeeded, the code is 0 and data holds an integer
        // status, so those failures share the retry below.
        std::optional<int> status;
        JObjectPtr d;
        if (!error) {
          JObjectPtr o = JObject::OptParse(Text(www));
          if ((*o)["code"]->GetInt().value_or(-1) == 0) {
            d = (*o)["data"]->GetObject();
            if (d) status = (*d)["status"]->GetInt();
          }
        }
        if (!status || *status < 0) {
          // Unknown: the player stays at the check, asked again in a minute.
          Log(error ? "real-name query failed: " + *error : "real-name query: no status");
          Tip(LocalizedUtil::t(error ? "GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK_1"
                                     : "GAMECLIENT_RVPASSLOGIN_REQUESTCALLBACK"));
          RetryQueryLater(showBindCard);
          return;
        }
        // Status 2 and above asks for the card, 0 shows the notice that verification is still
        // running, and 1 goes on to the age check. In the first two cases the continuation stays
        // pending.
        if (*status >= 2) {
          if (showBindCard) showBindCard();
        } else if (*status == 0) {
          if (LoginLinks::Ins().Notice) {
            LoginLinks::Ins().Notice(kNoticeTitle, kVerifyingText, LoginLinks::Ins().Quit);
          } else {
            ActivityNoticeDialog::Show(kNoticeTitle, kVerifyingText, LoginLinks::Ins().Quit,
                                       nullptr);
          }
        } else if (!(*d)["isAdult"]->OptBool(true)) {
          // A minor's continuation is not run here. The first check goes out at once so the player
          // need not wait a full poll interval, and OnPlayTime runs the continuation when an
          // answer allows play.
          PlayTime();
          StartPoll();
        } else if (Action k = std::exchange(QueryAuthInfoCb, nullptr)) {
          // The continuation was taken out of its slot before this call, so it runs once and may
          // itself start a new query.
          k();
        }
      },
      {}, kTimeOut);
}

void RVPassLogin::StartPoll() {
  // One timer is enough however often the real-name query succeeds. A second one would double the
  // checks and lose the first handle, so StopPoll could not cancel it.
  if (pollTimer_) return;
  pollTimer_ = runtime::FrameLoop::Ins().Every(kPollSeconds, [] { PlayTime(); });
}

void RVPassLogin::StopPoll() {
  if (pollTimer_) runtime::FrameLoop::Ins().Cancel(pollTimer_);
  pollTimer_ = 0;
}

void RVPassLogin::PlayTime() {
  // Both values are percent-encoded because they go into the query string, where a character such
  // as & would otherwise split a parameter.
  std::string url = RealNameBase() + "/auth/Playtime?bizId=" + runtime::PercentEncode(BizId()) +
                    "&uid=" + runtime::PercentEncode(Uid());
  HttpManager::Ins().Get(
      url,
      [](const std::optional<std::string>& error, const WebTransfer& www) {
        Verdict v = Verdict::Unknown;
        std::string text = error ? std::string() : Text(www);
        if (!error && !text.empty()) {
          JObjectPtr o = JObject::OptParse(text);
          JObjectPtr d = (*o)["data"]->GetObject();
          std::optional<int> status = d ? (*d)["status"]->GetInt() : std::nullopt;
          // An absent code does not compare equal to 0, so the verdict stays unknown unless both
          // the code and the status are there. Status 0 then allows play and any other value
          // forbids it.
          if ((*o)["code"]->GetInt() == 0 && status) {
            v = *status == 0 ? Verdict::Allowed : Verdict::Forbidden;
          }
        }
        if (v == Verdict::Unknown)
          Log(error ? "play-time check failed: " + *error : "play-time check: no answer");
        OnPlayTime(v);
      },
      {}, kTimeOut);
}

void RVPassLogin::OnPlayTime(Verdict v) {
  if (v == Verdict::Forbidden) {
    // The poll stops before the player is sent back, otherwise the next tick could raise the same
    // refusal again.
    StopPoll();
    Refuse();
    return;
  }
  if (v == Verdict::Allowed) {
    // One allowed answer resets the count, so only unknown answers in a row can end play. The
    // continuation exists only for the first allowed answer; later polls find the slot empty.
    unknowns_ = 0;
    if (Action k = std::exchange(QueryAuthInfoCb, nullptr)) k();
    return;
  }
  // Unknown. Before play the pending login waits for the next poll; during
  // play the minor is warned, and play ends after too many in a row.
  if (QueryAuthInfoCb) {
    Tip(LocalizedUtil::t("GAMECLIENT_RVPASSLOGIN_PLAYTIME_UNKNOWN"));
    return;
  }
  // Counted before the comparison: with a limit of 3, the first two unknown answers warn and the
  // third ends play. Waiting before play does not count, since that case returned above.
  if (++unknowns_ >= kUnknownLimit) {
    StopPoll();
    Refuse();
    return;
  }
  Tip(LocalizedUtil::t("GAMECLIENT_RVPASSLOGIN_PLAYTIME_UNKNOWN"));
}

void RVPassLogin::Refuse() {
  // The screens are unwound to the start board first and the notice is shown afterwards, so that
  // unwinding does not take the notice with it. Without a hook, menu or start board group, the
  // screens stay as they are.
  if (LoginLinks::Ins().BackToStart) {
    LoginLinks::Ins().BackToStart();
  } else if (ModMenu* menu = ModMenu::Ins(); menu && StartBoard::Group) {
    menu->BackTo(StartBoard::Group.get(), true);
  }
  // The login hook is preferred, and the app's own quit action is used when it is empty.
  Action quit = LoginLinks::Ins().Quit ? LoginLinks::Ins().Quit : StartLinks::Ins().QuitApp;
  if (LoginLinks::Ins().Notice) {
    LoginLinks::Ins().Notice(kNoticeTitle, kForbiddenText, quit);
  } else {
    ActivityNoticeDialog::Show(kNoticeTitle, kForbiddenText, quit, nullptr);
  }
}

// --- pages

std::string RVPassLogin::FindPassword() { return AccountBase() + RESET_PASSWORD_URL; }
std::string RVPassLogin::UserAgreement() { return AccountBase() + TERMS_URL; }
std::string RVPassLogin::Privacy() { return AccountBase() + PRIVACY_URL; }

std::string RVPassLogin::UserCenterURL() {
  JObjectPtr data = JObject::New();
  data->Add("appid", AppID);
  data->Add("device", NativeModule::GetDeviceID());
  data->Add("openid", OpenID);
  data->Add("token", Token);
  data->Add("username", Username());
  data->Add("redirect", false);
  const ClientConfig* c = RVPassLogin::Config();
  std::string base = c ? c->RuvelUserCenterURL : ClientConfig::kBuiltInUserCenterURL;
  // The whole JSON text is percent-encoded and appended as one piece. It contains the session
  // token, so the finished address should be kept out of logs.
  return base + USER_CENTER_PATH + runtime::PercentEncode(data->ToString());
}

void RVPassLogin::OpenUserCenter() {
  std::string url = UserCenterURL();
  const ClientConfig* c = RVPassLogin::Config();
  // In television mode the page is offered as a QR code to open on another device, and a browser
  // hook is not consulted.
  if (c && c->TVMode) {
    if (LoginLinks::Ins().ShowQRCode) {
      LoginLinks::Ins().ShowQRCode(url);
    } else {
      framework::QRCodeDialog::Show(url);
    }
  } else if (LoginLinks::Ins().OpenBrowser) {
    LoginLinks::Ins().OpenBrowser(url);
  } else {
    // The desktop host has no system browser of its own: its web view stands in.
    NativeModule::OpenNativeView(url);
  }
}

void RVPassLogin::Reset() {
  // Timers are cancelled before the state is cleared, so none fires against an empty account. The
  // stored user name, password and consent are not touched, so a later AutoLogin can still use
  // them.
  StopPoll();
  if (queryRetry_) runtime::FrameLoop::Ins().Cancel(queryRetry_);
  queryRetry_ = 0;
  unknowns_ = 0;
  AppID.clear();
  OpenID.clear();
  Token.clear();
  isBindCard = false;
  QueryAuthInfoCb = nullptr;
}

}  // namespace xq::core
