#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gameserver/ServerIo.h"
#include "json/JToken.h"

namespace xq::test {

// A WebSocket server on loopback that sends whatever a test scripts: for each
// frame the client sends, the script gives the texts to send back, in order,
// malformed, huge, out of range or repeated as the test likes. Pings are
// answered with pongs unless the peer is set silent. Tests that use it link
// the game server's library, whose network side it borrows.
class HostilePeer {
 public:
  // The frame as received (null when it is not a JSON object) and its text.
  using Script = std::function<std::vector<std::string>(const json::JObjectPtr& frame,
                                                        const std::string& text)>;

  HostilePeer() = default;
  ~HostilePeer() { Stop(); }
  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;

  bool Start(Script script, std::string* error = nullptr) {
    script_ = std::move(script);
    gameserver::ServerIo::Callbacks cb;
    cb.onOpen = [this](gameserver::ConnId c) {
      std::lock_guard lock(mutex_);
      conn_ = c;
      opened_++;
    };
    cb.onText = [this](gameserver::ConnId c, std::string text) { OnText(c, std::move(text)); };
    cb.onClosed = [this](gameserver::ConnId c) {
      std::lock_guard lock(mutex_);
      if (conn_ == c) conn_ = 0;
    };
    io_ = gameserver::MakeBeastServerIo(std::move(cb));
    gameserver::ServerIo::Listen listen;
    listen.address = "127.0.0.1";
    return io_->Start(listen, error);
  }
  void Stop() {
    if (io_) io_->Stop();
    io_.reset();
  }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(io_->Port()) + "/"; }

  // No pongs and nothing scripted goes out while silent.
  void SetSilent(bool on) { silent_ = on; }
  // Sends a text on the latest connection.
  void Send(std::string text) {
    gameserver::ConnId c = Conn();
    if (c != 0) io_->Send(c, std::move(text));
  }
  // Cuts the latest connection without a close handshake.
  void Drop() {
    gameserver::ConnId c = Conn();
    if (c != 0) io_->Drop(c);
  }

  gameserver::ConnId Conn() const {
    std::lock_guard lock(mutex_);
    return conn_;
  }
  int Opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  // The texts the client sent, pings and pongs left out.
  std::vector<std::string> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void OnText(gameserver::ConnId c, std::string text) {
    json::JObjectPtr frame = json::JObject::OptParse(text);
    std::string type = frame ? frame->Item("T")->OptString() : std::string();
    if (silent_) return;
    if (type == "Ping") {
      json::JObjectPtr pong = json::JObject::New();
      pong->Add("T", "Pong");
      pong->Put("P", frame->Item("P"));
      io_->Send(c, pong->ToString());
      return;
    }
    if (type == "Pong") return;
    {
      std::lock_guard lock(mutex_);
      received_.push_back(text);
    }
    if (!script_) return;
    for (std::string& out : script_(frame, text)) io_->Send(c, std::move(out));
  }

  Script script_;
  std::unique_ptr<gameserver::ServerIo> io_;
  std::atomic<bool> silent_{false};
  mutable std::mutex mutex_;
  gameserver::ConnId conn_ = 0;
  int opened_ = 0;
  std::vector<std::string> received_;
};

}  // namespace xq::test
