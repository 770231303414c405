/*
 * Runs HTTP requests and reports their end from the frame loop. Get and Post build a request and
 * pass it to Start, which hands it to the web client and appends a record to _reqests. Update then
 * polls those records each frame, removes the ones that finished or ran out of time, and calls
 * their callbacks. Ins() makes a shared service on demand, while constructing a service by hand
 * makes that one current instead.
 */
#include "framework/platform/HttpManager.h"

#include <exception>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::FrameLoop;
using runtime::Log;

HttpManager* HttpManager::instance_ = nullptr;

namespace {

std::unique_ptr<HttpManager>& AutoInstance() {
  static std::unique_ptr<HttpManager> instance;
  return instance;
}

// A callback's failure is its caller's: log it and go on with the others.
template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Http] callback failed: ") + e.what());
  } catch (...) {
    Log::Error("[Http] callback failed");
  }
}

}  // namespace

// Only the lazily made service is swapped when the loop changes. One constructed by hand stays
// current until its owner destroys it.
HttpManager& HttpManager::Ins() {
  auto& autoInstance = AutoInstance();
  // The lazily made instance follows the frame loop: after the loop has been
  // replaced, its successor is made on the new one.
  if (instance_ && instance_ == autoInstance.get() &&
      instance_->loopClock_ != FrameLoop::Ins().clockPtr()) {
    autoInstance.reset();
  }
  if (!instance_) {
    // autoInstance can still hold a service here: one made by hand took over instance_ and cleared
    // it when destroyed. The old one goes before its successor registers with the loop. The
    // constructor sets instance_, so the dereference below is valid.
    autoInstance.reset();
    autoInstance = std::make_unique<HttpManager>();
  }
  return *instance_;
}

void HttpManager::DestroyAuto() { AutoInstance().reset(); }

HttpManager::HttpManager()
    : client_(std::make_unique<runtime::WebClient>()), loopClock_(FrameLoop::Ins().clockPtr()) {
  instance_ = this;
  FrameLoop::Ins().AddCallback(
      runtime::FramePhase::Update, [this] { Update(); }, life_.Token());
}

HttpManager::~HttpManager() {
  // A newer service may have become the instance meanwhile, and its pointer must survive this
  // destructor.
  if (instance_ == this) instance_ = nullptr;
  // The client cancels whatever still runs; nothing is called back.
  _reqests.clear();
  client_.reset();
}

void HttpManager::Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress,
                      double timeOut, size_t maxBytes) {
  runtime::WebRequest request = runtime::WebRequest::Get(url);
  request.maxBytes = maxBytes;
  Start(std::move(request), std::move(onResponse), std::move(onProgress), timeOut);
}

void HttpManager::SimpleGet(const std::string& url, OnHttpResponse onResponse,
                            OnProgress onProgress) {
  Get(url, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Post(const std::string& url, const runtime::WebForm& form,
                       OnHttpResponse onResponse, OnProgress onProgress, double timeOut) {
  Start(runtime::WebRequest::FormPost(url, form), std::move(onResponse), std::move(onProgress),
        timeOut);
}

void HttpManager::SimplePost(const std::string& url, const runtime::WebForm& form,
                             OnHttpResponse onResponse, OnProgress onProgress) {
  Post(url, form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Start(runtime::WebRequest request, OnHttpResponse onResponse,
                        OnProgress onProgress, double timeOut) {
  // A time-out of 20 gives the transport 30 seconds. With 0 or less the transport gets 0, and
  // Update applies no limit either.
  request.timeoutSeconds = timeOut > 0 ? timeOut + kTransportGraceSeconds : 0;
  HttpRequest req;
  req.www = client_->Start(std::move(request));
  req.onDone = std::move(onResponse);
  req.onProgress = std::move(onProgress);
  req.AddTime = FrameLoop::Ins().RealtimeSinceStartup();
  req.TimeOut = timeOut;
  _reqests.push_back(std::move(req));
}

void HttpManager::Update() {
  // The index advances only past requests that stay; requests started by a
  // callback are appended and handled in this pass when it reaches them.
  size_t i = 0;
  while (i < _reqests.size()) {
    double now = FrameLoop::Ins().RealtimeSinceStartup();
    bool removed = false;
    // These are copies because a callback may start a request, and the push_back can then move the
    // vector's storage. The shared pointer also keeps the transfer alive once its record is
    // erased.
    std::shared_ptr<runtime::WebTransfer> www = _reqests[i].www;
    OnProgress onProgress = _reqests[i].onProgress;
    if (!www->IsDone()) {
      const HttpRequest& r = _reqests[i];
      if (r.TimeOut > 0 && now - r.AddTime >= r.TimeOut) {
        OnHttpResponse onDone = std::move(_reqests[i].onDone);
        // The record leaves the list before its callback runs, so it cannot be completed twice.
        // The erase ends the reference r and moves the next record to index i.
        _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        client_->Cancel(www);  // abandoned: a late answer is never delivered
        if (onDone) Guarded([&] { onDone(std::string(TIMEOUT_ERROR), *www); });
      }
    } else {
      OnHttpResponse onDone = std::move(_reqests[i].onDone);
      _reqests.erase(_reqests.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
      if (onDone) {
        std::optional<std::string> error;
        if (www->HasError()) error = www->Error();
        Guarded([&] { onDone(error, *www); });
      }
    }
    // Progress is also reported in the pass that ends a request, after its completion callback.
    if (onProgress) Guarded([&] { onProgress(www->Progress()); });
    if (!removed) i++;
  }
}

}  // namespace xq::framework
