#pragma once

// A client of the game server on a plain loopback socket that does only what a
// test tells it: a handshake with any header, whole or partial frames, calls
// answered in order. Every read is bounded by the socket's receive time-out,
// so a test that waits for the server never hangs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "json/JToken.h"

namespace xq::test {

class WsTestClient {
 public:
  // A receiveBuffer above 0 sets the socket's receive window before it
  // connects, so that it is small from the start.
  explicit WsTestClient(uint16_t port, double timeoutSeconds = 10, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    SetTimeout(timeoutSeconds);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~WsTestClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  WsTestClient(const WsTestClient&) = delete;
  WsTestClient& operator=(const WsTestClient&) = delete;

  bool connected() const { return connected_; }
  int fd() const { return fd_; }

  void SetTimeout(double seconds) {
    timeval tv{static_cast<time_t>(seconds),
               static_cast<suseconds_t>((seconds - static_cast<time_t>(seconds)) * 1e6)};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }

  // Sends the upgrade request (with extra header lines) and reads the
  // answer's head; the status code, or 0 when the socket closed first.
  int Upgrade(const std::string& extraHeaders = {}) {
    const std::string req =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
        extraHeaders + "\r\n";
    if (!SendAll(req)) return 0;
    return ReadStatus();
  }
  bool Handshake() { return Upgrade() == 101; }

  // The status of an HTTP answer head, 0 when the socket closed first.
  int ReadStatus() {
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (::recv(fd_, &c, 1, 0) != 1) return 0;
      head += c;
    }
    if (head.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::atoi(head.c_str() + 9);
  }

  // The head of a masked text frame of n bytes (the mask is zero, which
  // leaves the payload as it is).
  static std::string FrameHead(uint64_t n) {
    std::string f(1, static_cast<char>(0x81));
    if (n < 126) {
      f += static_cast<char>(0x80 | n);
    } else if (n <= 0xFFFF) {
      f += static_cast<char>(0x80 | 126);
      f += static_cast<char>(n >> 8);
      f += static_cast<char>(n & 0xFF);
    } else {
      f += static_cast<char>(0x80 | 127);
      for (int i = 7; i >= 0; i--) f += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    f.append(4, '\0');
    return f;
  }
  bool SendText(const std::string& text) { return SendAll(FrameHead(text.size()) + text); }

  // Reads one frame: opcode and payload; false on a closed socket or time-out.
  bool ReadFrame(int& opcode, std::string& payload) {
    unsigned char h[2];
    if (!RecvAll(h, 2)) return false;
    opcode = h[0] & 0x0F;
    uint64_t n = h[1] & 0x7F;
    if (n == 126 || n == 127) {
      unsigned char ext[8];
      const int len = n == 126 ? 2 : 8;
      if (!RecvAll(ext, len)) return false;
      n = 0;
      for (int i = 0; i < len; i++) n = (n << 8) | ext[i];
    }
    payload.assign(n, '\0');
    return n == 0 || RecvAll(payload.data(), n);
  }

  // The next text frame as JSON; null on close, time-out or other frames.
  json::JObjectPtr ReadJson() {
    int opcode = 0;
    std::string payload;
    while (ReadFrame(opcode, payload)) {
      if (opcode == 1) return json::JObject::OptParse(payload, nullptr);
      if (opcode == 8) return nullptr;
    }
    return nullptr;
  }

  // Sends a call and reads frames up to its reply; pushes met on the way are
  // kept for Pushes(). Null when the line closed or timed out.
  json::JObjectPtr Call(const std::string& action, const std::string& paramJson = "{}") {
    const int64_t id = nextId_++;
    if (!SendText(R"({"T":"Req","ID":)" + std::to_string(id) + R"(,"A":")" + action + R"(","P":)" +
                  paramJson + "}"))
      return nullptr;
    for (;;) {
      json::JObjectPtr f = ReadJson();
      if (!f) return nullptr;
      const std::string type = f->Item("T")->OptString();
      if (type == "Resp" && f->Item("ID")->OptLong(0) == id) return f;
      if (type == "Push") pushes_.push_back(f);
    }
  }
  // Reads frames until a push with the action (or one met before); null when none came.
  json::JObjectPtr AwaitPush(const std::string& action) {
    for (;;) {
      for (auto it = pushes_.begin(); it != pushes_.end(); ++it) {
        if ((*it)->Item("A")->OptString() == action) {
          json::JObjectPtr f = *it;
          pushes_.erase(it);
          return f;
        }
      }
      json::JObjectPtr f = ReadJson();
      if (!f) return nullptr;
      if (f->Item("T")->OptString() == "Push") pushes_.push_back(f);
    }
  }

  // True when the server closed the connection (end of stream or reset,
  // after any frames still on the way); false when it stayed open until the
  // receive time-out.
  bool PeerClosed() {
    char buf[4096];
    for (;;) {
      ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
      if (r == 0) return true;
      if (r < 0) return errno == ECONNRESET || errno == EPIPE;
    }
  }

  bool SendAll(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      ssize_t n = ::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  bool RecvAll(void* p, size_t n) {
    auto* out = static_cast<char*>(p);
    while (n > 0) {
      ssize_t r = ::recv(fd_, out, n, 0);
      if (r <= 0) return false;
      out += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  int64_t nextId_ = 1;
  std::vector<json::JObjectPtr> pushes_;
};

}  // namespace xq::test
