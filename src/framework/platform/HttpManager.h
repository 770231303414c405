#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Lifetime.h"
#include "runtime/web/WebClient.h"

namespace xq::framework {

// error: none on success, "TimeOut" on time-out, else the transport's text.
// www: the transfer, whose text the callers parse.
using OnHttpResponse =
    std::function<void(const std::optional<std::string>& error, const runtime::WebTransfer& www)>;
using OnProgress = std::function<void(float progress)>;

// One running request of the HttpManager.
struct HttpRequest {
  std::shared_ptr<runtime::WebTransfer> www;
  OnHttpResponse onDone;
  OnProgress onProgress;
  double AddTime = 0;  // RealtimeSinceStartup when started
  double TimeOut = 0;  // seconds; 0 or less means none
};

// Polled HTTP GET and form POST. Every frame the service walks its running
// requests in start order, applies each one's time-out on the frame loop's
// real-time clock and calls the completion exactly once.
//
// Ins() lazily creates a process-wide instance. Creating an HttpManager makes
// it the instance and destroying it clears the instance again; requests of a
// destroyed service are dropped without a callback.
class HttpManager {
 public:
  static constexpr const char* TIMEOUT_ERROR = "TimeOut";
  static constexpr double DEFAUT_TIMEOUT = 20.0;
  // The transport's own limit lies this far beyond the request's time-out, so
  // that the frame-clock time-out is the one callers see.
  static constexpr double kTransportGraceSeconds = 10.0;

  static HttpManager& Ins();
  static HttpManager* Instance() { return instance_; }
  // Drops the lazily created instance, if any (app shutdown, tests).
  static void DestroyAuto();

  HttpManager();
  ~HttpManager();
  HttpManager(const HttpManager&) = delete;
  HttpManager& operator=(const HttpManager&) = delete;

  // maxBytes > 0 fails an answer longer than that as soon as it grows past it.
  void Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress = {},
           double timeOut = DEFAUT_TIMEOUT, size_t maxBytes = 0);
  void SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress = {});
  void Post(const std::string& url, const runtime::WebForm& form, OnHttpResponse onResponse,
            OnProgress onProgress = {}, double timeOut = DEFAUT_TIMEOUT);
  void SimplePost(const std::string& url, const runtime::WebForm& form, OnHttpResponse onResponse,
                  OnProgress onProgress = {});

  // The per-frame step (registered on the frame loop by the constructor).
  void Update();
  size_t Running() const { return _reqests.size(); }

 private:
  void Start(runtime::WebRequest request, OnHttpResponse onResponse, OnProgress onProgress,
             double timeOut);

  static HttpManager* instance_;

  std::unique_ptr<runtime::WebClient> client_;
  std::vector<HttpRequest> _reqests;
  // The clock of the loop this service steps with; a replaced loop shows as a
  // different clock (kept alive here, so its address is never reused).
  std::shared_ptr<runtime::Clock> loopClock_;
  runtime::Lifetime life_;
};

}  // namespace xq::framework
