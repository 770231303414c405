#include <gtest/gtest.h>

#include "runtime/ws/WsAddress.h"

namespace xq::runtime {
namespace {

TEST(WsAddress, PartsOfAcceptedAddresses) {
  struct Case {
    const char* url;
    bool tls;
    const char* host;
    const char* port;
    const char* target;
    bool ip;
  };
  const Case cases[] = {
      {"ws://127.0.0.1:10000/", false, "127.0.0.1", "10000", "/", true},
      {"ws://game.example", false, "game.example", "80", "/", false},
      {"WSS://Game.Example/ws?v=3#top", true, "Game.Example", "443", "/ws?v=3", false},
      {"wss://host?x=1", true, "host", "443", "/?x=1", false},
      {"ws://[::1]:9000/a", false, "::1", "9000", "/a", true},
  };
  for (const Case& c : cases) {
    auto a = ParseWsAddress(c.url);
    ASSERT_TRUE(a) << c.url;
    EXPECT_EQ(a->tls, c.tls) << c.url;
    EXPECT_EQ(a->host, c.host) << c.url;
    EXPECT_EQ(a->port, c.port) << c.url;
    EXPECT_EQ(a->target, c.target) << c.url;
    EXPECT_EQ(a->hostIsIp, c.ip) << c.url;
  }
}

TEST(WsAddress, RefusesWhatIsNotAnAbsoluteWebSocketAddress) {
  for (const char* url : {"", "ws:/host", "http://host/", "host:80", "ws://:80/", "ws://host:/",
                          "ws://host:0/", "ws://host:65536/", "ws://host:8a/", "ws://u:p@host/",
                          "ws://[::1/", "ws://[nothex]/", "ws://a b/", "ws://host/a b"}) {
    EXPECT_FALSE(ParseWsAddress(url)) << url;
  }
}

}  // namespace
}  // namespace xq::runtime
