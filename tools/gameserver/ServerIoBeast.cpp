// The game server's listener and connections on Boost.Beast. The only file of
// the server that includes Beast, Asio or OpenSSL's TLS headers.

// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cerrno>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "gameserver/ServerIo.h"

namespace xq::gameserver {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

class BeastServerIo;

// A frame is read in pieces of at most this many bytes, so that what a
// connection holds of an unfinished frame is known while it arrives.
constexpr size_t kReadPiece = 64 * 1024;

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

// What the unfinished frames of every connection hold together.
struct PendingBytes {
  size_t held = 0;
  size_t cap = 0;
};

class Conn {
 public:
  virtual ~Conn() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  virtual void Drop() = 0;
};

template <class Ws>
class ConnOf : public Conn, public std::enable_shared_from_this<ConnOf<Ws>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Ws, websocket::stream<beast::tcp_stream>>;

  template <class... Args>
  ConnOf(BeastServerIo& owner, ConnId id, const ServerIo::Listen& limits, PendingBytes& pending,
         tcp::socket socket, Args&&... args)
      : owner_(owner),
        id_(id),
        limits_(limits),
        pending_(pending),
        frameTimer_(socket.get_executor()),
        ws_(std::move(socket), std::forward<Args>(args)...) {}

  void Start() override;
  void Send(std::string text) override {
    if (!open_ || finished_ || closing_) return;
    // A client that does not read would have its replies pile up here without
    // end: past the cap it is cut off (a close frame could not get through).
    if (queuedBytes_ + text.size() > limits_.maxQueuedBytes) return Drop();
    queuedBytes_ += text.size();
    outbox_.push_back(std::move(text));
    if (outbox_.size() == 1) WriteNext();
  }
  void Close() override {
    if (!open_ || finished_ || closing_) return Drop();
    closing_ = true;
    auto self = this->shared_from_this();
    ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->Finish(); });
  }
  void Drop() override { Finish(); }

 private:
  void ReadRequest();
  void Refuse(http::status status, const char* text);
  void Drain();
  void Accept();
  void ReadNext();
  void WriteNext();
  void Finish();
  void CloseTooBig();
  void ReleasePending() {
    pending_.held -= std::min(pending_.held, frameBytes_);
    frameBytes_ = 0;
  }

  std::chrono::steady_clock::duration HandshakeTime() const {
    return Seconds(limits_.handshakeSeconds);
  }

  BeastServerIo& owner_;
  ConnId id_;
  ServerIo::Listen limits_;
  PendingBytes& pending_;
  net::steady_timer frameTimer_;
  size_t frameBytes_ = 0;  // of the frame being read, counted in pending_
  uint64_t frameSerial_ = 0;
  Ws ws_;
  beast::flat_buffer buffer_;
  beast::flat_buffer httpBuffer_;
  std::optional<http::request_parser<http::empty_body>> request_;
  std::shared_ptr<http::response<http::string_body>> refusal_;
  std::array<char, 4096> scratch_{};
  std::deque<std::string> outbox_;
  size_t queuedBytes_ = 0;
  bool open_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

class BeastServerIo : public ServerIo {
 public:
  explicit BeastServerIo(Callbacks callbacks)
      : callbacks_(std::move(callbacks)),
        tls_(ssl::context::tls_server),
        acceptor_(io_),
        backoff_(io_) {}
  ~BeastServerIo() override {
    Stop();
    if (spare_ >= 0) ::close(spare_);
  }

  bool Start(const Listen& listen, std::string* error) override {
    auto fail = [&](const std::string& what, const beast::error_code& ec) {
      if (error) *error = what + ": " + ec.message();
      return false;
    };
    beast::error_code ec;
    listen_ = listen;
    limits_ = listen;
    limits_.certPem.clear();
    limits_.keyPem.clear();
    useTls_ = !listen.certPem.empty() && !listen.keyPem.empty();
    if (useTls_) {
      tls_.use_certificate_chain(net::buffer(listen.certPem), ec);
      if (ec) return fail("certificate", ec);
      tls_.use_private_key(net::buffer(listen.keyPem), ssl::context::pem, ec);
      if (ec) return fail("private key", ec);
    }
    net::ip::address address = net::ip::make_address(listen.address, ec);
    if (ec) return fail("address " + listen.address, ec);
    tcp::endpoint endpoint(address, listen.port);
    acceptor_.open(endpoint.protocol(), ec);
    if (ec) return fail("open", ec);
    acceptor_.set_option(net::socket_base::reuse_address(true), ec);
    acceptor_.bind(endpoint, ec);
    if (ec) return fail("bind " + listen.address + ":" + std::to_string(listen.port), ec);
    acceptor_.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return fail("listen", ec);
    port_ = acceptor_.local_endpoint().port();
    acceptor_.non_blocking(true, ec);
    pending_.cap = listen.maxPendingBytes;
    // A descriptor held back for refusing connections at the descriptor limit.
    if (spare_ < 0) spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    AcceptNext();
    thread_ = std::thread([this] { io_.run(); });
    return true;
  }

  void Stop() override {
    if (!thread_.joinable()) return;
    net::post(io_, [this] {
      beast::error_code ignored;
      acceptor_.close(ignored);
      backoff_.cancel();
      auto conns = conns_;
      for (auto& [id, c] : conns) c->Drop();
      stopped_ = true;
    });
    // Timers of delayed replies may still be pending; the loop ends with them.
    net::post(io_, [this] { io_.stop(); });
    thread_.join();
    conns_.clear();
  }

  uint16_t Port() const override { return port_; }

  void Post(std::function<void()> fn) override { net::post(io_, std::move(fn)); }

  void After(double seconds, std::function<void()> fn) override {
    net::post(io_, [this, seconds, fn = std::move(fn)]() mutable {
      auto timer = std::make_shared<net::steady_timer>(io_);
      timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(seconds)));
      timer->async_wait([timer, fn = std::move(fn)](beast::error_code ec) {
        if (!ec) fn();
      });
    });
  }

  void Send(ConnId conn, std::string text) override {
    net::post(io_, [this, conn, text = std::move(text)]() mutable {
      if (auto it = conns_.find(conn); it != conns_.end()) it->second->Send(std::move(text));
    });
  }
  void Close(ConnId conn) override {
    net::post(io_, [this, conn] {
      if (auto it = conns_.find(conn); it != conns_.end()) it->second->Close();
    });
  }
  void Drop(ConnId conn) override {
    net::post(io_, [this, conn] {
      if (auto it = conns_.find(conn); it != conns_.end()) it->second->Drop();
    });
  }

  const Callbacks& callbacks() const { return callbacks_; }
  void Forget(ConnId id) { conns_.erase(id); }

 private:
  void AcceptNext() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        if (ec == net::error::operation_aborted || stopped_) return;
        // Out of descriptors (or memory) the accept fails at once, again and
        // again: the waiting connection is refused with the descriptor held
        // back for it, and the next accept waits a moment.
        if (ec == net::error::no_descriptors || ec.value() == ENFILE ||
            ec == net::error::no_buffer_space || ec == net::error::no_memory) {
          RefuseOne();
          backoff_.expires_after(Seconds(listen_.acceptBackoffSeconds));
          backoff_.async_wait([this](beast::error_code e) {
            if (!e && !stopped_) AcceptNext();
          });
          return;
        }
        AcceptNext();
        return;
      }
      if (callbacks_.admit && !callbacks_.admit()) {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
      } else {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        ConnId id = nextId_++;
        std::shared_ptr<Conn> c;
        if (useTls_) {
          using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
          c = std::make_shared<ConnOf<TlsWs>>(*this, id, limits_, pending_, std::move(socket),
                                              tls_);
        } else {
          using PlainWs = websocket::stream<beast::tcp_stream>;
          c = std::make_shared<ConnOf<PlainWs>>(*this, id, limits_, pending_, std::move(socket));
        }
        conns_[id] = c;
        c->Start();
      }
      AcceptNext();
    });
  }

  // Takes the waiting connection with the spare descriptor and closes it with
  // a plain "503" so that the client hears at once that it must come back.
  void RefuseOne() {
    if (spare_ >= 0) ::close(spare_);
    spare_ = -1;
    int fd = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      static const char kBusy[] =
          "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
      (void)::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::shutdown(fd, SHUT_WR);
      // What the client sent already is read, so that the close does not reset the answer.
      char scratch[4096];
      while (::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
      }
      ::close(fd);
    }
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }

  Callbacks callbacks_;
  Listen listen_;
  Listen limits_;  // what each connection copies: the limits, without the key
  bool useTls_ = false;
  net::io_context io_;
  ssl::context tls_;
  tcp::acceptor acceptor_;
  net::steady_timer backoff_;
  int spare_ = -1;
  PendingBytes pending_;                           // network thread only
  std::map<ConnId, std::shared_ptr<Conn>> conns_;  // network thread only
  ConnId nextId_ = 1;
  std::atomic<uint16_t> port_{0};
  bool stopped_ = false;
  std::thread thread_;
};

template <class Ws>
void ConnOf<Ws>::Start() {
  auto self = this->shared_from_this();
  // A peer gets handshakeSeconds (ten by default) for its TLS handshake, and
  // as long again for the WebSocket one.
  beast::get_lowest_layer(ws_).expires_after(HandshakeTime());
  if constexpr (kTls) {
    ws_.next_layer().async_handshake(ssl::stream_base::server, [self](beast::error_code ec) {
      if (ec) return self->Finish();
      self->ReadRequest();
    });
  } else {
    ReadRequest();
  }
}

template <class Ws>
void ConnOf<Ws>::ReadRequest() {
  // The upgrade request is read here rather than by the WebSocket accept, so
  // that a header over the limit gets its answer (431) instead of a bare close.
  auto self = this->shared_from_this();
  beast::get_lowest_layer(ws_).expires_after(HandshakeTime());
  request_.emplace();
  request_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
  http::async_read(ws_.next_layer(), httpBuffer_, *request_, [self](beast::error_code ec, size_t) {
    if (ec == http::error::header_limit)
      return self->Refuse(http::status::request_header_fields_too_large,
                          "request header too large");
    if (ec) return self->Finish();
    self->Accept();
  });
}

template <class Ws>
void ConnOf<Ws>::Refuse(http::status status, const char* text) {
  auto self = this->shared_from_this();
  refusal_ = std::make_shared<http::response<http::string_body>>(status, 11);
  refusal_->set(http::field::content_type, "text/plain");
  refusal_->keep_alive(false);
  refusal_->body() = text;
  refusal_->prepare_payload();
  http::async_write(ws_.next_layer(), *refusal_, [self](beast::error_code ec, size_t) {
    if (ec) return self->Finish();
    self->Drain();
  });
}

template <class Ws>
void ConnOf<Ws>::Drain() {
  // What the client still sends is read and dropped until it closes or the
  // handshake time runs out, so that the close does not reset the answer.
  auto self = this->shared_from_this();
  ws_.next_layer().async_read_some(net::buffer(scratch_), [self](beast::error_code ec, size_t) {
    if (ec) return self->Finish();
    self->Drain();
  });
}

template <class Ws>
void ConnOf<Ws>::Accept() {
  auto self = this->shared_from_this();
  beast::get_lowest_layer(ws_).expires_never();
  websocket::stream_base::timeout t =
      websocket::stream_base::timeout::suggested(beast::role_type::server);
  t.idle_timeout = websocket::stream_base::none();  // silence is the client's business
  t.keep_alive_pings = false;
  t.handshake_timeout = HandshakeTime();
  ws_.set_option(t);
  ws_.read_message_max(limits_.maxMessageBytes);
  ws_.async_accept(request_->get(), [self](beast::error_code ec) {
    if (ec) return self->Finish();
    self->open_ = true;
    if (self->owner_.callbacks().onOpen) self->owner_.callbacks().onOpen(self->id_);
    self->ReadNext();
  });
}

template <class Ws>
void ConnOf<Ws>::ReadNext() {
  auto self = this->shared_from_this();
  ws_.async_read_some(buffer_, kReadPiece, [self](beast::error_code ec, size_t n) {
    if (ec || self->finished_) return self->Finish();
    if (self->ws_.is_message_done()) {
      self->ReleasePending();
      self->frameSerial_++;
      self->frameTimer_.cancel();
      if (self->ws_.got_text() && self->owner_.callbacks().onText) {
        self->owner_.callbacks().onText(self->id_, beast::buffers_to_string(self->buffer_.data()));
      }
      self->buffer_.consume(self->buffer_.size());
      return self->ReadNext();
    }
    // Part of a frame: it counts against what all unfinished frames may
    // hold, and the whole frame has frameSeconds from its first part.
    if (self->frameBytes_ == 0) {
      const uint64_t frame = ++self->frameSerial_;
      self->frameTimer_.expires_after(Seconds(self->limits_.frameSeconds));
      self->frameTimer_.async_wait([weak = std::weak_ptr(self), frame](beast::error_code e) {
        auto c = weak.lock();
        if (c && !e && c->frameSerial_ == frame && c->frameBytes_ > 0) c->Finish();
      });
    }
    self->frameBytes_ += n;
    self->pending_.held += n;
    if (self->pending_.cap > 0 && self->pending_.held > self->pending_.cap)
      return self->CloseTooBig();
    self->ReadNext();
  });
}

template <class Ws>
void ConnOf<Ws>::CloseTooBig() {
  ReleasePending();
  frameTimer_.cancel();
  buffer_.clear();
  buffer_.shrink_to_fit();
  if (closing_) return Finish();
  closing_ = true;
  auto self = this->shared_from_this();
  ws_.async_close(websocket::close_code::too_big, [self](beast::error_code) { self->Finish(); });
}

template <class Ws>
void ConnOf<Ws>::WriteNext() {
  auto self = this->shared_from_this();
  ws_.text(true);
  ws_.async_write(net::buffer(outbox_.front()), [self](beast::error_code ec, size_t) {
    if (ec) return self->Finish();
    if (self->finished_) return;
    self->queuedBytes_ -= self->outbox_.front().size();
    self->outbox_.pop_front();
    if (!self->outbox_.empty()) self->WriteNext();
  });
}

template <class Ws>
void ConnOf<Ws>::Finish() {
  if (finished_) return;
  finished_ = true;
  auto keep = this->shared_from_this();
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(ws_).socket().close(ignored);
  bool wasOpen = open_;
  open_ = false;
  ReleasePending();
  frameTimer_.cancel();
  owner_.Forget(id_);
  if (wasOpen && owner_.callbacks().onClosed) owner_.callbacks().onClosed(id_);
}

}  // namespace

std::unique_ptr<ServerIo> MakeBeastServerIo(ServerIo::Callbacks callbacks) {
  return std::make_unique<BeastServerIo>(std::move(callbacks));
}

}  // namespace xq::gameserver
