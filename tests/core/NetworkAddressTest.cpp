#include <gtest/gtest.h>

#include <string>

#include "core/network/NetworkModule.h"
#include "runtime/core/Log.h"

namespace xq::core {
namespace {

// Plain ws:// only reaches the allowed hosts (loopback by default); any other
// host needs wss://, whose peer and host name the transport verifies.
TEST(NetworkAddress, PlainWsOnlyForAllowedHostsAndEachRefusalLogged) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"ws://127.0.0.1:10000/", true},
      {"ws://[::1]:10000/", true},
      {"ws://localhost/", true},
      {"wss://game.example.org/ws", true},
      {"ws://game.example.org/ws", false},
      {"ws://10.0.0.2:10000/", false},
      {"ws://127.0.0.1.example.org/", false},
      {"http://127.0.0.1/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    runtime::LogCapture log;
    EXPECT_EQ(NetworkModule::AddressAllowed(c.url), c.allowed) << c.url;
    EXPECT_EQ(log.Count(runtime::LogLevel::Error, ""), c.allowed ? 0 : 1) << c.url;
  }
}

}  // namespace
}  // namespace xq::core
