#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xq::gameserver {

// One HTTP request as a service route sees it.
struct HttpServiceRequest {
  std::string method;
  std::string path;                            // without the query, still percent-encoded
  std::string query;                           // after "?", empty when none
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;

  std::string Header(std::string_view name) const;
  // A value of the query, percent-decoded; empty when missing.
  std::string Query(std::string_view key) const;
  bool HasQuery(std::string_view key) const;
  // A value of an application/x-www-form-urlencoded body, decoded.
  std::string Form(std::string_view key) const;
  // The form value when the body has it, else the query value.
  std::string Param(std::string_view key) const;
};

struct HttpServiceReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;

  static HttpServiceReply Json(std::string body, int status = 200) {
    return {status, "application/json", std::move(body)};
  }
  static HttpServiceReply Text(std::string body, int status = 200) {
    return {status, "text/plain", std::move(body)};
  }
};

// Percent-decoding of URL query and form values ('+' is a space).
std::string UrlDecode(std::string_view text);
// The decoded value of key in "a=1&b=2"; found tells whether it was there.
std::string FormValue(std::string_view form, std::string_view key, bool* found = nullptr);

// The game server's plain HTTP side: a loopback HTTP/1.1 listener on its own
// thread whose answers come from routes registered by path prefix. The
// development services the client reaches over HTTP (account, real name, ...)
// hang their routes here; tests start one in-process and script the routes.
//
// A request goes to the route with the longest prefix that matches whole path
// segments ("/account" takes "/account" and "/account/login", not
// "/accounts"); anything else is 404. A handler that throws gives 500. Routes
// may be added and replaced while the listener runs. Handlers run on the
// listener's thread; every method may be called from any thread.
class HttpServices {
 public:
  using Handler = std::function<HttpServiceReply(const HttpServiceRequest&)>;

  struct Options {
    std::string address = "127.0.0.1";
    uint16_t port = 0;  // 0: any free port
    // A longer request body is answered 413 and the connection closed.
    size_t maxBodyBytes = 1024 * 1024;
    // A connection idle this long (or this slow with a request) is closed.
    double idleSeconds = 30;
    // Keep the received requests for Requests().
    bool record = true;
  };

  HttpServices();
  ~HttpServices();
  HttpServices(const HttpServices&) = delete;
  HttpServices& operator=(const HttpServices&) = delete;

  // Binds, listens and starts the thread; false with a reason on failure.
  bool Start(const Options& options, std::string* error = nullptr);
  bool Start(uint16_t port = 0, std::string* error = nullptr);
  // Closes the listener and the connections and joins the thread. Start may follow.
  void Stop();
  bool Running() const;

  uint16_t Port() const;
  // "http://<address>:<port>" followed by the path.
  std::string Url(std::string_view path = {}) const;

  void Route(const std::string& prefix, Handler handler);
  void Unroute(const std::string& prefix);

  // The requests received so far (when recording), oldest first.
  std::vector<HttpServiceRequest> Requests() const;
  // The received requests whose path starts with the prefix (whole segments).
  std::vector<HttpServiceRequest> RequestsTo(std::string_view prefix) const;
  void ClearRequests();

  // The listener's side, public for its code in the source file only.
  struct Impl;
  HttpServiceReply Answer(const HttpServiceRequest& request);

 private:
  std::unique_ptr<Impl> impl_;
  Options options_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::vector<HttpServiceRequest> requests_;
};

// True when path lies under prefix on whole segments.
bool PathUnder(std::string_view path, std::string_view prefix);

}  // namespace xq::gameserver
