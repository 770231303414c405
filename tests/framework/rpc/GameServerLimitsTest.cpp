// The local game server under hostile clients, over real loopback sockets.
// The clients here speak WebSocket by hand so that they can misbehave: never
// read, send an oversized frame, or never finish the handshake. Every wait is
// bounded by a receive time-out or a wall-clock deadline.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq {
namespace {

using gameserver::GameServer;

// A WebSocket client on a plain socket that does only what a test tells it.
class RawClient {
 public:
  explicit RawClient(uint16_t port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting so that the window is small from the start.
    if (receiveBuffer > 0)
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    timeval tv{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { ::close(fd_); }

  bool connected() const { return connected_; }

  bool Handshake() {
    const std::string req =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!SendAll(req)) return false;
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (::recv(fd_, &c, 1, 0) != 1) return false;
      head += c;
    }
    return head.rfind("HTTP/1.1 101", 0) == 0;
  }

  // One masked text frame (the mask is zero, which leaves the bytes as they are).
  bool SendText(const std::string& text) {
    std::string f(1, static_cast<char>(0x81));
    const uint64_t n = text.size();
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
    f += text;
    return SendAll(f);
  }

  // Reads one frame: its opcode and payload; false on a closed socket or time-out.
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

  // What a read gives on a socket the peer has closed or reset: 0 or -1 with
  // a reset; -1 with EAGAIN after the time-out instead when it stays open.
  bool PeerClosed() {
    char c;
    for (;;) {
      ssize_t r = ::recv(fd_, &c, 1, 0);
      if (r == 0) return true;
      if (r < 0) return errno == ECONNRESET;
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
};

bool WaitFor(const std::function<bool()>& done, double wallSeconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

GameServer::Options Local() {
  GameServer::Options o;
  o.port = 0;
  o.record = false;
  return o;
}

TEST(GameServerLimits, DefaultsAreTenSecondsForHandshakes) {
  EXPECT_EQ(GameServer::Options().handshakeSeconds, 10);
  EXPECT_GT(GameServer::Options().maxQueuedBytes, 0u);
}

// A client that sends but never reads: its replies pile up on the server
// until the per-connection cap, and then it is cut off.
TEST(GameServerLimits, ClientThatNeverReadsIsCutOffAtTheSendQueueCap) {
  GameServer server;
  GameServer::Options o = Local();
  o.maxQueuedBytes = 256 * 1024;
  ASSERT_TRUE(server.Start(o));
  const std::string bulk(16 * 1024, 'x');
  server.On("Test.Bulk", [bulk](const gameserver::Call&, gameserver::Session&) {
    return gameserver::Reply::Ok(json::JString::New(bulk));
  });
  RawClient c(server.Port(), 4096);
  ASSERT_TRUE(c.connected());
  ASSERT_TRUE(c.Handshake());
  ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 1; }));
  // 4,000 replies of 16 KB (64 MB) would never fit in the socket buffers.
  int sent = 0;
  for (; sent < 4000 && server.ConnectionCount() == 1; sent++) {
    if (!c.SendText(R"({"T":"Req","ID":)" + std::to_string(sent + 1) + R"(,"A":"Test.Bulk"})"))
      break;
  }
  EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == 0; }))
      << "still connected after " << sent << " calls";
  // The server is still there for everybody else.
  RawClient next(server.Port());
  EXPECT_TRUE(next.Handshake());
}

// A frame over the read limit gets the close code for "message too big"
// (1009), also while the client is still sending the rest of it.
TEST(GameServerLimits, OversizedFrameClosesWith1009) {
  GameServer server;
  GameServer::Options o = Local();
  o.maxMessageBytes = 1024;
  ASSERT_TRUE(server.Start(o));
  RawClient c(server.Port());
  ASSERT_TRUE(c.Handshake());
  // Far more than the socket buffers hold: the server stops reading part-way.
  c.SendText(R"({"T":"Push","ID":1,"A":"X","P":")" + std::string(8 << 20, 'p') + "\"}");
  int opcode = 0;
  std::string payload;
  ASSERT_TRUE(c.ReadFrame(opcode, payload)) << "closed without a close frame";
  EXPECT_EQ(opcode, 8);
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ((static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]),
            1009);
}

// A connection that never sends its upgrade request is closed after the
// handshake time (here a fraction of a second instead of the default ten).
TEST(GameServerLimits, HalfOpenConnectionIsClosedAfterTheHandshakeTime) {
  GameServer server;
  GameServer::Options o = Local();
  o.handshakeSeconds = 0.3;
  ASSERT_TRUE(server.Start(o));
  RawClient c(server.Port());
  ASSERT_TRUE(c.connected());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(c.PeerClosed()) << "still open after the 5 s receive time-out";
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
  // One that finishes in time is served.
  RawClient ok(server.Port());
  EXPECT_TRUE(ok.Handshake());
}

}  // namespace
}  // namespace xq
