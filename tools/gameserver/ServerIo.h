#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace xq::gameserver {

using ConnId = uint64_t;

// The game server's network side: a WebSocket listener and its connections,
// all on one network thread. The server logic above it never sees Beast.
// Every callback runs on the network thread; every method may be called from
// any thread.
class ServerIo {
 public:
  struct Callbacks {
    // A connection finished its handshakes.
    std::function<void(ConnId)> onOpen;
    std::function<void(ConnId, std::string text)> onText;
    std::function<void(ConnId)> onClosed;
    // Asked for each accepted socket before any handshake; false closes it.
    std::function<bool()> admit;
  };
  struct Listen {
    std::string address;
    uint16_t port = 0;  // 0: any free port
    // wss when both are set (PEM text).
    std::string certPem;
    std::string keyPem;
    // A longer frame closes the connection with 1009 (message too big).
    size_t maxMessageBytes = 16 * 1024 * 1024;
    // Bytes queued for one connection; more closes it.
    size_t maxQueuedBytes = 8 * 1024 * 1024;
    // Time for the TLS and WebSocket handshakes; a half-open connection is closed after it.
    double handshakeSeconds = 10;
    // Time one frame may take once its first part arrived; a slower one closes the connection.
    double frameSeconds = 30;
    // Bytes the partial frames of all connections may hold together.
    size_t maxPendingBytes = 64 * 1024 * 1024;
    // Largest HTTP header of the WebSocket handshake; a longer one is answered 431.
    size_t maxHeaderBytes = 16 * 1024;
    // While accepting fails (at the descriptor limit, out of memory), the
    // listener waits this long before it tries again.
    double acceptBackoffSeconds = 0.05;
  };

  virtual ~ServerIo() = default;
  // Binds, listens and starts the network thread; false with a reason on failure.
  virtual bool Start(const Listen& listen, std::string* error) = 0;
  // Closes the listener and every connection and joins the network thread.
  virtual void Stop() = 0;
  virtual uint16_t Port() const = 0;

  // Runs fn on the network thread, now or after the given real seconds.
  virtual void Post(std::function<void()> fn) = 0;
  virtual void After(double seconds, std::function<void()> fn) = 0;
  virtual void Send(ConnId conn, std::string text) = 0;
  // Closes with a WebSocket close handshake.
  virtual void Close(ConnId conn) = 0;
  // Cuts the TCP connection without a close handshake.
  virtual void Drop(ConnId conn) = 0;
};

std::unique_ptr<ServerIo> MakeBeastServerIo(ServerIo::Callbacks callbacks);

}  // namespace xq::gameserver
