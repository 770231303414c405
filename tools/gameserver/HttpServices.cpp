// The game server's HTTP listener on Boost.Beast. Beast and Asio stay in this
// file and ServerIoBeast.cpp.

// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include "gameserver/HttpServices.h"

#include <algorithm>
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <exception>
#include <optional>
#include <set>
#include <thread>

#include "base/TextUtil.h"

namespace xq::gameserver {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Returns -1 for a character that is no hex digit, so that callers can tell it from the digit 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A malformed escape is kept as text instead of failing: "100%" and "%2G" come out unchanged.
std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '+') {
      // Only a literal '+' becomes a space; an encoded one, "%2B", takes the branch below and
      // stays a plus.
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
               HexDigit(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits on '&' and '=' before decoding, so an encoded "%26" or "%3D" inside a value does not cut
// it. The first match wins: "a=1&a=2" gives "1" for a.
std::string FormValue(std::string_view form, std::string_view key, bool* found) {
  if (found) *found = false;
  size_t pos = 0;
  while (pos < form.size()) {
    size_t end = form.find('&', pos);
    if (end == std::string_view::npos) end = form.size();
    std::string_view part = form.substr(pos, end - pos);
    size_t eq = part.find('=');
    // The name is decoded too, so key must be passed in its decoded form. Without '=' the whole
    // part is the name.
    std::string name = UrlDecode(part.substr(0, eq));
    if (name == key) {
      if (found) *found = true;
      // Both "a" and "a=" give an empty value with found set to true; only found tells them from a
      // missing key.
      return eq == std::string_view::npos ? std::string() : UrlDecode(part.substr(eq + 1));
    }
    pos = end + 1;
  }
  return {};
}

// A prefix ending in '/' matches only what lies below it: "/a/" takes "/a/b" but not "/a".
bool PathUnder(std::string_view path, std::string_view prefix) {
  if (prefix.empty() || prefix == "/") return true;
  if (path.substr(0, prefix.size()) != prefix) return false;
  // The size is compared first, so path[prefix.size()] is read only when path is longer than the
  // prefix.
  return path.size() == prefix.size() || prefix.back() == '/' || path[prefix.size()] == '/';
}

// OnRead stores the names lower-cased, so the lookup lowers its argument to match.
std::string HttpServiceRequest::Header(std::string_view name) const {
  auto it = headers.find(base::ToLowerAscii(name));
  return it == headers.end() ? std::string() : it->second;
}

std::string HttpServiceRequest::Query(std::string_view key) const { return FormValue(query, key); }

bool HttpServiceRequest::HasQuery(std::string_view key) const {
  bool found = false;
  FormValue(query, key, &found);
  return found;
}

std::string HttpServiceRequest::Form(std::string_view key) const { return FormValue(body, key); }

// A body value that is present but empty still wins over the query, which is why found is tested
// and not the text.
std::string HttpServiceRequest::Param(std::string_view key) const {
  bool found = false;
  std::string v = FormValue(body, key, &found);
  return found ? v : Query(key);
}

class HttpSession;

// What one run of the listener needs, created by Start and dropped by Stop. io is declared first
// so that it is destroyed last, after the acceptor and the sessions whose sockets use it.
struct HttpServices::Impl {
  net::io_context io;
  std::optional<tcp::acceptor> acceptor;
  std::thread thread;
  uint16_t port = 0;
  std::string address;
  bool stopping = false;                            // io thread only
  std::set<std::shared_ptr<HttpSession>> sessions;  // io thread only
};

// One client connection, cycling through Read, OnRead and Write until an error or a last answer.
// Each pending operation captures a shared_ptr to the session, which keeps it alive until the
// callback has run. The callbacks all run on the io thread, one operation at a time, so the
// members need no lock.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(HttpServices& owner, HttpServices::Impl& impl, const HttpServices::Options& options,
              tcp::socket socket)
      : owner_(owner), impl_(impl), options_(options), stream_(std::move(socket)) {}

  void Read() {
    // A Beast parser serves a single message, so each request gets a new one. buffer_ is kept,
    // since it may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(options_.maxBodyBytes);
    // This deadline is not renewed by Write or Drain, so it covers the request, its answer and any
    // draining.
    stream_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options_.idleSeconds)));
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec == http::error::body_limit) {
      // The rest of the refused body is still on the wire and would be parsed as the next request,
      // so the connection cannot be reused.
      keepAlive_ = false;
      return Write({413, "text/plain", "request body too large"});
    }
    if (ec == http::error::header_limit) {
      keepAlive_ = false;
      return Write({431, "text/plain", "request header too large"});
    }
    // Includes the client closing the connection and the deadline passing; neither gets an answer.
    if (ec) return Finish();
    auto& msg = parser_->get();
    HttpServiceRequest req;
    req.method = std::string(msg.method_string());
    std::string target(msg.target());
    size_t q = target.find('?');
    req.path = target.substr(0, q);
    if (q != std::string::npos) req.query = target.substr(q + 1);
    for (const auto& field : msg) {
      // When a header is repeated, the last value replaces the earlier ones.
      req.headers[base::ToLowerAscii(std::string(field.name_string()))] =
          std::string(field.value());
    }
    req.body = std::move(msg.body());
    keepAlive_ = msg.keep_alive();
    // The handler runs here on the io thread, so a slow one holds up the other connections too.
    Write(owner_.Answer(req));
  }

  void Write(const HttpServiceReply& reply) {
    // async_write only refers to the message, so the callback holds res until the write is done.
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(11);
    res->result(static_cast<unsigned>(reply.status));
    res->set(http::field::content_type, reply.contentType);
    res->set(http::field::cache_control, "no-store");
    res->body() = reply.body;
    res->keep_alive(keepAlive_);
    // Derives Content-Length from the body, so it must come after the body is set.
    res->prepare_payload();
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res](beast::error_code ec, size_t) {
                        if (ec || self->impl_.stopping) return self->Finish();
                        if (!self->keepAlive_) return self->Drain();
                        self->Read();
                      });
  }

  // After a last answer: the rest of what the client sends is read and
  // dropped until it closes (or the idle time passes), so that closing with
  // unread bytes does not reset the connection before the answer is read.
  void Drain() {
    beast::error_code ignored;
    // Only the sending side is shut: the client sees the end of the answer while its remaining
    // bytes can still be read.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.async_read_some(net::buffer(scratch_),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec || self->impl_.stopping) return self->Finish();
                              self->Drain();
                            });
  }

  void Finish() {
    Close();
    // Drops the set's reference; the running callback's self keeps the object alive until it
    // returns.
    impl_.sessions.erase(shared_from_this());
  }

  HttpServices& owner_;
  HttpServices::Impl& impl_;
  const HttpServices::Options& options_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::array<char, 4096> scratch_{};
  bool keepAlive_ = true;
};

namespace {

// Each async_accept takes one connection, so the callback calls this again. A failed accept
// creates no session but still continues the chain. The references stay valid because Stop joins
// the thread before releasing Impl.
void AcceptNext(HttpServices& owner, HttpServices::Impl& impl,
                const HttpServices::Options& options) {
  impl.acceptor->async_accept([&owner, &impl, &options](beast::error_code ec, tcp::socket socket) {
    if (impl.stopping) return;
    if (!ec) {
      auto session = std::make_shared<HttpSession>(owner, impl, options, std::move(socket));
      impl.sessions.insert(session);
      session->Read();
    }
    AcceptNext(owner, impl, options);
  });
}

}  // namespace

HttpServices::HttpServices() = default;

HttpServices::~HttpServices() { Stop(); }

bool HttpServices::Start(uint16_t port, std::string* error) {
  Options options;
  options.port = port;
  return Start(options, error);
}

bool HttpServices::Start(const Options& options, std::string* error) {
  if (Running()) {
    if (error) *error = "already running";
    return false;
  }
  // Dropping impl_ leaves the object as if never started, so Start can be tried again.
  auto fail = [&](const std::string& what, const beast::error_code& ec) {
    if (error) *error = what + ": " + ec.message();
    impl_.reset();
    return false;
  };
  // Sessions refer to this copy, not to the caller's options, which may be gone once Start
  // returns.
  options_ = options;
  impl_ = std::make_unique<Impl>();
  beast::error_code ec;
  net::ip::address address = net::ip::make_address(options.address, ec);
  if (ec) return fail("address " + options.address, ec);
  tcp::endpoint endpoint(address, options.port);
  impl_->acceptor.emplace(impl_->io);
  impl_->acceptor->open(endpoint.protocol(), ec);
  if (ec) return fail("open", ec);
  impl_->acceptor->set_option(net::socket_base::reuse_address(true), ec);
  impl_->acceptor->bind(endpoint, ec);
  if (ec) return fail("bind " + options.address + ":" + std::to_string(options.port), ec);
  impl_->acceptor->listen(net::socket_base::max_listen_connections, ec);
  if (ec) return fail("listen", ec);
  // Asks the socket, since port 0 lets the system choose the real one.
  impl_->port = impl_->acceptor->local_endpoint().port();
  impl_->address = options.address;
  AcceptNext(*this, *impl_, options_);
  // Started after AcceptNext, because io.run() returns at once when no work is pending.
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
  return true;
}

void HttpServices::Stop() {
  if (!impl_) return;
  if (impl_->thread.joinable()) {
    // The acceptor, stopping and sessions belong to the io thread, so the shutdown is posted there
    // instead of done here.
    net::post(impl_->io, [impl = impl_.get()] {
      impl->stopping = true;
      beast::error_code ignored;
      impl->acceptor->close(ignored);
      auto sessions = impl->sessions;
      for (auto& s : sessions) s->Close();
      impl->sessions.clear();
      impl->io.stop();
    });
    impl_->thread.join();
  }
  impl_.reset();
}

bool HttpServices::Running() const { return impl_ && impl_->thread.joinable(); }

uint16_t HttpServices::Port() const { return impl_ ? impl_->port : 0; }

std::string HttpServices::Url(std::string_view path) const {
  std::string host = impl_ ? impl_->address : options_.address;
  if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(Port()) + std::string(path);
}

void HttpServices::Route(const std::string& prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[prefix] = std::move(handler);
}

void HttpServices::Unroute(const std::string& prefix) {
  std::lock_guard lock(mutex_);
  routes_.erase(prefix);
}

std::vector<HttpServiceRequest> HttpServices::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<HttpServiceRequest> HttpServices::RequestsTo(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<HttpServiceRequest> out;
  for (const auto& r : requests_) {
    if (PathUnder(r.path, prefix)) out.push_back(r);
  }
  return out;
}

void HttpServices::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Requests refused with 413 or 431 never get here, so they are not recorded; those without a route
// are.
HttpServiceReply HttpServices::Answer(const HttpServiceRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (options_.record) requests_.push_back(request);
    size_t best = 0;
    bool found = false;
    for (const auto& [prefix, h] : routes_) {
      // With routes "/api" and "/api/report", the path "/api/report/alive" matches both and the
      // longer wins, 11 over 4. found lets an empty prefix, of length 0, be chosen at all.
      if (PathUnder(request.path, prefix) && (!found || prefix.size() > best)) {
        // Copied so that it can run after the lock is released: a handler may then call Route or
        // Requests without deadlock, and Unroute cannot destroy it mid-call.
        handler = h;
        best = prefix.size();
        found = true;
      }
    }
  }
  if (!handler) return HttpServiceReply::Text("no service at " + request.path, 404);
  try {
    return handler(request);
  } catch (const std::exception& e) {
    return HttpServiceReply::Text(std::string("service failed: ") + e.what(), 500);
  } catch (...) {
    return HttpServiceReply::Text("service failed", 500);
  }
}

}  // namespace xq::gameserver
