#include "runtime/web/WebClient.h"

#include <curl/curl.h>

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

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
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

  Worker() {
    if (!GlobalInit()) Log::Error("[Web] curl_global_init failed");
    multi = curl_multi_init();
    if (!multi) {
      Log::Error("[Web] curl_multi_init failed");
      return;
    }
    thread = std::thread([this] { Run(); });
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
    if (multi) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    for (auto& j : active) Release(*j);
    active.clear();
    incoming.clear();
    if (multi) curl_multi_cleanup(multi);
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
    job.easy = curl_easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    const WebRequest& r = job.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.TransportTimeout() * 1000.0));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errbuf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // The size first, so that the body is copied whole (it may hold NULs)
      // and sent with a Content-Length, never chunked.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.data());
    } else if (r.method != "GET") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    for (const auto& [name, value] : r.headers) {
      std::string line = name + ": " + value;
      curl_slist* next = curl_slist_append(job.headers, line.c_str());
      if (!next) return false;
      job.headers = next;
    }
    // No "Expect: 100-continue" round trip before large bodies.
    if (r.method == "POST") {
      curl_slist* next = curl_slist_append(job.headers, "Expect:");
      if (!next) return false;
      job.headers = next;
    }
    if (job.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
  }

  void Release(Job& job) {
    if (job.easy) {
      curl_multi_remove_handle(multi, job.easy);
      curl_easy_cleanup(job.easy);
      job.easy = nullptr;
    }
    if (job.headers) {
      curl_slist_free_all(job.headers);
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

  static WebTransfer::Result ResultOf(Job& job, CURLcode code) {
    WebTransfer::Result res;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    res.status = status;
    if (job.tooLarge) {
      res.error = "Response too large";
      job.received.clear();
    } else if (code != CURLE_OK) {
      res.error = job.errbuf[0] ? std::string(job.errbuf) : std::string(curl_easy_strerror(code));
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
      if (!Setup(*j) || curl_multi_add_handle(multi, j->easy) != CURLM_OK) {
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
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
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

  void Run() {
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
      }
      TakeIncoming();
      DropCancelled();
      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      CollectFinished();
      curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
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
  if (!worker_->multi) {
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
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(std::move(job));
    worker_->running++;
  }
  curl_multi_wakeup(worker_->multi);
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
  if (worker_->multi) curl_multi_wakeup(worker_->multi);
}

size_t WebClient::Running() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->running;
}

}  // namespace xq::runtime
