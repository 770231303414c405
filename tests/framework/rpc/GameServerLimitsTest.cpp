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
#include "support/WsTestClient.h"

namespace xq {
namespace {

using gameserver::GameServer;

// The raw client reads and sends for at most 5 s before it gives up.
constexpr double kClientTimeout = 5;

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
  test::WsTestClient c(server.Port(), kClientTimeout, 4096);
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
  test::WsTestClient next(server.Port(), kClientTimeout);
  EXPECT_TRUE(next.Handshake());
}

// A frame over the read limit gets the close code for "message too big"
// (1009), also while the client is still sending the rest of it.
TEST(GameServerLimits, OversizedFrameClosesWith1009) {
  GameServer server;
  GameServer::Options o = Local();
  o.maxMessageBytes = 1024;
  ASSERT_TRUE(server.Start(o));
  test::WsTestClient c(server.Port(), kClientTimeout);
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
  test::WsTestClient c(server.Port(), kClientTimeout);
  ASSERT_TRUE(c.connected());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(c.PeerClosed()) << "still open after the 5 s receive time-out";
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
  // One that finishes in time is served.
  test::WsTestClient ok(server.Port(), kClientTimeout);
  EXPECT_TRUE(ok.Handshake());
}

}  // namespace
}  // namespace xq
