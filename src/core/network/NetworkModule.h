#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "core/links/INetworkReq.h"
#include "core/links/NetworkLinks.h"
#include "framework/rpc/WsClient.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Task.h"
#include "runtime/ws/WsTransport.h"

namespace xq::core {

struct LoginReply;

// Owns the connection to the game server and the player's login on it. Every
// opened connection logs in first with one call ("User.Reconnect" with a kept
// token, else "User.Login" with login data, else "User.Online"), ahead of
// anything queued; a login reply with a token is applied to the player state,
// runs the module queries, raises EvtConnect and resumes a game still running
// on the server. Requests of screens and proxies go through Req. Main thread
// only.
class NetworkModule : public BaseModule, public INetworkReq {
 public:
  using Action = std::function<void()>;

  static constexpr int ProtocolVersion = 3;

  // After every login reply with a token, after the module queries.
  static const ClientEvent EvtConnect;
  // The connection has closed.
  static const ClientEvent EvtDisconnect;
  // No login data, or the server refused the login.
  static const ClientEvent EvtLoginFail;
  // End of the player's chat ban, Unix seconds (0: none).
  static inline int64_t ForbidSpeak = 0;
  // The latest successful login was the first of the run.
  static inline bool FirstLogin2 = false;

  // Hosts that may be reached over plain ws:// (a build setting; loopback by
  // default). Any other host needs wss://.
  static const std::vector<std::string>& PlainWsHosts();
  // Whether the address may be used; the reason is logged when not.
  static bool AddressAllowed(const std::string& url);

  // Uses the real WebSocket transport when none is given.
  explicit NetworkModule(std::unique_ptr<runtime::WsTransport> transport = nullptr);
  ~NetworkModule() override;
  NetworkModule(const NetworkModule&) = delete;
  NetworkModule& operator=(const NetworkModule&) = delete;

  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Ready() override;
  void Destroy() override;

  // INetworkReq: one call; fails at once, without a tip, while logged out.
  void Req(const std::string& action, framework::JObjectPtr param, bool block, OnDone onDone,
           bool allowRetry = false, bool autoCloseWaitTip = true) override;
  framework::RPCRouter& Router() override;

  bool IsLogin() const { return isLogin_; }
  void SetIsLogin(bool on);
  // Starts a login unless one is under way or done; with a kept token and no
  // connection it only reconnects.
  void LoginGame(bool autoVisitor);
  // Runs cb once after the next successful login (replaces an earlier one).
  void OnConnectedCallBack(Action cb);
  // Waits 1 s, then logs in when not logged in and waits for it: true after
  // a login with a token, false when the login was refused or the server
  // only took the connection as a guest. A later ConnectAsync cancels this
  // wait (it then ends with a failure).
  runtime::Task<bool> ConnectAsync();
  // Logs out of the server: drops the token, closes without reconnecting and
  // goes back to the start board.
  void OnLogout();
  void ReportOnline() {}

  // The login data the host handed over at start-up (login module's default).
  void SetHostLoginData(json::JObjectPtr data) { hostLoginData_ = std::move(data); }

  framework::WsClient* Ws() { return ws_.get(); }
  bool IsInLogin() const { return isInLogin_; }

  // Server clock of the latest login reply, and the device clock then.
  int64_t ServerTime = 0;
  int64_t RefreshServerTime = 0;
  // Kept across a lost connection so that the next login is a reconnect.
  std::optional<std::string> Token;
  // True from the first login reply with a token of the run.
  bool ReConnect = false;
  // The login module's login data (null once used or dropped).
  json::JObjectPtr LoginData;
  // Replaces the configured server address (tests, the desktop host).
  std::optional<std::string> UrlOverride;

  NetworkLinks Links;

 private:
  struct SourceResult {
    enum class Kind { Done, Cancelled, Failed } kind = Kind::Done;
    bool value = false;
    std::string error;
  };
  using Source = runtime::Completion<SourceResult>;

  void OnConnected();
  void OnClosed();
  void OnServerKill(const std::optional<std::string>& reason);
  void Login();
  void OnLoginAsync(const framework::RPCResp& resp);
  runtime::Task<void> OnLogin(framework::RPCResp resp);
  runtime::Task<void> ApplyLogin(LoginReply reply, bool firstLogin);
  runtime::Task<void> DoReconnectResume(LoginReply reply, bool firstLogin);
  runtime::Task<framework::RPCResp> Call(const std::string& action, framework::JObjectPtr param);
  void AskLogin(bool autoVisitor, std::function<void(json::JObjectPtr)> done);
  void ApplyPlayerState(const LoginReply& r);
  void ArmMidnight();
  void CompleteSource(SourceResult result);
  void Refused(const std::string& reason);
  // Drops a live line so that the client's reconnect logs in again.
  void DropLine(const char* why);
  // Logs in again from the start (the account login) on the open line.
  void StartOver();
  // "Desk.Resume", at most one under way: a later ask replaces the earlier
  // one's continuation.
  void Resume(OnDone onDone);
  void Tip(const std::string& text);
  void GuideLast();

  std::unique_ptr<runtime::WsTransport> transport_;
  std::unique_ptr<framework::WsClient> ws_;
  std::optional<Source> source_;
  Action onConnect_;
  json::JObjectPtr hostLoginData_;
  int64_t lastId_ = 0;
  bool isLogin_ = false;
  bool isInLogin_ = false;
  bool guestInFlight_ = false;
  bool reconnectInFlight_ = false;
  // Counts the logins applied; a login whose queries outlive it stops there.
  int64_t loginSeq_ = 0;
  // The resume under way: its call id (0: none) and its continuation.
  int64_t resumeId_ = 0;
  OnDone resumeDone_;
  std::optional<bool> loginAfterGuest_;
  int64_t midnight_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
