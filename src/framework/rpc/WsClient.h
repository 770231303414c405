#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "framework/rpc/RPCRouter.h"
#include "json/JToken.h"
#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/ws/WsTransport.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;

// Keeps the one connection to the game server and carries calls over it.
//
// Calls queued with Req go out one reply-awaiting call at a time; ReqNow goes
// ahead of the queue (the login). A heartbeat pings every PingInterval and
// drops a connection that has been silent for PingTimeout; calls fail after
// ReqTimeout; a lost connection is reopened by itself when AutoReconnect is
// on. Socket events arrive on the transport's threads and are only queued,
// tagged with their connection; the per-frame step handles them on the main
// thread, and events of a connection that is no longer current are ignored.
// Everything else is main thread only.
class WsClient {
 public:
  static constexpr const char* ERR_OFFLINE = "与服务器的连接已断开";
  static constexpr const char* ERR_TIMEOUT = "请求超时";

  // Timing settings in seconds, except ReqMaxRetry (a count of sends).
  struct WsConfig {
    int PingInterval = 2;
    int PingTimeout = 15;
    int ReqTimeout = 20;
    int ReqMaxRetry = 3;
    int ReconInterval = 1;
    int ReconTry = 90;
    int ReconInterval2 = 30;
  };

  // Uses the real WebSocket transport when none is given. The per-frame step
  // is registered on the current frame loop.
  explicit WsClient(std::unique_ptr<runtime::WsTransport> transport = nullptr);
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  std::string URL;
  // Frame cipher: AES-CBC with zero padding, as Base64 text; off while
  // either is empty.
  std::string EncryptKey;
  std::string EncryptIV;
  bool AutoReconnect = false;
  bool AutoPing = false;
  bool WriteLog = false;
  RPCRouter Router;
  WsConfig Config;

  // Raised on the main thread; start empty.
  std::function<void()> OnConnected;
  std::function<void()> OnClosed;
  // The kill notice's reason (absent when the frame had none); raised before OnClosed.
  std::function<void(const std::optional<std::string>&)> OnServerKill;

  // Milliseconds: -1 without a connection, 0 right after opening, the time
  // since the outstanding ping was sent, or the latest measured round trip.
  int64_t Ping = -1;

  bool IsConnected() const { return conn_ != 0 && open_; }
  // Opens a connection unless one exists (opening or open).
  void Connect();
  // Closes the connection; no reconnect follows.
  void Close();

  // Queues a call; it is sent when nothing queued is awaiting a reply. Does
  // not open a connection. Returns the call's id.
  int64_t Req(const std::string& action, JObjectPtr param, OnRPCResp callback,
              bool allowRetry = false);
  // Sends at once, ahead of the queue and whatever is in flight; without a
  // connection the callback runs at once with ERR_OFFLINE.
  int64_t ReqNow(const std::string& action, JObjectPtr param, OnRPCResp callback);
  // Takes a call out of the queue before it is sent; false when it is not
  // queued (already sent, answered or unknown). Its callback never runs.
  bool Cancel(int64_t id);
  // Drops the connection the way a lost one is: calls in flight fail, and
  // with AutoReconnect a new connection follows after the usual delay.
  void Reconnect();
  // The id of the latest call made.
  int64_t LastId() const { return nowReqID_; }
  int64_t Push(const std::string& action, JObjectPtr param);
  int64_t PushNow(const std::string& action, JObjectPtr param);
  // Writes one frame when the connection is open, else does nothing.
  void SendJson(const JObject& frame);

  // A disabled client runs no per-frame step and schedules no reconnect;
  // disabling also closes the connection. Connect enables.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // The per-frame step; registered on the frame loop's Update phase.
  void Step();

  // --- state, for the owner's diagnostics and for tests
  int ConnTry() const { return connTry_; }
  size_t QueuedCount() const { return reqQueue_.size(); }
  size_t InFlightCount() const { return sendingReq_.size(); }
  bool ReconnectScheduled() const { return reconnectTimer_ != 0; }
  runtime::WsConnId ConnectionId() const { return conn_; }
  // Socket events waiting for the next step.
  size_t PendingEvents() const;

 private:
  struct SocketEvent {
    enum class Kind { Open, Message, Error, Close } kind;
    runtime::WsConnId conn;
    std::string text;
    double arrival;  // client clock when the transport reported it
  };
  // Shared with the transport's threads; outlives the client if need be.
  struct Inbox {
    std::mutex mutex;
    std::vector<SocketEvent> events;
    std::shared_ptr<const runtime::Clock> clock;
    void Add(SocketEvent::Kind kind, runtime::WsConnId conn, std::string text);
  };

  double Now() const;
  int64_t NextId() { return ++nowReqID_; }
  void Handle(SocketEvent& e);
  void HandleOpen(double arrival);
  void HandleMessage(const std::string& text, double arrival);
  void HandleFrame(const JObject& frame);
  void HandleReply(const JObject& frame);
  void HandleKill(const JObject& frame);
  void OnWsClosed(bool reconnect);
  void Send(const RPCReqPtr& req);
  void CheckToSend();
  void Complete(const RPCResp& resp);
  void FailNet(const RPCReqPtr& req, const char* error);
  void CancelReconnect();
  OnRPCResp ReplySender();
  std::string ProtectFrame(const std::string& text) const;
  std::optional<std::string> UnprotectFrame(const std::string& text) const;
  bool CipherOn() const { return !EncryptKey.empty() && !EncryptIV.empty(); }

  runtime::Lifetime life_;
  std::shared_ptr<Inbox> inbox_;
  std::shared_ptr<const runtime::WsEvents> events_;
  std::unique_ptr<runtime::WsTransport> transport_;
  std::deque<RPCReqPtr> reqQueue_;
  std::map<int64_t, RPCReqPtr> sendingReq_;
  runtime::WsConnId conn_ = 0;
  bool open_ = false;
  bool enabled_ = true;
  int64_t nowReqID_ = 0;
  int connTry_ = 0;
  double lastPing_ = 0;
  double lastRecv_ = 0;
  int64_t pendingPing_ = 0;
  runtime::TimerId reconnectTimer_ = 0;
};

}  // namespace xq::framework
