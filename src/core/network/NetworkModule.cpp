/*
 * Keeps one WebSocket line to the game server and turns it into a logged-in player state. Init
 * builds the client and Ready opens the line; the open event leads to a login call, whose reply
 * runs through OnLogin, ApplyLogin and DoReconnectResume. Calls made through Req go on the wire
 * only while isLogin_ is on. The token, the login data and the in-flight flags are shared by these
 * steps and decide which login is sent next. Reply handlers test a token of life_, which Destroy
 * resets, before they touch the module.
 */
#include "core/network/NetworkModule.h"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/client/Client.h"
#include "core/client/TimerModule.h"
#include "core/links/ClientLink.h"
#include "core/links/IFirstPayModel.h"
#include "core/links/IFirstPayVo.h"
#include "core/links/ISeasonModule.h"
#include "core/links/IStallModel.h"
#include "core/links/IVipModel.h"
#include "core/links/IVipVo.h"
#include "core/login/LoginReply.h"
#include "core/native/NativeModule.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Text.h"
#include "runtime/ws/WsAddress.h"

#ifndef XQ_PLAIN_WS_HOSTS
#define XQ_PLAIN_WS_HOSTS "127.0.0.1,::1,localhost"
#endif

namespace xq::core {
using framework::LocalizedUtil;
using framework::RPCReq;
using framework::RPCResp;
using framework::WsClient;
using json::JObject;
using json::JObjectPtr;
using runtime::Log;
using runtime::Task;

const ClientEvent NetworkModule::EvtConnect{"NetworkModule.EvtConnect"};
const ClientEvent NetworkModule::EvtDisconnect{"NetworkModule.EvtDisconnect"};
const ClientEvent NetworkModule::EvtLoginFail{"NetworkModule.EvtLoginFail"};

namespace {

// Runs one hook; a failure in it is logged and the caller goes on.
template <class F>
void Guard(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Network] ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[Network] ") + what + " failed");
  }
}

std::string ErrorText(const RPCResp& resp) { return resp.Error.value_or(std::string()); }

}  // namespace

const std::vector<std::string>& NetworkModule::PlainWsHosts() {
  // The list is split once, on the first call, and then reused. Empty parts are skipped: "a,,b"
  // gives a and b. Blanks are not trimmed, and AddressAllowed compares the parts with the parsed
  // host exactly, so an entry must be written without spaces.
  static const std::vector<std::string> hosts = [] {
    std::vector<std::string> out;
    std::stringstream in(XQ_PLAIN_WS_HOSTS);
    std::string host;
    while (std::getline(in, host, ',')) {
      if (!host.empty()) out.push_back(host);
    }
    return out;
  }();
  return hosts;
}

bool NetworkModule::AddressAllowed(const std::string& url) {
  std::optional<runtime::WsAddress> address = runtime::ParseWsAddress(url);
  if (!address) {
    Log::Error("[Network] 服务器地址无效，不连接: " + url);
    return false;
  }
  if (address->tls) return true;  // the transport checks the peer and its host name
  for (const std::string& host : PlainWsHosts()) {
    if (host == address->host) return true;
  }
  Log::Error("[Network] 服务器 " + address->host +
             " 不在明文 ws:// 许可列表中，需要 wss://，不连接");
  return false;
}

NetworkModule::NetworkModule(std::unique_ptr<runtime::WsTransport> transport)
    : transport_(std::move(transport)) {}

NetworkModule::~NetworkModule() { Destroy(); }

void NetworkModule::Init(const framework::JsonLiteDB&, Done done) {
  Client* client = Client::Ins();
  // The transport given to the constructor moves into the client here, so a later Init would have
  // none to hand over.
  ws_ = std::make_unique<WsClient>(std::move(transport_));
  // UrlOverride wins over the configured server address, and both pass through AddressAllowed. A
  // refused address is not given to the client.
  std::string url =
      UrlOverride.value_or(client && client->Config ? client->Config->ServerURL : std::string());
  ws_->URL = AddressAllowed(url) ? url : std::string();
  ws_->AutoReconnect = true;
  ws_->AutoPing = true;
  ws_->WriteLog = client && client->Config && client->Config->Log;
  runtime::OwnerToken alive = life_.Token();
  ws_->OnConnected = [this, alive] {
    if (!alive.expired()) OnConnected();
  };
  ws_->OnClosed = [this, alive] {
    if (!alive.expired()) OnClosed();
  };
  ws_->OnServerKill = [this, alive](const std::optional<std::string>& reason) {
    if (!alive.expired()) OnServerKill(reason);
  };
  INetworkReq::Install(this);
  if (done) done();
}

void NetworkModule::Ready() {
  if (ws_) ws_->Connect();
}

// Each step tests its own state, so the destructor can run this again after an explicit call. The
// request entry is given up only if it still points at this module; another module installed since
// then stays.
void NetworkModule::Destroy() {
  if (INetworkReq::Installed() && &INetworkReq::Current() == this) INetworkReq::Install(nullptr);
  if (isLogin_) SetIsLogin(false);
  if (ws_) {
    // The handlers are cleared before Close, so that closing the line here does not run OnClosed
    // and trigger EvtDisconnect during teardown.
    ws_->OnConnected = nullptr;
    ws_->OnClosed = nullptr;
    ws_->OnServerKill = nullptr;
    ws_->Close();
    ws_.reset();
  }
  if (midnight_ != 0) {
    if (Client* c = Client::Ins(); c && c->Timer) c->Timer->RemoveTimer(midnight_, this);
    midnight_ = 0;
  }
  life_.Reset();
}

// Before Init and after Destroy a static empty router is returned, so that the caller still gets a
// valid reference. Handlers added to that one are not carried over to the client's router.
framework::RPCRouter& NetworkModule::Router() {
  static framework::RPCRouter none;
  return ws_ ? ws_->Router : none;
}

// The one place that writes isLogin_. ClientLink keeps a copy of the state, so a direct write to
// the field would let the two drift apart.
void NetworkModule::SetIsLogin(bool on) {
  isLogin_ = on;
  ClientLink::SetLoggedIn(on);
}

void NetworkModule::Tip(const std::string& whole) {
  // Server texts are shown on one label: as much as one can hold.
  std::string text = runtime::Text::Capped(whole, runtime::Text::kMaxMessageShown);
  if (Links.Tip) {
    Guard("tip", [&] { Links.Tip(text); });
  } else {
    Guard("tip", [&] { framework::CommonTip::Show(text); });
  }
}

// --- one call

void NetworkModule::Req(const std::string& action, JObjectPtr param, bool block, OnDone onDone,
                        bool allowRetry, bool autoCloseWaitTip) {
  // Shared by the two ways out of Req, so that each overlay put up below is taken down once,
  // before onDone runs. The callback may then open another blocking call without having its
  // overlay hidden by this one.
  auto hideWait = [this, block] {
    if (!block) return;
    if (Links.HideWait) {
      Guard("wait overlay", Links.HideWait);
    } else {
      Guard("wait overlay", [] { framework::WaitTip::Hide(); });
    }
  };
  if (block) {
    if (Links.ShowWait) {
      Guard("wait overlay", [&] { Links.ShowWait(autoCloseWaitTip); });
    } else {
      Guard("wait overlay", [&] { framework::WaitTip::Show(autoCloseWaitTip); });
    }
  }
  if (isLogin_ && ws_) {
    runtime::OwnerToken alive = life_.Token();
    ws_->Req(
        action, std::move(param),
        [this, alive, hideWait, onDone = std::move(onDone)](const RPCResp& resp) {
          if (alive.expired()) return;
          hideWait();
          // A refusal by the server shows the server's own text, while a network error shows a
          // local one: one text for a timeout, another for the rest. onDone runs after the tip for
          // failures too, so callers need no tip of their own.
          if (!resp.Success()) {
            if (!resp.IsNetErr) {
              Tip(ErrorText(resp));
            } else if (resp.Error == WsClient::ERR_TIMEOUT) {
              Tip(LocalizedUtil::t("request_timeout"));
            } else {
              Tip(LocalizedUtil::t("MOD_NETWORK_START_4"));
            }
          }
          if (onDone) onDone(resp);
        },
        allowRetry);
    return;
  }
  // Logged out: nothing goes on the wire and no tip is shown.
  bool open = ws_ && ws_->IsConnected();
  RPCResp resp(RPCReq::Make(-1, action, std::move(param)),
               LocalizedUtil::t(open ? "MOD_NETWORK_START_3" : "MOD_NETWORK_START_4"), nullptr,
               nullptr);
  hideWait();
  if (onDone) onDone(resp);
}

// Sends one blocking call without retry and waits for its reply. A failure comes back as an
// RPCResp, not as an exception, so the awaiting code has to test Success.
Task<RPCResp> NetworkModule::Call(const std::string& action, JObjectPtr param) {
  runtime::Completion<RPCResp> reply;
  Req(
      action, std::move(param), true, [reply](const RPCResp& r) { reply.Resolve(r); }, false, true);
  co_return co_await reply;
}

// --- starting a login

void NetworkModule::AskLogin(bool autoVisitor, std::function<void(JObjectPtr)> done) {
  if (Links.Login) {
    Links.Login(autoVisitor, std::move(done));
  } else {
    // Without a login hook the stored host data answers inside this call. Callers therefore set
    // isInLogin_ before asking, since their callback clears it.
    done(hostLoginData_);
  }
}

// Starts an account login, or arranges for one to start later. A guest call on its way only notes
// the wish, a login under way or done makes this a no-op, and a held token needs just an open
// line, because OnConnected then sends the reconnect. Otherwise the login data is asked for first.
void NetworkModule::LoginGame(bool autoVisitor) {
  if (isInLogin_ && guestInFlight_) {
    // The guest call ends soon; this login starts with its reply.
    loginAfterGuest_ = autoVisitor;
    return;
  }
  if (isInLogin_ || isLogin_) return;
  if (Token && ws_ && !ws_->IsConnected()) {
    ws_->Connect();
    return;
  }
  isInLogin_ = true;
  runtime::OwnerToken alive = life_.Token();
  try {
    AskLogin(autoVisitor, [this, alive](JObjectPtr info) {
      if (alive.expired()) return;
      try {
        // Cleared before the line is opened below: OnConnected returns at once while this flag is
        // set, and the new login data would never be sent.
        isInLogin_ = false;
        // No login data counts as a failed login, not as an error: listeners are told, and a
        // waiting ConnectAsync returns false instead of throwing.
        if (!info) {
          Tip(LocalizedUtil::t("MOD_NETWORK_LOGIN_4"));
          EvtLoginFail.Trigger();
          CompleteSource({SourceResult::Kind::Done, false, {}});
          return;
        }
        if (isLogin_) return;
        LoginData = info;
        if (ws_ && ws_->IsConnected()) {
          Login();
        } else if (ws_) {
          ws_->Connect();
        }
      } catch (const std::exception& e) {
        Log::Error(std::string("[Network] login failed: ") + e.what());
        CompleteSource({SourceResult::Kind::Failed, false, e.what()});
      }
    });
  } catch (const std::exception& e) {
    isInLogin_ = false;
    Log::Error(std::string("[Network] login failed: ") + e.what());
    CompleteSource({SourceResult::Kind::Failed, false, e.what()});
  }
}

// Holds a single continuation: a newer one replaces the older, which then never runs. ApplyLogin
// takes it out after a login that brought a token.
void NetworkModule::OnConnectedCallBack(Action cb) { onConnect_ = std::move(cb); }

void NetworkModule::CompleteSource(SourceResult result) {
  // Does nothing when nobody waits, so each login outcome may call it freely. The slot is emptied
  // before Resolve, so that a waiter which resumes there and asks for a new login does not lose
  // its new source.
  if (!source_) return;
  Source s = *source_;
  source_.reset();
  s.Resolve(std::move(result));
}

// Waits one second, then gives true if the player is logged in by then, or else starts a login and
// waits for its outcome. A refused login gives false; a cancelled wait, an error in the login step
// or a module that has gone throws.
Task<bool> NetworkModule::ConnectAsync() {
  runtime::OwnerToken alive = life_.Token();
  co_await runtime::Wait(1.0);
  if (alive.expired()) throw std::runtime_error("network module gone");
  if (!isLogin_) {
    // Only one waiter is kept: an earlier one is cancelled here, and its ConnectAsync throws.
    CompleteSource({SourceResult::Kind::Cancelled, false, {}});
    Source s;
    // Stored before LoginGame, which may fail and complete the source before it returns. The
    // source stored and the one awaited are copies that share one result.
    source_ = s;
    LoginGame(true);
    SourceResult r = co_await s;
    if (r.kind == SourceResult::Kind::Cancelled) throw std::runtime_error("ConnectAsync cancelled");
    if (r.kind == SourceResult::Kind::Failed) throw std::runtime_error(r.error);
    co_return r.value;
  }
  co_return true;
}

// --- connection events

void NetworkModule::OnConnected() {
  // A login under way, or login data still being asked for, goes on by itself; a second login call
  // here would compete with it.
  if (isInLogin_ || isLogin_) return;
  Client* client = Client::Ins();
  bool autoLogin = client && client->Config && client->Config->CanAutoLogin;
  if (!Token && !LoginData && autoLogin) {
    isInLogin_ = true;
    runtime::OwnerToken alive = life_.Token();
    AskLogin(false, [this, alive](JObjectPtr info) {
      if (alive.expired()) return;
      // Null data is not a failure here, unlike in LoginGame: Login then finds neither token nor
      // data and makes the guest call. If the line closed while the data was being asked for, the
      // data stays in LoginData for the next open.
      isInLogin_ = false;
      LoginData = info;
      if (ws_ && ws_->IsConnected() && !isLogin_) Login();
    });
    return;
  }
  Login();
}

// Chooses the call by what is held, the token first: a token sends "User.Reconnect", login data
// alone sends "User.Login", and neither sends "User.Online", the guest call. With both held, the
// login data is left out.
void NetworkModule::Login() {
  isInLogin_ = true;
  Client* client = Client::Ins();
  bool tv = client && client->Config && client->Config->TVMode;
  auto lang = [] {
    return std::string(framework::LanguageName(framework::Localization::Language()));
  };
  JObjectPtr p = JObject::New();
  std::string action;
  p->Add("pkgType", NativeModule::GetPkgType());
  if (Token) {
    action = "User.Reconnect";
    p->Add("id", Links.MyId ? Links.MyId() : lastId_);
    p->Add("token", *Token);
    p->Add("lang", lang());
  } else if (LoginData) {
    action = "User.Login";
    p->Add("udid", NativeModule::GetDeviceID());
    p->Put("data", LoginData);
    p->Add("lang", lang());
  } else {
    action = "User.Online";
    p->Add("udid", NativeModule::GetDeviceID());
  }
  p->Add("tv", tv);
  p->Add("timezone", framework::TimeUtil::LocalZone());
  p->Add("isNew", true);
  if (action != "User.Online") p->Add("version", ProtocolVersion);
  // Set before the call goes out, because OnLogin reads both flags to tell whose reply it has, and
  // LoginGame reads the guest flag to put off an account login.
  guestInFlight_ = action == "User.Online";
  reconnectInFlight_ = action == "User.Reconnect";
  runtime::OwnerToken alive = life_.Token();
  if (!ws_) return;
  // Sent by ReqNow on the client, since the module's own Req turns calls away until isLogin_ is
  // on.
  ws_->ReqNow(action, p, [this, alive](const RPCResp& resp) {
    if (!alive.expired()) OnLoginAsync(resp);
  });
}

// Turns the login state off before EvtDisconnect, so that listeners already see the player as
// logged out. A resume that Cancel does not take keeps its id and callback until its own reply
// clears them.
void NetworkModule::OnClosed() {
  SetIsLogin(false);
  // A resume still waiting in the queue belongs to the login that is gone;
  // the next login resumes anew, so one resume goes out per reconnect.
  if (resumeId_ != 0 && ws_ && ws_->Cancel(resumeId_)) {
    resumeId_ = 0;
    resumeDone_ = nullptr;
    if (Links.HideWait) {
      Guard("wait overlay", Links.HideWait);
    } else {
      Guard("wait overlay", [] { framework::WaitTip::Hide(); });
    }
  }
  EvtDisconnect.Trigger();
}

void NetworkModule::DropLine(const char* why) {
  if (!ws_ || !ws_->IsConnected()) return;
  Log::Error(std::string("[Network] ") + why + "; reconnecting");
  ws_->Reconnect();
}

void NetworkModule::StartOver() {
  if (!ws_ || !ws_->IsConnected()) return;
  Log::Info("[Network] 重新登录");
  // The login module is asked whatever the automatic-login switch says: the
  // player was signed in a moment ago, and an open line without login data
  // would only take a guest call, which signs nobody in.
  LoginGame(false);
}

void NetworkModule::Resume(OnDone onDone) {
  // A resume asked while one is still under way is the same question: the
  // newest caller takes its answer, and nothing more goes on the wire.
  resumeDone_ = std::move(onDone);
  if (resumeId_ != 0) return;
  runtime::OwnerToken alive = life_.Token();
  // The id -1 marks a resume whose Req has not returned yet. When logged out, Req answers inside
  // the call and the callback sets the id to 0; the test after Req then finds no -1 and leaves it
  // alone. Otherwise -1 is replaced by the real call id, which OnClosed needs for Cancel.
  resumeId_ = -1;
  Req(
      "Desk.Resume", nullptr, true,
      [this, alive](const RPCResp& r) {
        if (alive.expired()) return;
        resumeId_ = 0;
        // The callback is taken out before it runs, so that it can ask for another resume without
        // its new callback being wiped.
        if (OnDone done = std::exchange(resumeDone_, nullptr)) done(r);
      },
      false, true);
  // The call's id, while it waits in the queue or on the wire.
  if (resumeId_ == -1) resumeId_ = ws_ && isLogin_ ? ws_->LastId() : 0;
}

void NetworkModule::OnServerKill(const std::optional<std::string>& reason) {
  // Dropped before the question is shown, so that a confirmed login cannot send "User.Reconnect"
  // with the old token.
  Token.reset();
  runtime::OwnerToken alive = life_.Token();
  Action confirm = [this, alive] {
    if (!alive.expired()) Login();
  };
  Action cancel = [this] {
    if (Links.BackToStart) Guard("back to start", Links.BackToStart);
  };
  const std::string text = reason.value_or(std::string());
  if (Links.Confirm) {
    Guard("kill dialog", [&] { Links.Confirm(text, confirm, cancel); });
  } else {
    Guard("kill dialog", [&] { framework::CommonDialog::Confirm(text, confirm, cancel, true); });
  }
}

void NetworkModule::OnLogout() {
  Token.reset();
  isInLogin_ = false;
  SetIsLogin(false);
  if (ws_) ws_->Close();
  if (Links.BackToStart) Guard("back to start", Links.BackToStart);
}

// --- the login reply

void NetworkModule::OnLoginAsync(const RPCResp& resp) {
  // The reply is handled in a coroutine, because applying a login waits for the module queries and
  // for the stall.
  runtime::Spawn(OnLogin(resp), life_.Token());
}

// Handles an answer that logs nobody in. The token and the login data both go, so the next attempt
// cannot repeat the refused ones. A waiting ConnectAsync gets false, not an exception.
void NetworkModule::Refused(const std::string& reason) {
  LoginData = nullptr;
  Token.reset();
  std::string text = LocalizedUtil::t("MOD_NETWORK_LOGIN_4") + ": " +
                     runtime::Text::Capped(reason, runtime::Text::kMaxMessageShown);
  if (Links.Alert) {
    Guard("alert", [&] { Links.Alert(text); });
  } else {
    Guard("alert", [&] { framework::CommonDialog::Alert(text); });
  }
  EvtLoginFail.Trigger();
  CompleteSource({SourceResult::Kind::Done, false, {}});
}

Task<void> NetworkModule::OnLogin(RPCResp resp) {
  // The flags are cleared before any branch, since StartOver and LoginGame below return early
  // while isInLogin_ is set. Each exchange reads and clears in one step, so the next login starts
  // without leftovers from this one.
  isInLogin_ = false;
  bool wasGuest = std::exchange(guestInFlight_, false);
  bool wasReconnect = std::exchange(reconnectInFlight_, false);
  std::optional<bool> after = std::exchange(loginAfterGuest_, std::nullopt);
  if (!resp.Success()) {
    if (!resp.IsNetErr) {
      Refused(ErrorText(resp));
      // A refused reconnect dropped the token and the login data: the next
      // attempt starts from the account login, on this connection.
      if (wasReconnect && !after) {
        StartOver();
        co_return;
      }
    } else if (resp.Error == WsClient::ERR_TIMEOUT) {
      // No usable answer on a line that stays up (the reply never came, or
      // came in a frame that could not be read): the line is dropped so that
      // the reconnect repeats the login.
      DropLine("the login call timed out");
    }
    // A lost login call is repeated by the next open.
    if (after) LoginGame(*after);
    co_return;
  }
  std::string why;
  std::optional<LoginReply> reply = LoginReply::Read(resp.Ret, &why);
  if (!reply) {
    // Nothing of a bad reply is applied: it counts as a refusal.
    Log::Error("[Network] 登录回复无效: " + why);
    Refused(why);
    co_return;
  }
  if (!reply->token && !wasGuest) {
    // An account login answered without a text token logs nobody in; the
    // line is dropped so that the reconnect tries again.
    Log::Error("[Network] 登录回复没有文本 token，重新连接");
    DropLine("the login reply has no token");
    co_return;
  }
  // From here on the token stands for the login and the account data is no longer needed: the next
  // open of the line sends "User.Reconnect".
  LoginData = nullptr;
  if (!reply->token) {
    // Online without an account: not a login of the run.
    SetIsLogin(false);
    ForbidSpeak = reply->forbidSpeak;
    if (after) {
      // A login asked for during the guest call starts now. A waiting ConnectAsync is not answered
      // yet, because this new login will decide its result.
      LoginGame(*after);
    } else if (wasGuest) {
      CompleteSource({SourceResult::Kind::Done, false, {}});
    }
    co_return;
  }
  // True for the first login with a token and false for later ones: ReConnect starts the run unset
  // and is set just below. DoReconnectResume uses it to choose between opening a board and
  // refreshing one that is already open.
  bool firstLogin = !ReConnect;
  FirstLogin2 = firstLogin;
  ReConnect = true;
  co_await ApplyLogin(std::move(*reply), firstLogin);
}

// Hands the reply to the player, bag, shop and account hooks one after another. Each has its own
// Guard, so an exception in one feature does not keep the later ones from getting their data. It
// runs after isLogin_ is on, because the merge callback may send a call.
void NetworkModule::ApplyPlayerState(const LoginReply& r) {
  Client* client = Client::Ins();
  if (Links.SetPlayer) Guard("player", [&] { Links.SetPlayer(r); });
  Guard("ad-free count-down", [&] {
    if (client) client->TurnDownAdsTime();
  });
  Guard("season", [&] {
    if (client && client->Season) {
      client->Season->LastSeason = r.lastSeason;
      client->Season->CurSeason = r.curSeason;
    }
  });
  if (Links.SetUnlockedEndGame) Guard("end games", [&] { Links.SetUnlockedEndGame(r.endGame); });
  if (Links.BagInitInfo) Guard("bag", [&] { Links.BagInitInfo(r.bag); });
  Guard("vip", [&] {
    if (client && client->VIP) {
      // The reward reader takes a whole response, so the login result is wrapped in one with no
      // error and the id -1.
      RPCResp whole(RPCReq::Make(-1, "User.Login", nullptr), std::nullopt, r.result, nullptr);
      client->VIP->VipVo().RewardInfo(whole);
    }
  });
  Guard("first pay", [&] {
    if (client && client->FirstPay) client->FirstPay->FirstPayVo().InitFromLogin(*r.result);
  });
  if (Links.MeInitInfo) Guard("me", Links.MeInitInfo);
  std::optional<int64_t> rewardCoin = r.rewardCoin;
  runtime::OwnerToken alive = life_.Token();
  // Runs once the local items are merged, which may be after this method has returned, so it tests
  // the module's life and copies the coin amount. The server is told to clear the compensation
  // only after a merge that worked; after a failed one it stays there.
  auto merged = [this, alive, rewardCoin](bool ok) {
    if (alive.expired() || !ok) return;
    if (rewardCoin) {
      Log::Info("额外补偿金币 " + std::to_string(*rewardCoin));
      Req("User.ClearRewardCoin", nullptr, true, nullptr, false, true);
    }
    if (Links.MeInitInfo) Guard("me", Links.MeInitInfo);
  };
  Guard("item merge", [&] {
    if (Links.MergeLocalItemInfo) {
      Links.MergeLocalItemInfo(merged);
    } else {
      merged(true);
    }
  });
  if (Links.SetMe) Guard("me", [&] { Links.SetMe(r); });
  // Kept for Login, which sends this id with "User.Reconnect" when no MyId hook is set.
  lastId_ = r.id;
  // These two belong together: the server's time and the timestamp at which it was stored.
  // Updating one without the other would shift a time worked out from the pair.
  ServerTime = r.serverTime;
  RefreshServerTime = framework::TimeUtil::Timestamp();
  if (Links.SaveMyInfo) Guard("save", Links.SaveMyInfo);
  if (Links.MergeAccount) Guard("account merge", Links.MergeAccount);
}

Task<void> NetworkModule::ApplyLogin(LoginReply reply, bool firstLogin) {
  // Must come first: the calls made while the state is applied go through Req, which sends nothing
  // while isLogin_ is off.
  SetIsLogin(true);
  Token = reply.token;
  ApplyPlayerState(reply);

  if (Links.WatchBoardOpen && Links.WatchBoardOpen() && Links.BackToOnlineSelectOrMain) {
    Guard("unwind", Links.BackToOnlineSelectOrMain);
  }
  ForbidSpeak = reply.forbidSpeak;
  if (Links.SetLoginFlags) {
    Guard("login flags", [&] { Links.SetLoginFlags(firstLogin, reply.desk != nullptr); });
  }

  runtime::OwnerToken alive = life_.Token();
  // Numbers this login, so that it can tell after the wait whether it is still the current one.
  // Say login 1 waits for the queries, the line drops and login 2 succeeds: isLogin_ is on again,
  // but 1 differs from 2, so login 1 stops and does not announce itself a second time.
  const int64_t login = ++loginSeq_;
  if (Client* client = Client::Ins()) {
    try {
      co_await client->QueryModules();
    } catch (const std::exception& e) {
      // Failed queries do not undo the login; it goes on with whatever the modules hold.
      Log::Error(std::string("[Network] module queries failed: ") + e.what());
    }
    if (alive.expired()) co_return;
    if (login != loginSeq_ || !isLogin_) {
      // The line closed during the queries: this login is over, and the next
      // one connects, resumes and reports in its place.
      Log::Warning("[Network] 登录期间连接已断开，等待下一次登录");
      co_return;
    }
    if (Client* c = Client::Ins()) c->RegisteModulesRed();
  }
  if (Links.HideDisconnectDialog) Guard("disconnect dialog", Links.HideDisconnectDialog);
  Log::Info("已登录到服务器");
  ArmMidnight();

  // Listeners hear of the login before the continuation runs, so a ConnectDialog is asked to close
  // before the waiting screen goes on. The desk is resumed after both.
  EvtConnect.Trigger();
  CompleteSource({SourceResult::Kind::Done, true, {}});
  // Taken out before it is called, so it runs once, and a continuation registered from inside it
  // is kept for the next login.
  if (Action cb = std::exchange(onConnect_, nullptr)) Guard("onConnect", cb);

  co_await DoReconnectResume(std::move(reply), firstLogin);
}

void NetworkModule::ArmMidnight() {
  Client* client = Client::Ins();
  if (!client || !client->Timer) return;
  // The start of today plus one day in seconds: a day that starts at 1700006400 gives 1700092800.
  // The result is also the key by which the timer is removed, so midnight_ doubles as the handle,
  // with 0 for none.
  int64_t next = framework::DateTimeExt::GetTodayStart(framework::TimeUtil::Timestamp()) + 86400;
  // A second login on the same day finds its timer already armed and leaves it. A different day
  // replaces the old timer.
  if (midnight_ == next) return;
  if (midnight_ != 0) client->Timer->RemoveTimer(midnight_, this);
  midnight_ = next;
  runtime::OwnerToken alive = life_.Token();
  client->Timer->AddTimer(
      next, this,
      [this, alive] {
        if (alive.expired()) return;
        // Cleared before arming again, so that the timer that has just fired is neither taken for
        // an armed one nor removed.
        midnight_ = 0;
        // The timer runs once: the next day's is armed each time it fires.
        ArmMidnight();
        // The next day is armed even while logged out, but the modules are queried only for a
        // logged-in player.
        if (!isLogin_) return;
        if (Client* c = Client::Ins()) runtime::Spawn(c->QueryModules(), life_.Token());
      },
      alive);
}

// --- the resume

void NetworkModule::GuideLast() {
  // The guide check belongs to TV mode and comes last, once the boards have been dealt with. The
  // early returns in DoReconnectResume skip it.
  Client* client = Client::Ins();
  if (client && client->Config && client->Config->TVMode && Links.GuideCheck) {
    Guard("guide", Links.GuideCheck);
  }
}

// Brings the screen in line with the desk the server reports. With a desk, a first login opens its
// board, a later login refreshes an open board, and a later login with no board open leaves the
// desk. Without a desk, a board still open is closed, since its game is no longer there.
Task<void> NetworkModule::DoReconnectResume(LoginReply reply, bool firstLogin) {
  using Mode = NetworkLinks::BoardMode;
  // Read once, before any step below opens or closes a board. If the hook is missing or fails, it
  // counts as no open board.
  Mode board = Mode::None;
  if (Links.GameBoard) Guard("game board", [&] { board = Links.GameBoard(); });
  bool boardOpen = board != Mode::None;
  auto fade = [this](double seconds, Action mid) {
    if (Links.Fade) {
      Guard("fade", [&] { Links.Fade(seconds, mid); });
    } else {
      Guard("fade",
            [&] { framework::Black::FadeOutIn(static_cast<float>(seconds), std::move(mid)); });
    }
  };
  auto leave = [this] {
    Req("Desk.Leave", JObject::New(), true, nullptr, false, true);
    Tip(LocalizedUtil::t("MOD_NETWORK_LOGIN_3"));
  };
  runtime::OwnerToken alive = life_.Token();
  Client* client = Client::Ins();
  IStallModel* stall = client ? client->Stall : nullptr;
  // No value means that the desk is not known, and both callers stop there. A value, even an empty
  // one, goes on to JoinDesk. The hook, when set, decides alone and the stall is not asked.
  auto passwdOf = [&](int32_t deskId) -> std::optional<std::string> {
    if (Links.StallDeskPasswd) return Links.StallDeskPasswd(deskId);
    if (stall && stall->HasDesk(deskId)) return std::string();
    return std::nullopt;
  };
  // Asks for the desk ("Desk.Resume"). On success `first` takes the desk state at once, then
  // a fade of `seconds` hands it to `atBlack` at full black; on failure
  // `failed` runs. Nothing runs once the module has gone.
  using DeskAction = std::function<void(const JObjectPtr& desk)>;
  // The reply may come after this coroutine has ended, so everything is captured by value. `first`
  // and `failed` may be null, but `atBlack` is called without a test and must be given. The desk
  // is null when the reply carries none.
  auto resume = [this, alive, fade](double seconds, DeskAction first, DeskAction atBlack,
                                    Action failed) {
    Resume([alive, fade, seconds, first, atBlack, failed](const RPCResp& r) {
      if (alive.expired()) return;
      if (!r.Success()) {
        if (failed) failed();
        return;
      }
      JObjectPtr desk = r.Ret ? r.Ret->GetObject() : nullptr;
      if (first) first(desk);
      fade(seconds, [alive, atBlack, desk] {
        if (!alive.expired()) atBlack(desk);
      });
    });
  };
  auto storeStallDesk = [this](int32_t deskId) -> DeskAction {
    // The desk id is copied into the returned action, as that runs later, when the reply is in.
    return [this, deskId](const JObjectPtr& desk) {
      if (Links.StoreStallDesk) Guard("stall desk", [&] { Links.StoreStallDesk(deskId, desk); });
    };
  };
  auto refresh = [this](const JObjectPtr& desk) {
    if (Links.RefreshOnline) Guard("refresh", [&] { Links.RefreshOnline(desk); });
  };

  if (reply.desk && reply.stallId) {
    int32_t stallId = *reply.stallId;
    int32_t deskId = *reply.stallDeskId;
    if (firstLogin) {
      // The order matters: the stall is entered before its desk is looked up, its main board is
      // shown before the game board, and the desk is joined before its state is asked for. The
      // life test follows each wait, because the module may have gone meanwhile.
      if (stall) (void)co_await stall->EnterStall(stallId);
      if (alive.expired()) co_return;
      std::optional<std::string> passwd = passwdOf(deskId);
      if (!passwd) co_return;
      if (Links.ShowStallMainBoard) Guard("stall board", Links.ShowStallMainBoard);
      if (stall) (void)co_await stall->JoinDesk(deskId, *passwd);
      if (alive.expired()) co_return;
      resume(
          1.0, storeStallDesk(deskId),
          [this, deskId](const JObjectPtr& desk) {
            if (Links.ShowStallGame)
              Guard("game board", [&] { Links.ShowStallGame(deskId, desk); });
          },
          [this] {
            // The stall board was already put up above, so a failed resume goes back to the main
            // screen.
            if (Links.BackToMain) Guard("unwind", Links.BackToMain);
          });
    } else if (boardOpen) {
      std::optional<std::string> passwd = passwdOf(deskId);
      if (!passwd) co_return;
      if (stall) (void)co_await stall->JoinDesk(deskId, *passwd);
      if (alive.expired()) co_return;
      // The board is already on screen, so it takes the new state in place under a shorter fade. A
      // failed resume leaves it as it is.
      resume(0.6, storeStallDesk(deskId), refresh, nullptr);
    } else {
      // The server still holds a seat, but the player has no board to return to, so the seat is
      // given up with a tip.
      leave();
    }
  } else if (reply.desk) {
    if (firstLogin) {
      resume(
          1.0,
          [this](const JObjectPtr& desk) {
            if (desk && Links.MarkInvitedRoom) {
              // A desk without an id is passed on as 0.
              Guard("invited rooms", [&] { Links.MarkInvitedRoom(desk->Item("id")->OptLong(0)); });
            }
          },
          [this](const JObjectPtr& desk) {
            // Both steps run at full black, so the player does not see the old screens go before
            // the game board opens.
            if (Links.BackToMain) Guard("unwind", Links.BackToMain);
            if (Links.ShowOnlineGame) Guard("game board", [&] { Links.ShowOnlineGame(desk); });
          },
          nullptr);
    } else if (boardOpen) {
      resume(0.6, nullptr, refresh, nullptr);
    } else {
      leave();
    }
  } else if (board == Mode::OnlinePvp) {
    bool adOffer = false;
    if (Links.BoardEndedWithAdOffer)
      Guard("game over", [&] { adOffer = Links.BoardEndedWithAdOffer(); });
    // An ended game that still offers an ad stays on screen, and the guide check is skipped with
    // it.
    if (adOffer) co_return;
    if (Links.BackToOnlineSelectOrMain) Guard("unwind", Links.BackToOnlineSelectOrMain);
  } else if (board == Mode::StallGame) {
    std::optional<int32_t> now = stall ? stall->NowStallID() : std::nullopt;
    // The stall is entered again first, so that the screen gone back to belongs to a stall this
    // login has joined. With no current stall, only the way back is taken.
    if (stall && now) (void)co_await stall->EnterStall(*now);
    if (alive.expired()) co_return;
    if (Links.BackToStallMainOrMain) Guard("unwind", Links.BackToStallMainOrMain);
  }
  GuideLast();
}

}  // namespace xq::core
