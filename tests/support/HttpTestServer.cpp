/*
 * Runs a small HTTP server on a thread of its own for tests. An accept loop gives each connection
 * a session, which reads one request at a time, picks an answer from the test's handlers or the
 * built-in paths, writes it, and reads again while the connection is kept alive. Requests to held
 * or delayed paths wait on the session's timer, which expires or is cancelled by a release.
 * Sessions run only on the io thread; the handler tables and records are shared with the test
 * thread under one mutex, and the counters are atomic.
 */
#include "support/HttpTestServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 needs it

// clang-format off
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include "base/TextUtil.h"
#include "runtime/crypto/Deflate.h"

namespace xq::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Returns the raw text, without percent-decoding, of the first pair with the key: "ms=250&ms=9"
// gives "250" for "ms". A key that is absent or has no "=" gives an empty string.
std::string QueryValue(const std::string& query, std::string_view key) {
  size_t pos = 0;
  while (pos <= query.size()) {
    size_t end = query.find('&', pos);
    if (end == std::string::npos) end = query.size();
    std::string_view part(query.data() + pos, end - pos);
    if (part.size() > key.size() && part.substr(0, key.size()) == key && part[key.size()] == '=') {
      return std::string(part.substr(key.size() + 1));
    }
    pos = end + 1;
  }
  return {};
}

}  // namespace

std::string HttpTestRequest::Header(std::string_view name) const {
  auto it = headers.find(base::ToLowerAscii(name));
  return it == headers.end() ? std::string() : it->second;
}

struct HttpTestServer::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::vector<std::weak_ptr<class HttpTestSession>> held;  // io thread only
  std::thread thread;
};

// One connection. Its pending asynchronous operation holds the only lasting shared pointer, so
// when a handler starts nothing new the session is destroyed and its socket closes.
class HttpTestSession : public std::enable_shared_from_this<HttpTestSession> {
 public:
  HttpTestSession(HttpTestServer& server, tcp::socket socket)
      : server_(server), socket_(std::move(socket)), timer_(socket_.get_executor()) {}

  void Read() {
    // A kept-alive connection reuses the message, so the previous request is wiped first; buffer_
    // is kept because it may already hold bytes of the next one.
    request_ = {};
    http::async_read(
        socket_, buffer_, request_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  // Cancelling completes the wait early with an error code the wait's handler ignores, so release
  // and expiry lead to the same answer.
  void ReleaseNow() { timer_.cancel(); }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) {
      beast::error_code ignored;
      socket_.shutdown(tcp::socket::shutdown_both, ignored);
      return;
    }
    HttpTestRequest req;
    req.method = std::string(request_.method_string());
    req.target = std::string(request_.target());
    size_t q = req.target.find('?');
    req.path = req.target.substr(0, q);
    if (q != std::string::npos) req.query = req.target.substr(q + 1);
    for (const auto& field : request_) {
      req.headers[base::ToLowerAscii(std::string(field.name_string()))] =
          std::string(field.value());
    }
    req.body = request_.body();
    req.chunked = request_.chunked();

    if (req.path == "/reset") {
      server_.Record(req);
      // Linger zero turns the close into a reset.
      beast::error_code ignored;
      socket_.set_option(asio::socket_base::linger(true, 0), ignored);
      socket_.close(ignored);
      return;
    }
    bool builtIn = req.path == "/hold" || req.path == "/delay";
    if (builtIn || server_.IsHeldPath(req.path)) {
      long ms = -1;
      // A missing ms converts to 0 and waits no time; a negative one, such as ms=-5, waits for a
      // release like /hold.
      if (req.path == "/delay") ms = std::atol(QueryValue(req.query, "ms").c_str());
      if (ms >= 0) {
        timer_.expires_after(std::chrono::milliseconds(ms));
      } else {
        timer_.expires_at(asio::steady_timer::time_point::max());
      }
      // ReleaseHeld posts its work to this thread, so a test that sees Held() rise and then
      // releases cannot get ahead of the async_wait below.
      server_.held_++;
      server_.impl_->held.push_back(weak_from_this());
      keepAlive_ = request_.keep_alive();
      // Built-in waits are recorded on arrival; a path held by Hold is recorded only on release,
      // after Answer has filled in the inflated body.
      if (builtIn) server_.Record(req);
      timer_.async_wait([self = shared_from_this(), req, builtIn](beast::error_code) mutable {
        self->server_.held_--;
        if (builtIn) {
          self->Write({200, "text/plain", "late"});
          return;
        }
        HttpTestResponse res = self->server_.Answer(req);
        self->server_.Record(req);
        self->Write(res);
      });
      return;
    }
    keepAlive_ = request_.keep_alive();
    // Answer comes first because it fills in req.inflated, and Record precedes Write so that a
    // client holding the reply finds its request listed.
    HttpTestResponse res = server_.Answer(req);
    server_.Record(req);
    Write(res);
  }

  void Write(const HttpTestResponse& r) {
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(11);
    res->result(static_cast<unsigned>(r.status));
    res->set(http::field::content_type, r.contentType);
    res->body() = r.body;
    res->keep_alive(keepAlive_);
    res->prepare_payload();
    http::async_write(socket_, *res,
                      [self = shared_from_this(), res](beast::error_code ec, size_t) {
                        self->server_.answered_++;
                        if (ec) return;
                        if (self->keepAlive_) {
                          self->Read();
                        } else {
                          beast::error_code ignored;
                          self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
                        }
                      });
  }

  HttpTestServer& server_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  bool keepAlive_ = true;
};

namespace {

void Accept(HttpTestServer& server, tcp::acceptor& acceptor) {
  acceptor.async_accept([&server, &acceptor](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed: the server is stopping
    std::make_shared<HttpTestSession>(server, std::move(socket))->Read();
    Accept(server, acceptor);
  });
}

}  // namespace

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen();
  port_ = impl_->acceptor.local_endpoint().port();
  // The first accept is queued before the thread starts, since run() returns as soon as there is
  // no work.
  Accept(*this, impl_->acceptor);
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

HttpTestServer::~HttpTestServer() {
  // The thread must be joined before the members go, as its handlers use them.
  impl_->io.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpTestServer::Route(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(handler);
}

void HttpTestServer::Platform(const std::string& path, PlatformHandler handler) {
  std::lock_guard lock(mutex_);
  platform_[path] = std::move(handler);
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<HttpTestRequest> HttpTestServer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<HttpTestRequest> out;
  for (const auto& r : requests_) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

std::vector<std::string> HttpTestServer::Problems() const {
  std::lock_guard lock(mutex_);
  return problems_;
}

void HttpTestServer::Hold(const std::string& path, bool on) {
  std::lock_guard lock(mutex_);
  // Erasing first keeps one entry per path however often it is held. Switching off affects later
  // requests only; those already waiting still need ReleaseHeld.
  std::erase(holdPaths_, path);
  if (on) holdPaths_.push_back(path);
}

bool HttpTestServer::IsHeldPath(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return std::find(holdPaths_.begin(), holdPaths_.end(), path) != holdPaths_.end();
}

void HttpTestServer::ReleaseHeld() {
  // Timers and the held list belong to the io thread, so the release runs there, and this call may
  // return before any answer is written.
  asio::post(impl_->io, [this] {
    for (auto& w : impl_->held) {
      if (auto s = w.lock()) s->ReleaseNow();
    }
    impl_->held.clear();
  });
}

void HttpTestServer::Record(const HttpTestRequest& req) {
  std::lock_guard lock(mutex_);
  requests_.push_back(req);
}

void HttpTestServer::Problem(std::string text) {
  std::lock_guard lock(mutex_);
  problems_.push_back(std::move(text));
}

HttpTestResponse HttpTestServer::Answer(HttpTestRequest& req) {
  // Handlers are copied under the lock but called outside it, so one may call Requests() or
  // Route() without deadlocking on the mutex.
  Handler route;
  PlatformHandler platform;
  {
    std::lock_guard lock(mutex_);
    if (auto it = routes_.find(req.path); it != routes_.end()) route = it->second;
    if (auto it = platform_.find(req.path); it != platform_.end()) platform = it->second;
  }
  if (route) return route(req);
  if (req.path == "/echo") {
    return {200, "text/plain", req.method + "\n" + req.Header("content-type") + "\n" + req.body};
  }
  if (req.path.rfind("/status/", 0) == 0) {
    int code = std::atoi(req.path.c_str() + 8);
    // Text after "/status/" (8 characters) that is not a number gives 0 and so 500, as does 600.
    if (code < 100 || code > 599) code = 500;
    return {code, "text/plain", "status " + std::to_string(code)};
  }
  if (req.path.rfind("/api/", 0) == 0) {
    std::string problem;
    // The first failed check names the problem, and the body is inflated only once the headers
    // pass.
    if (req.method != "POST")
      problem = "method " + req.method;
    else if (req.Header("content-type") != "application/json")
      problem = "content type '" + req.Header("content-type") + "'";
    else if (req.Header("content-encoding") != "deflate")
      problem = "content encoding '" + req.Header("content-encoding") + "'";
    else if (req.chunked || req.Header("content-length").empty())
      problem = "chunked upload";
    else if (auto inflated = runtime::RawInflate(req.body))
      req.inflated = std::move(*inflated);
    else
      problem = "body is not raw deflate";
    if (!problem.empty()) {
      Problem(req.path + ": " + problem);
      return {400, "text/plain", problem};
    }
    if (platform) return platform(req.inflated);
    return {200, "application/json", "{}"};
  }
  return {404, "text/plain", "not found"};
}

}  // namespace xq::test
