// The WebSocket transport on Boost.Beast. This is the only file that includes
// Beast, Asio or OpenSSL's TLS headers: they take long to compile, and nothing
// outside needs more than the WsTransport interface.

// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <thread>

#include "runtime/core/Log.h"
#include "runtime/ws/WsAddress.h"
#include "runtime/ws/WsTransport.h"

namespace xq::runtime {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// SessionOf holds a reference to this class, and its members that call into it are defined below
// the full definition.
class TransportImpl;

// One connection. It lives on the transport's network thread only; the
// transport's map keeps it alive until its close has been reported.
class Session {
 public:
  virtual ~Session() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  // Tears the connection down at once (transport shutting down).
  virtual void Abort() = 0;
};

// Runs resolve, connect, the TLS handshake if Ws has TLS, the WebSocket handshake and then a read
// loop, each step started by the handler of the one before. Handlers hold a shared_ptr to the
// session, so it outlives its map entry until the last of them has run. Every ending goes through
// Finish.
template <class Ws>
class SessionOf : public Session, public std::enable_shared_from_this<SessionOf<Ws>> {
 public:
  // Chooses the branch in OnConnected at compile time, since a plain stream has no TLS layer to
  // call.
  static constexpr bool kTls = !std::is_same_v<Ws, websocket::stream<beast::tcp_stream>>;

  template <class... StreamArgs>
  SessionOf(TransportImpl& owner, WsConnId id, WsAddress address,
            std::shared_ptr<const WsEvents> events, net::io_context& io, StreamArgs&&... args)
      : owner_(owner),
        id_(id),
        address_(std::move(address)),
        events_(std::move(events)),
        resolver_(io),
        deadline_(io),
        ws_(io, std::forward<StreamArgs>(args)...) {}

  void Start() override;
  void Send(std::string text) override {
    // Text sent before the handshake completes is dropped, not queued.
    if (!open_ || finished_ || closing_) return;
    outbox_.push_back(std::move(text));
    // Beast allows one write at a time, and the front of the queue is the one in flight. Only a
    // push onto an empty queue starts a write: with A in flight, B makes the size 2 and waits for
    // A's handler.
    if (outbox_.size() == 1) WriteNext();
  }
  void Close() override {
    if (finished_ || closing_) return;
    closing_ = true;
    // Without a finished handshake there is no WebSocket to close politely, so the connection
    // attempt is simply ended.
    if (!open_) {
      Finish({});
      return;
    }
    auto self = this->shared_from_this();
    // The pending read may end first and call Finish itself; whichever comes second does nothing.
    ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->Finish({}); });
  }
  void Abort() override {
    closing_ = true;
    Finish({});
  }

 private:
  // Once a close was asked for, a failing operation is its expected result, so it is reported as a
  // close without an error.
  void Fail(const std::string& what, beast::error_code ec) {
    if (closing_ || finished_) {
      Finish({});
    } else {
      Finish(what + ": " + ec.message());
    }
  }
  void Finish(std::string error);
  void OnConnected();
  void OnHandshaken();
  void ReadNext();
  void WriteNext();

  TransportImpl& owner_;
  WsConnId id_;
  WsAddress address_;
  std::shared_ptr<const WsEvents> events_;
  tcp::resolver resolver_;
  // One limit for everything from resolving to the end of the WebSocket handshake.
  net::steady_timer deadline_;
  Ws ws_;
  beast::flat_buffer buffer_;
  // A write in flight points into the front string, which stays put because push_back on a deque
  // does not move existing elements.
  std::deque<std::string> outbox_;
  // Set after the handshake and never cleared, so it has to be read together with closing_ and
  // finished_.
  bool open_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

// Open, Send and Close only post work to io_, which a single thread runs. The session map
// therefore needs no lock, and a Send posted after its Open finds the session. Calls with an id no
// longer in the map do nothing. Events are called on that same thread.
class TransportImpl : public WsTransport {
 public:
  // The work guard keeps io_.run() from returning while there are no connections.
  explicit TransportImpl(WsTransportOptions options)
      : options_(std::move(options)), work_(net::make_work_guard(io_)) {
    thread_ = std::thread([this] { io_.run(); });
  }

  // Releasing the guard lets run() return once the aborted sessions' handlers have drained, and
  // join waits for that. The last onClose calls run during this destructor, which must not itself
  // run on the network thread, as that thread cannot join itself.
  ~TransportImpl() override {
    net::post(io_, [this] {
      // Aborting reports the close and erases the session from the map.
      auto sessions = sessions_;
      // The loop walks a copy, because erasing from the map being iterated would invalidate the
      // iterator.
      for (auto& [id, s] : sessions) s->Abort();
    });
    work_.reset();
    thread_.join();
  }

  // Returns the id before the address is even parsed. A bad address is reported like a failed
  // connection, with onError and then onClose, and events may arrive before the caller has stored
  // the id.
  WsConnId Open(const std::string& url, std::shared_ptr<const WsEvents> events) override {
    WsConnId id = nextId_.fetch_add(1);
    net::post(io_, [this, id, url, events = std::move(events)]() mutable {
      std::optional<WsAddress> address = ParseWsAddress(url);
      if (!address) {
        if (events->onError) events->onError(id, "bad WebSocket address");
        if (events->onClose) events->onClose(id);
        return;
      }
      std::shared_ptr<Session> s;
      if (address->tls) {
        using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
        s = std::make_shared<SessionOf<TlsWs>>(*this, id, std::move(*address), std::move(events),
                                               io_, TlsContext());
      } else {
        using PlainWs = websocket::stream<beast::tcp_stream>;
        s = std::make_shared<SessionOf<PlainWs>>(*this, id, std::move(*address), std::move(events),
                                                 io_);
      }
      // Entered before Start, so that however the session ends, Finish has an entry to erase.
      sessions_[id] = s;
      s->Start();
    });
    return id;
  }

  void Send(WsConnId id, std::string text) override {
    net::post(io_, [this, id, text = std::move(text)]() mutable {
      if (auto it = sessions_.find(id); it != sessions_.end()) it->second->Send(std::move(text));
    });
  }

  void Close(WsConnId id) override {
    net::post(io_, [this, id] {
      if (auto it = sessions_.find(id); it != sessions_.end()) it->second->Close();
    });
  }

  const WsTransportOptions& options() const { return options_; }

  // Made on the first wss:// connection: loading the system's certificate
  // store takes a while and plain ws:// never needs it. Network thread only.
  ssl::context& TlsContext() {
    if (tls_) return *tls_;
    tls_.emplace(ssl::context::tls_client);
    tls_->set_verify_mode(ssl::verify_peer);
    boost::system::error_code ec;
    tls_->set_default_verify_paths(ec);
    // A failed load is only logged. Verification stays on, so servers that no loaded authority
    // vouches for fail the TLS handshake.
    if (ec) Log::Warning("[WS] system certificate store not loaded: " + ec.message());
    if (!options_.extraTrustedCertsPem.empty()) {
      // Adds to the system's authorities and does not replace them.
      tls_->add_certificate_authority(net::buffer(options_.extraTrustedCertsPem), ec);
      if (ec) Log::Error("[WS] extra trusted certificate refused: " + ec.message());
    }
    return *tls_;
  }
  void Forget(WsConnId id) { sessions_.erase(id); }

 private:
  WsTransportOptions options_;
  // Declared before work_, which is initialised from it.
  net::io_context io_;
  std::optional<ssl::context> tls_;
  net::executor_work_guard<net::io_context::executor_type> work_;
  std::map<WsConnId, std::shared_ptr<Session>> sessions_;  // network thread only
  std::atomic<WsConnId> nextId_{1};
  std::thread thread_;
};

template <class Ws>
void SessionOf<Ws>::Start() {
  auto self = this->shared_from_this();
  auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(owner_.options().connectTimeoutSeconds));
  deadline_.expires_after(timeout);
  deadline_.async_wait([self](beast::error_code ec) {
    // Cancelling may come too late for a timer that has already expired and queued this handler,
    // so the flags are checked as well as the error.
    if (ec || self->open_ || self->finished_) return;
    self->Finish("connect timed out");
  });
  resolver_.async_resolve(address_.host, address_.port,
                          [self](beast::error_code ec, tcp::resolver::results_type results) {
                            if (ec) return self->Fail("resolve", ec);
                            // Finish may have run while a successful result was already queued;
                            // going on would connect a session already reported as closed.
                            if (self->finished_) return;
                            beast::get_lowest_layer(self->ws_).async_connect(
                                results, [self](beast::error_code ec, const tcp::endpoint&) {
                                  if (ec) return self->Fail("connect", ec);
                                  if (self->finished_) return;
                                  self->OnConnected();
                                });
                          });
}

template <class Ws>
void SessionOf<Ws>::OnConnected() {
  auto self = this->shared_from_this();
  // Calls are small and answered one by one: send them without delay.
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
  if constexpr (kTls) {
    SSL* ssl = ws_.next_layer().native_handle();
    // The certificate must name the host we asked for; SNI only for names.
    if (address_.hostIsIp) {
      // The expected address or name is set before the handshake because the certificate is
      // checked during it.
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), address_.host.c_str());
    } else {
      SSL_set_tlsext_host_name(ssl, address_.host.c_str());
      SSL_set1_host(ssl, address_.host.c_str());
    }
    ws_.next_layer().async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
      if (ec) return self->Fail("TLS handshake", ec);
      if (self->finished_) return;
      self->OnHandshaken();
    });
  } else {
    OnHandshaken();
  }
}

template <class Ws>
void SessionOf<Ws>::OnHandshaken() {
  auto self = this->shared_from_this();
  // From here the WebSocket stream's own timeouts apply, and a timeout in the layer below would
  // interfere with them. The connect deadline still runs until the handshake is done.
  beast::get_lowest_layer(ws_).expires_never();
  websocket::stream_base::timeout t =
      websocket::stream_base::timeout::suggested(beast::role_type::client);
  t.handshake_timeout = std::chrono::seconds(5);  // also bounds the closing handshake
  ws_.set_option(t);
  ws_.read_message_max(owner_.options().maxMessageBytes);
  // An IPv6 address needs brackets to set it apart from the port: "::1" with port 9001 gives
  // "[::1]:9001". The default port is left out.
  std::string host =
      address_.host.find(':') != std::string::npos ? "[" + address_.host + "]" : address_.host;
  if (!address_.defaultPort) host += ":" + address_.port;
  ws_.async_handshake(host, address_.target, [self](beast::error_code ec) {
    if (ec) return self->Fail("WebSocket handshake", ec);
    if (self->finished_) return;
    // Set before onOpen, and the first read starts after it, so no message is reported ahead of
    // the opening.
    self->open_ = true;
    self->deadline_.cancel();
    if (self->events_->onOpen) self->events_->onOpen(self->id_);
    self->ReadNext();
  });
}

template <class Ws>
void SessionOf<Ws>::ReadNext() {
  auto self = this->shared_from_this();
  ws_.async_read(buffer_, [self](beast::error_code ec, size_t) {
    // The peer closing properly is a normal end and raises no onError.
    if (ec == websocket::error::closed) return self->Finish({});
    if (ec == websocket::error::message_too_big) {
      return self->Finish("message larger than " +
                          std::to_string(self->owner_.options().maxMessageBytes) + " bytes");
    }
    if (ec) return self->Fail("read", ec);
    if (self->finished_) return;
    // Binary messages are not part of the protocol and are passed over.
    if (self->ws_.got_text() && self->events_->onMessage) {
      self->events_->onMessage(self->id_, beast::buffers_to_string(self->buffer_.data()));
    }
    // async_read appends to the buffer, so without this "ab" followed by "cd" would be delivered
    // as "ab" and then "abcd".
    self->buffer_.consume(self->buffer_.size());
    self->ReadNext();
  });
}

// Needs a non-empty queue and no write in flight. The buffer only refers to the front string,
// which is why it is popped in the handler and not before.
template <class Ws>
void SessionOf<Ws>::WriteNext() {
  auto self = this->shared_from_this();
  ws_.text(true);
  ws_.async_write(net::buffer(outbox_.front()), [self](beast::error_code ec, size_t) {
    if (ec) return self->Fail("write", ec);
    if (self->finished_) return;
    self->outbox_.pop_front();
    // Text still queued when Close is called is not sent.
    if (!self->outbox_.empty() && !self->closing_) self->WriteNext();
  });
}

template <class Ws>
void SessionOf<Ws>::Finish(std::string error) {
  // Several handlers can end up here for one connection; the first decides the error text, and
  // onClose is called once.
  if (finished_) return;
  finished_ = true;
  auto keep = this->shared_from_this();  // Forget below drops the map's reference
  deadline_.cancel();
  resolver_.cancel();
  beast::error_code ignored;
  // Closing the socket makes operations still pending complete with an error, so their handlers
  // let go of the session.
  beast::get_lowest_layer(ws_).socket().close(ignored);
  // onClose comes last for an id, after any onError.
  if (!error.empty() && events_->onError) events_->onError(id_, error);
  if (events_->onClose) events_->onClose(id_);
  owner_.Forget(id_);
}

}  // namespace

// The network thread is already running on return, idle until the first Open.
std::unique_ptr<WsTransport> MakeWebSocketTransport(WsTransportOptions options) {
  return std::make_unique<TransportImpl>(std::move(options));
}

}  // namespace xq::runtime
