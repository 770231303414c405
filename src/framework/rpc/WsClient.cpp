#include "framework/rpc/WsClient.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/rpc/RpcLogText.h"
#include "runtime/core/Log.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"
#include "runtime/ws/WsAddress.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;
using json::JsonException;
using json::JToken;
using json::JTokenPtr;
using json::StaticJCast;

using runtime::Log;

namespace {

int64_t WholeMillis(double seconds) { return static_cast<int64_t>(std::floor(seconds * 1000.0)); }

std::string OptText(const std::optional<std::string>& s) { return s ? *s : std::string(); }

// Runs one of the owner's event handlers; a failure in it is logged and must
// not leave the client half way through a state change.
template <class F>
void Raise(const char* event, F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Log::Error(std::string("[WS] ") + event + " handler failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[WS] ") + event + " handler failed");
  }
}

}  // namespace

void WsClient::Inbox::Add(SocketEvent::Kind kind, runtime::WsConnId conn, std::string text) {
  // The arrival is stamped here, on the socket's thread, so that time the main
  // thread spends elsewhere is not taken for silence of the connection.
  double arrival = clock->Monotonic();
  {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back({kind, conn, std::move(text), arrival});
  }
  runtime::FrameLoop::Wake();  // a main loop waiting for its next frame runs it now
}

WsClient::WsClient(std::unique_ptr<runtime::WsTransport> transport)
    : inbox_(std::make_shared<Inbox>()),
      transport_(transport ? std::move(transport) : runtime::MakeWebSocketTransport()) {
  inbox_->clock = runtime::FrameLoop::Ins().clockPtr();
  auto events = std::make_shared<runtime::WsEvents>();
  std::weak_ptr<Inbox> weak = inbox_;
  using Kind = SocketEvent::Kind;
  events->onOpen = [weak](runtime::WsConnId id) {
    if (auto in = weak.lock()) in->Add(Kind::Open, id, {});
  };
  events->onMessage = [weak](runtime::WsConnId id, std::string text) {
    if (auto in = weak.lock()) in->Add(Kind::Message, id, std::move(text));
  };
  events->onError = [weak](runtime::WsConnId id, std::string error) {
    if (auto in = weak.lock()) in->Add(Kind::Error, id, std::move(error));
  };
  events->onClose = [weak](runtime::WsConnId id) {
    if (auto in = weak.lock()) in->Add(Kind::Close, id, {});
  };
  events_ = std::move(events);
  runtime::FrameLoop::Ins().AddCallback(
      runtime::FramePhase::Update,
      [this] {
        if (enabled_) Step();
      },
      life_.Token());
}

WsClient::~WsClient() {
  Close();
  // The transport goes before the rest of the client; its threads only ever
  // reach the inbox through a weak handle.
  transport_.reset();
}

size_t WsClient::PendingEvents() const {
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  return inbox_->events.size();
}

double WsClient::Now() const { return inbox_->clock->Monotonic(); }

void WsClient::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!on) {
    CancelReconnect();
    connTry_ = 0;
    Close();
  }
}

void WsClient::CancelReconnect() {
  if (reconnectTimer_ != 0) {
    runtime::FrameLoop::Ins().Cancel(reconnectTimer_);
    reconnectTimer_ = 0;
  }
}

void WsClient::Connect() {
  if (conn_ != 0) return;
  CancelReconnect();
  if (URL.empty() || !runtime::ParseWsAddress(URL)) {
    Log::Error("[WS] URL错误:" + URL);
    SetEnabled(false);
    return;
  }
  connTry_++;
  enabled_ = true;
  open_ = false;
  conn_ = transport_->Open(URL, events_);
}

void WsClient::Close() {
  if (conn_ == 0) return;
  transport_->Close(conn_);
  OnWsClosed(false);
}

void WsClient::Step() {
  std::vector<SocketEvent> batch;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    batch.swap(inbox_->events);
  }
  for (SocketEvent& e : batch) Handle(e);

  if (!IsConnected()) return;
  double now = Now();
  if (pendingPing_ >= 1) Ping = WholeMillis(now) - pendingPing_;

  if (now - lastRecv_ >= Config.PingTimeout) {
    Log::Error("[WS] 心跳超时，连接断开");
    Close();
    Connect();
    return;
  }

  if (AutoPing && pendingPing_ == 0 && now - lastPing_ >= Config.PingInterval) {
    lastPing_ = now;
    pendingPing_ = WholeMillis(now);
    JObjectPtr ping = JObject::New();
    ping->Add("T", "Ping");
    ping->Add("P", pendingPing_);
    SendJson(*ping);
  }

  std::vector<RPCReqPtr> expired;
  for (const auto& [id, req] : sendingReq_) {
    if (now - req->StartTime >= Config.ReqTimeout) expired.push_back(req);
  }
  for (const RPCReqPtr& req : expired) {
    // An earlier completion in this loop may have settled or resent it.
    auto it = sendingReq_.find(req->ID);
    if (it == sendingReq_.end() || it->second != req) continue;
    if (now - req->StartTime >= Config.ReqTimeout) FailNet(req, ERR_TIMEOUT);
  }
}

void WsClient::Handle(SocketEvent& e) {
  if (e.conn != conn_) return;  // a late event of a connection already gone
  switch (e.kind) {
    case SocketEvent::Kind::Open:
      HandleOpen(e.arrival);
      break;
    case SocketEvent::Kind::Message:
      HandleMessage(e.text, e.arrival);
      break;
    case SocketEvent::Kind::Error:
      if (WriteLog) Log::Warning("[WS] 连接错误：" + e.text);
      break;
    case SocketEvent::Kind::Close:
      OnWsClosed(true);
      break;
  }
}

void WsClient::HandleOpen(double arrival) {
  if (open_) return;
  if (WriteLog) Log::Info("[WS] 已连接到服务器");
  open_ = true;
  connTry_ = 0;
  lastRecv_ = arrival;
  lastPing_ = 0;
  pendingPing_ = 0;
  Ping = 0;
  if (OnConnected) Raise("OnConnected", OnConnected);
}

void WsClient::HandleMessage(const std::string& text, double arrival) {
  if (!open_) return;
  lastRecv_ = std::max(lastRecv_, arrival);
  JObjectPtr frame;
  // What the log says of a frame that is not an object: its length and kind,
  // never its text, which may hold a token or a password.
  std::string kind = "unreadable";
  try {
    std::optional<std::string> clear;
    if (CipherOn()) {
      clear = UnprotectFrame(text);
      if (!clear) throw JsonException("frame cannot be deciphered");
    }
    JTokenPtr node = JToken::Parse(clear ? *clear : text);
    if (node && !node->IsObject()) kind = node->IsArray() ? "array" : "scalar";
    if (!node || !node->IsObject()) throw JsonException("frame is not a JSON object");
    frame = StaticJCast<JObject>(node);
    HandleFrame(*frame);
  } catch (const std::exception& e) {
    std::string shown =
        frame ? RpcLogText(frame) : "(" + kind + ", " + std::to_string(text.size()) + " bytes)";
    Log::Error("[WS] 收到数据格式异常：" + shown + " " + e.what());
  }
}

void WsClient::HandleFrame(const JObject& frame) {
  const std::string& type = frame.Item("T")->AsString();
  if (type == "Ping") {
    JObjectPtr pong = JObject::New();
    pong->Add("T", "Pong");
    JTokenPtr p = frame.Item("P");
    if (!p->IsNone()) pong->Put("P", p);
    SendJson(*pong);
  } else if (type == "Pong") {
    // The ping counts as answered even when its echo cannot be read.
    pendingPing_ = 0;
    Ping = WholeMillis(Now()) - ReadFrameInteger(frame, "P");
  } else if (type == "Req" || type == "Push") {
    RPCReqPtr req = RPCReq::FromFrame(frame);
    if (type == "Req") {
      req->OnResp = ReplySender();
    } else if (WriteLog) {
      Log::Info("[WS] << " + req->Action + " P:" + RpcLogText(req->Param));
    }
    Router.Dispatch(req);
  } else if (type == "Resp") {
    HandleReply(frame);
  } else if (type == "Kill") {
    HandleKill(frame);
  }
}

OnRPCResp WsClient::ReplySender() {
  // Answers go back on the connection that carried the call, never on a
  // later one; the client may be gone by the time a handler answers.
  std::weak_ptr<const void> alive = life_.Token();
  runtime::WsConnId conn = conn_;
  return [this, alive, conn](const RPCResp& resp) {
    if (alive.expired()) return;
    if (WriteLog) {
      std::string line = "[WS] << " + resp.Req->Action + " P:" + RpcLogText(resp.Req->Param) +
                         " -> E:" + OptText(resp.Error) + " R:" + RpcLogText(resp.Ret);
      if (resp.Error) {
        Log::Error(line);
      } else {
        Log::Info(line);
      }
    }
    if (conn != conn_) return;
    SendJson(*resp.ToJson());
  };
}

void WsClient::HandleReply(const JObject& frame) {
  int64_t id = ReadFrameInteger(frame, "ID");
  auto it = sendingReq_.find(id);
  if (it == sendingReq_.end()) {
    Log::Error("收到未知请求ID " + std::to_string(id) + " 的回复");
    return;
  }
  RPCResp resp = RPCResp::FromFrame(it->second, frame);
  Complete(resp);
}

void WsClient::HandleKill(const JObject& frame) {
  std::optional<std::string> reason = frame.Item("R")->GetString();
  if (WriteLog) Log::Info("服务器要求断开连接：" + OptText(reason));
  if (OnServerKill) Raise("OnServerKill", [&] { OnServerKill(reason); });
  Close();
}

void WsClient::OnWsClosed(bool reconnect) {
  if (WriteLog) Log::Info(open_ ? "[WS] 连接已断开" : "[WS] 连接失败");
  lastPing_ = 0;
  lastRecv_ = 0;
  pendingPing_ = 0;
  Ping = -1;
  conn_ = 0;
  open_ = false;

  std::vector<RPCReqPtr> inFlight;
  for (const auto& [id, req] : sendingReq_) inFlight.push_back(req);
  for (const RPCReqPtr& req : inFlight) FailNet(req, ERR_OFFLINE);

  if (OnClosed) Raise("OnClosed", OnClosed);

  if (reconnect && enabled_ && AutoReconnect && conn_ == 0) {
    double delay = connTry_ < Config.ReconTry ? Config.ReconInterval : Config.ReconInterval2;
    CancelReconnect();
    reconnectTimer_ = runtime::FrameLoop::Ins().After(
        delay,
        [this] {
          reconnectTimer_ = 0;
          Connect();
        },
        life_.Token(), true);
  }
}

int64_t WsClient::Req(const std::string& action, JObjectPtr param, OnRPCResp callback,
                      bool allowRetry) {
  auto req = RPCReq::Make(NextId(), action, std::move(param));
  req->OnResp = std::move(callback);
  req->AllowRetry = allowRetry;
  reqQueue_.push_back(req);
  CheckToSend();
  return req->ID;
}

int64_t WsClient::ReqNow(const std::string& action, JObjectPtr param, OnRPCResp callback) {
  auto req = RPCReq::Make(NextId(), action, std::move(param));
  req->OnResp = std::move(callback);
  Send(req);
  return req->ID;
}

bool WsClient::Cancel(int64_t id) {
  auto it = std::find_if(reqQueue_.begin(), reqQueue_.end(),
                         [id](const RPCReqPtr& r) { return r->ID == id; });
  if (it == reqQueue_.end()) return false;
  reqQueue_.erase(it);
  return true;
}

void WsClient::Reconnect() {
  if (conn_ == 0) return;
  transport_->Close(conn_);
  OnWsClosed(true);
}

int64_t WsClient::Push(const std::string& action, JObjectPtr param) {
  return Req(action, std::move(param), nullptr, false);
}

int64_t WsClient::PushNow(const std::string& action, JObjectPtr param) {
  return ReqNow(action, std::move(param), nullptr);
}

void WsClient::CheckToSend() {
  if (!IsConnected() || !sendingReq_.empty()) return;
  while (!reqQueue_.empty() && IsConnected()) {
    RPCReqPtr req = reqQueue_.front();
    reqQueue_.pop_front();
    Send(req);
    if (req->NeedResp()) break;
  }
}

void WsClient::Send(const RPCReqPtr& req) {
  if (req->NeedResp()) {
    req->StartTime = Now();
    req->SendTimes++;
    sendingReq_[req->ID] = req;
  }
  if (IsConnected()) {
    if (WriteLog && !req->NeedResp()) {
      Log::Info("[WS] >> " + req->Action + " P:" + RpcLogText(req->Param));
    }
    SendJson(*req->ToJson());
  } else {
    FailNet(req, ERR_OFFLINE);
    Connect();
  }
}

void WsClient::FailNet(const RPCReqPtr& req, const char* error) {
  RPCResp resp(req, std::string(error), nullptr, nullptr);
  resp.IsNetErr = true;
  Complete(resp);
}

void WsClient::Complete(const RPCResp& resp) {
  const RPCReqPtr& req = resp.Req;
  if (auto it = sendingReq_.find(req->ID); it != sendingReq_.end() && it->second == req) {
    sendingReq_.erase(it);
  }
  if (req->OnResp) {
    if (WriteLog) {
      std::string line = "[WS] >> " + req->Action + " P:" + RpcLogText(req->Param) +
                         " -> E:" + OptText(resp.Error) + " R:" + RpcLogText(resp.Ret);
      if (resp.Error) {
        Log::Error(line);
      } else {
        Log::Info(line);
      }
    }
    if (resp.IsNetErr && req->AllowRetry && req->SendTimes < Config.ReqMaxRetry) {
      req->StartTime = 0;
      reqQueue_.push_front(req);
    } else {
      try {
        req->OnResp(resp);
      } catch (const std::exception& e) {
        Log::Error(std::string("RPC回调发生异常 ") + req->Action + ": " + e.what());
      } catch (...) {
        Log::Error("RPC回调发生异常 " + req->Action);
      }
    }
  }
  CheckToSend();
}

void WsClient::SendJson(const JObject& frame) {
  if (!IsConnected()) return;
  std::string text;
  try {
    text = frame.ToString();
  } catch (const std::exception& e) {
    Log::Error(std::string("[WS] frame not sent: ") + e.what());
    return;
  }
  if (CipherOn()) {
    text = ProtectFrame(text);
    if (text.empty()) return;
  }
  transport_->Send(conn_, std::move(text));
}

std::string WsClient::ProtectFrame(const std::string& text) const {
  std::optional<std::string> sealed = runtime::AesCbcZeroEncrypt(text, EncryptKey, EncryptIV);
  if (!sealed) {
    Log::Error("[WS] 帧加密失败，未发送");
    return {};
  }
  return runtime::Base64Encode(*sealed);
}

std::optional<std::string> WsClient::UnprotectFrame(const std::string& text) const {
  std::optional<std::string> sealed = runtime::Base64Decode(text);
  if (!sealed) return std::nullopt;
  return runtime::AesCbcZeroDecrypt(*sealed, EncryptKey, EncryptIV);
}

}  // namespace xq::framework
