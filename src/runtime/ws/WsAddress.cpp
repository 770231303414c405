#include "runtime/ws/WsAddress.h"

#include <arpa/inet.h>

#include <cctype>

#include "base/TextUtil.h"

namespace xq::runtime {

namespace {

// The cast matters: std::isalnum is undefined for a negative char, which bytes from 0x80 up can
// be.
bool IsHostNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::optional<WsAddress> ParseWsAddress(std::string_view url) {
  WsAddress a;
  size_t pos;
  if (base::StartsWithNoCase(url, "wss://")) {
    a.tls = true;
    pos = 6;
  } else if (base::StartsWithNoCase(url, "ws://")) {
    pos = 5;
  } else {
    return std::nullopt;
  }
  size_t end = url.find_first_of("/?#", pos);
  std::string_view authority =
      url.substr(pos, end == std::string_view::npos ? url.npos : end - pos);
  std::string_view rest = end == std::string_view::npos ? std::string_view() : url.substr(end);
  // The fragment goes before the character check below, so its content can't cause a refusal.
  if (size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  for (char c : rest) {
    // A space or line break would cut an HTTP request line short. The unsigned comparison lets
    // bytes from 0x80 up pass.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
  }
  if (rest.empty() || rest[0] == '?') {
    a.target = '/';  // built in place, not by prefixing a copy
    a.target.append(rest);
  } else {
    a.target = std::string(rest);
  }
  if (authority.empty()) return std::nullopt;

  std::string_view portText;
  // An IPv6 literal holds colons itself, so its end is found by ']' first: "[::1]:8080" gives host
  // "::1" and port text "8080".
  if (authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    a.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return std::nullopt;
    }
    in6_addr v6;
    if (inet_pton(AF_INET6, a.host.c_str(), &v6) != 1) return std::nullopt;
    a.hostIsIp = true;
  } else {
    size_t colon = authority.find(':');
    a.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      // "h:" is refused here; left empty, the port text would pass for an absent port and get the
      // default.
      if (portText.empty()) return std::nullopt;
    }
    if (a.host.empty()) return std::nullopt;
    for (char c : a.host) {
      if (!IsHostNameChar(c)) return std::nullopt;
    }
    in_addr v4;
    a.hostIsIp = inet_pton(AF_INET, a.host.c_str(), &v4) == 1;
  }
  if (a.host.empty()) return std::nullopt;

  if (!portText.empty()) {
    // Five digits reach at most 99999, so the int can't overflow before the range check.
    if (portText.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    a.port = std::string(portText);
  } else {
    a.port = a.tls ? "443" : "80";
  }
  a.defaultPort = a.port == (a.tls ? "443" : "80");
  return a;
}

}  // namespace xq::runtime
