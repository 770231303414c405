#include "runtime/web/WebClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::runtime {

namespace {

constexpr long kMaxRedirects = 10;
// The worker wakes at least this often even when nothing happens.
constexpr int kPollMillis = 500;

// libcurl and the many libraries it pulls in (TLS, Kerberos, LDAP, ...) are
// loaded with the first request, not with the app: start-up and the first
// frame never wait for them, and a run that makes no request never maps them.
struct CurlLib {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The loaded library, or null (logged once) when it cannot be loaded or
// initialised. Kept for the life of the process.
const CurlLib* LoadCurl() {
  static const CurlLib* lib = []() -> const CurlLib* {
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      Log::Error(std::string("[Web] cannot load libcurl: ") + (why ? why : "unknown"));
      return nullptr;
    }
    auto* c = new CurlLib();
    bool ok = true;
    auto sym = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
      ok = ok && fn;
    };
    sym(c->global_init, "curl_global_init");
    sym(c->easy_init, "curl_easy_init");
    sym(c->easy_setopt, "curl_easy_setopt");
    sym(c->easy_getinfo, "curl_easy_getinfo");
    sym(c->easy_cleanup, "curl_easy_cleanup");
    sym(c->easy_strerror, "curl_easy_strerror");
    sym(c->multi_init, "curl_multi_init");
    sym(c->multi_add_handle, "curl_multi_add_handle");
    sym(c->multi_remove_handle, "curl_multi_remove_handle");
    sym(c->multi_perform, "curl_multi_perform");
    sym(c->multi_poll, "curl_multi_poll");
    sym(c->multi_wakeup, "curl_multi_wakeup");
    sym(c->multi_info_read, "curl_multi_info_read");
    sym(c->multi_cleanup, "curl_multi_cleanup");
    sym(c->slist_append, "curl_slist_append");
    sym(c->slist_free_all, "curl_slist_free_all");
    if (!ok) {
      Log::Error("[Web] libcurl lacks a function this client needs");
      return nullptr;
    }
    if (c->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Error("[Web] curl_global_init failed");
      return nullptr;
    }
    return c;
  }();
  return lib;
}

}  // namespace

void WebTransfer::Deliver() {
  if (cancelled_.load(std::memory_order_acquire)) return;
  error_ = std::move(pending_.error);
  status_ = pending_.status;
  body_ = std::move(pending_.body);
  done_ = true;
  if (!onComplete_) return;
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  cb(*this);
}

struct WebClient::Worker {
  struct Job {
    std::shared_ptr<WebTransfer> transfer;
    WebRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
  };

  mutable std::mutex mutex;
  std::vector<std::unique_ptr<Job>> incoming;  // started, not yet on the multi handle
  size_t running = 0;                          // started, neither posted nor cancelled
  bool stopping = false;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Job>> active;        // worker thread only
  std::vector<std::weak_ptr<WebTransfer>> issued;  // main thread only
  std::thread thread;

  // The library and the multi handle, set once by the worker thread (under
  // the mutex) before `ready`; `failed` when there is no transport.
  const CurlLib* curl = nullptr;
  bool ready = false;
  bool failed = false;
  bool begun = false;  // main thread only

  // Starts the worker thread at the first request; the thread loads the
  // library, so the main thread never waits for it.
  void Begin() {
    if (begun) return;
    begun = true;
    thread = std::thread([this] { Run(); });
  }

  // The multi handle once the worker has one, else null.
  CURLM* ReadyMulti() {
    std::lock_guard lock(mutex);
    return ready ? multi : nullptr;
  }

  bool Failed() {
    std::lock_guard lock(mutex);
    return failed;
  }

  ~Worker() {
    {
      // Transfers already posted but not yet delivered are cancelled too, so
      // no completion of a dead client ever runs.
      std::lock_guard lock(mutex);
      stopping = true;
      for (auto& w : issued) {
        if (auto t = w.lock()) t->cancelled_.store(true, std::memory_order_release);
      }
    }
    if (CURLM* m = ReadyMulti()) curl->multi_wakeup(m);
    if (thread.joinable()) thread.join();
    for (auto& j : active) Release(*j);
    active.clear();
    incoming.clear();
    if (multi) curl->multi_cleanup(multi);
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t max = job->request.maxBytes;
    if (max > 0 && job->received.size() + size * count > max) {
      // Returning less than was handed over makes curl abort the transfer.
      job->tooLarge = true;
      return 0;
    }
    job->received.append(data, size * count);
    return size * count;
  }

  static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* job = static_cast<Job*>(user);
    if (dlTotal > 0) {
      float p = static_cast<float>(dlNow) / static_cast<float>(dlTotal);
      job->transfer->progress_.store(std::clamp(p, 0.0f, 1.0f), std::memory_order_relaxed);
    }
    // A non-zero return aborts the transfer: stop work nobody waits for.
    return job->transfer->Cancelled() ? 1 : 0;
  }

  bool Setup(Job& job) {
    job.easy = curl->easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    const WebRequest& r = job.request;
    curl->easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.TransportTimeout() * 1000.0));
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, job.errbuf);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl->easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    curl->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == "POST") {
      curl->easy_setopt(e, CURLOPT_POST, 1L);
      // The size first, so that the body is copied whole (it may hold NULs)
      // and sent with a Content-Length, never chunked.
      curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.data());
    } else if (r.method != "GET") {
      curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    for (const auto& [name, value] : r.headers) {
      std::string line = name + ": " + value;
      curl_slist* next = curl->slist_append(job.headers, line.c_str());
      if (!next) return false;
      job.headers = next;
    }
    // No "Expect: 100-continue" round trip before large bodies.
    if (r.method == "POST") {
      curl_slist* next = curl->slist_append(job.headers, "Expect:");
      if (!next) return false;
      job.headers = next;
    }
    if (job.headers) curl->easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
  }

  void Release(Job& job) {
    if (job.easy) {
      curl->multi_remove_handle(multi, job.easy);
      curl->easy_cleanup(job.easy);
      job.easy = nullptr;
    }
    if (job.headers) {
      curl->slist_free_all(job.headers);
      job.headers = nullptr;
    }
  }

  // Hands the result to the main thread unless the transfer was cancelled;
  // the check and the post happen under the lock that Cancel takes.
  void Finish(Job& job, WebTransfer::Result result) {
    std::lock_guard lock(mutex);
    if (job.transfer->Cancelled()) return;
    job.transfer->settled_ = true;
    running--;
    job.transfer->pending_ = std::move(result);
    FrameLoop::PostToMain([t = job.transfer] { t->Deliver(); });
  }

  WebTransfer::Result ResultOf(Job& job, CURLcode code) {
    WebTransfer::Result res;
    long status = 0;
    curl->easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    res.status = status;
    if (job.tooLarge) {
      res.error = "Response too large";
      job.received.clear();
    } else if (code != CURLE_OK) {
      res.error = job.errbuf[0] ? std::string(job.errbuf) : std::string(curl->easy_strerror(code));
    } else if (status >= 400) {
      res.error = "HTTP error " + std::to_string(status);
    }
    res.body = std::move(job.received);
    return res;
  }

  void TakeIncoming() {
    std::vector<std::unique_ptr<Job>> jobs;
    {
      std::lock_guard lock(mutex);
      jobs.swap(incoming);
    }
    for (auto& j : jobs) {
      if (j->transfer->Cancelled()) continue;
      if (!Setup(*j) || curl->multi_add_handle(multi, j->easy) != CURLM_OK) {
        Log::Error("[Web] could not start a transfer");
        WebTransfer::Result res;
        res.error = "Failed to start the request";
        Release(*j);
        Finish(*j, std::move(res));
        continue;
      }
      active.push_back(std::move(j));
    }
  }

  void DropCancelled() {
    std::erase_if(active, [this](std::unique_ptr<Job>& j) {
      if (!j->transfer->Cancelled()) return false;
      Release(*j);
      return true;
    });
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Job>& j) {
        return j->easy == msg->easy_handle;
      });
      if (it == active.end()) continue;
      CURLcode code = msg->data.result;
      std::unique_ptr<Job> job = std::move(*it);
      active.erase(it);
      WebTransfer::Result res = ResultOf(*job, code);
      Release(*job);
      Finish(*job, std::move(res));
    }
  }

  // Every waiting request fails, as a transfer would, when there is no transport.
  void FailIncoming() {
    std::vector<std::unique_ptr<Job>> jobs;
    {
      std::lock_guard lock(mutex);
      jobs.swap(incoming);
    }
    for (auto& j : jobs) {
      WebTransfer::Result res;
      res.error = "HTTP transport unavailable";
      Finish(*j, std::move(res));
    }
  }

  void Run() {
    const CurlLib* lib = LoadCurl();
    CURLM* m = lib ? lib->multi_init() : nullptr;
    if (lib && !m) Log::Error("[Web] curl_multi_init failed");
    {
      std::lock_guard lock(mutex);
      curl = lib;
      multi = m;
      ready = m != nullptr;
      failed = !ready;
    }
    if (!m) {
      FailIncoming();
      return;
    }
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
      }
      TakeIncoming();
      DropCancelled();
      int stillRunning = 0;
      curl->multi_perform(multi, &stillRunning);
      CollectFinished();
      curl->multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
    }
  }
};

WebClient::WebClient() : worker_(std::make_unique<Worker>()) {}

WebClient::~WebClient() = default;

std::shared_ptr<WebTransfer> WebClient::Start(WebRequest request,
                                              WebTransfer::OnComplete onComplete) {
  auto transfer = std::make_shared<WebTransfer>();
  transfer->onComplete_ = std::move(onComplete);
  auto job = std::make_unique<Worker::Job>();
  job->transfer = transfer;
  job->request = std::move(request);
  worker_->Begin();
  if (worker_->Failed()) {
    // No transport: the request fails as a transfer would, on a later frame.
    transfer->pending_.error = "HTTP transport unavailable";
    transfer->settled_ = true;
    FrameLoop::PostToMain([transfer] { transfer->Deliver(); });
    return transfer;
  }
  std::erase_if(worker_->issued, [](const std::weak_ptr<WebTransfer>& w) {
    auto t = w.lock();
    return !t || t->done_ || t->Cancelled();
  });
  worker_->issued.push_back(transfer);
  CURLM* multi = nullptr;
  bool failed = false;
  {
    std::lock_guard lock(worker_->mutex);
    failed = worker_->failed;
    if (!failed) {
      worker_->incoming.push_back(std::move(job));
      worker_->running++;
      multi = worker_->ready ? worker_->multi : nullptr;
    }
  }
  if (failed) {
    // The transport was found missing just now: fail as above.
    transfer->pending_.error = "HTTP transport unavailable";
    transfer->settled_ = true;
    FrameLoop::PostToMain([transfer] { transfer->Deliver(); });
    return transfer;
  }
  // Before the worker is ready it takes the request when it starts its loop.
  if (multi) worker_->curl->multi_wakeup(multi);
  return transfer;
}

void WebClient::Cancel(const std::shared_ptr<WebTransfer>& transfer) {
  if (!transfer) return;
  {
    std::lock_guard lock(worker_->mutex);
    if (transfer->Cancelled()) return;
    transfer->cancelled_.store(true, std::memory_order_release);
    if (!transfer->settled_) {
      transfer->settled_ = true;
      worker_->running--;
    }
  }
  if (CURLM* m = worker_->ReadyMulti()) worker_->curl->multi_wakeup(m);
}

size_t WebClient::Running() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->running;
}

}  // namespace xq::runtime
