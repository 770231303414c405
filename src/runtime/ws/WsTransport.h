#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace xq::runtime {

// Identifies one connection of a transport. Ids are never reused, so an event
// that arrives late from a closed connection can be told apart from the
// current one. 0 is never a valid id.
using WsConnId = uint64_t;

// What a transport reports about its connections. Every callback may run on
// any thread (the socket's own), so it must only hand the event over. After
// Open, a connection reports at most one open, then messages, and always ends
// with exactly one close (also when opening failed); an error, when there is
// one, comes before the close.
struct WsEvents {
  std::function<void(WsConnId)> onOpen;
  std::function<void(WsConnId, std::string text)> onMessage;
  std::function<void(WsConnId, std::string error)> onError;
  std::function<void(WsConnId)> onClose;
};

// A WebSocket client carrying text frames. Open, Send and Close are called from
// the main thread and never block on the network.
class WsTransport {
 public:
  virtual ~WsTransport() = default;

  // Starts opening a connection to a ws:// or wss:// address and returns its id.
  // The events are shared with the transport's threads and kept until the
  // connection's close has been reported.
  virtual WsConnId Open(const std::string& url, std::shared_ptr<const WsEvents> events) = 0;
  // Sends one text frame; ignored when the connection is not open.
  virtual void Send(WsConnId id, std::string text) = 0;
  // Closes the connection. Its close is still reported, possibly later.
  virtual void Close(WsConnId id) = 0;
};

struct WsTransportOptions {
  // Time allowed for resolving, connecting and both handshakes.
  double connectTimeoutSeconds = 10;
  // A received message larger than this ends the connection with an error.
  size_t maxMessageBytes = 4 * 1024 * 1024;
  // PEM certificates trusted for wss:// besides the system's store (a test
  // server's own certificate); peer and host-name checks stay on.
  std::string extraTrustedCertsPem;
};

// The real transport: Boost.Beast over Asio, with OpenSSL for wss://, on one
// network thread of its own that lives as long as the transport.
std::unique_ptr<WsTransport> MakeWebSocketTransport(WsTransportOptions options = {});

}  // namespace xq::runtime
