#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// A ws:// or wss:// address taken apart. The scheme is matched in any letter
// case; the port defaults to 80 or 443; the target is the path and query ("/"
// when there is none), without a fragment.
struct WsAddress {
  bool tls = false;
  std::string host;  // an IPv6 literal without its brackets
  std::string port;
  std::string target;
  bool hostIsIp = false;
  bool defaultPort = false;
};

// Nothing when the text is not an absolute ws:// or wss:// address with a
// host (user info, a bad port or a stray character in the host are refused).
std::optional<WsAddress> ParseWsAddress(std::string_view url);

}  // namespace xq::runtime
