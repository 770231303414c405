#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xq::test {

// One request as the test server received it.
struct HttpTestRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::string path;                            // without the query
  std::string query;                           // after "?", empty when none
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;                            // as received
  std::string inflated;                        // the platform endpoints' body after raw inflate
  bool chunked = false;

  std::string Header(std::string_view name) const;
};

struct HttpTestResponse {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
};

// A loopback HTTP/1.1 server inside the test process, on a free port of
// 127.0.0.1, answering from its own thread. Built-in answers:
//   /echo            200, body "<method>\n<content type>\n<body>"
//   /delay?ms=N      200 "late" after N ms of real time, or at ReleaseHeld()
//   /hold            200 "late" at ReleaseHeld() (or when the server stops)
//   /status/<code>   that status, body "status <code>"
//   /reset           the connection is reset (RST) after reading the request
//   /api/...         the platform service: POST with Content-Type
//                    application/json, Content-Encoding deflate and a
//                    Content-Length (not chunked); the body is raw-deflate
//                    inflated and handed to the Platform handler of the path
//                    (default answer {}). A request failing a check gets 400
//                    and is listed in Problems().
// Anything else is 404 unless a Route of the exact path says otherwise.
class HttpTestServer {
 public:
  using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;
  using PlatformHandler = std::function<HttpTestResponse(const std::string& json)>;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(std::string_view path = {}) const;

  // Handlers run on the server's thread.
  void Route(const std::string& path, Handler handler);
  void Platform(const std::string& path, PlatformHandler handler);

  std::vector<HttpTestRequest> Requests() const;
  // The received requests whose path is the given one.
  std::vector<HttpTestRequest> RequestsTo(std::string_view path) const;
  std::vector<std::string> Problems() const;

  // Requests to the path wait, like /hold, and get their usual answer at
  // ReleaseHeld (while on is true).
  void Hold(const std::string& path, bool on = true);
  // Answers every held or delayed request now.
  void ReleaseHeld();
  // Requests waiting for their delay or for ReleaseHeld.
  int Held() const { return held_.load(); }
  // Answers written (or whose writing failed because the peer had gone).
  int Answered() const { return answered_.load(); }

 private:
  friend class HttpTestSession;
  struct Impl;

  HttpTestResponse Answer(HttpTestRequest& req);
  bool IsHeldPath(const std::string& path) const;
  void Record(const HttpTestRequest& req);
  void Problem(std::string text);

  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::map<std::string, PlatformHandler> platform_;
  std::vector<std::string> holdPaths_;
  std::vector<HttpTestRequest> requests_;
  std::vector<std::string> problems_;
  std::atomic<int> held_{0};
  std::atomic<int> answered_{0};
};

}  // namespace xq::test
