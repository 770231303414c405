#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>

namespace xq::runtime {

// One transfer as the main thread sees it. The worker thread fills in the
// result and posts its delivery to the frame loop, so IsDone, Error, Status and
// the body change only on the main thread, between frames' queue drains.
// Progress is the one value the worker updates while the transfer runs.
class WebTransfer {
 public:
  using OnComplete = std::function<void(const WebTransfer&)>;

  bool IsDone() const { return done_; }
  // Empty on success; the transport's error text, or "HTTP error <status>"
  // for an answer with a status of 400 or more.
  const std::string& Error() const { return error_; }
  bool HasError() const { return !error_.empty(); }
  // The HTTP status of the answer, 0 when none arrived.
  long Status() const { return status_; }
  // 0 to 1: the downloaded share of the answer, 1 once done.
  float Progress() const { return done_ ? 1.0f : progress_.load(std::memory_order_relaxed); }
  const std::string& Text() const { return body_; }
  std::span<const unsigned char> Bytes() const {
    return {reinterpret_cast<const unsigned char*>(body_.data()), body_.size()};
  }
  bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  friend class WebClient;
  struct Result {
    std::string error;
    long status = 0;
    std::string body;
  };

  // Main thread: makes the worker's result visible and runs the completion.
  void Deliver();

  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::string body_;
  std::atomic<float> progress_{0};
  std::atomic<bool> cancelled_{false};
  Result pending_;        // written by the worker before delivery is posted
  bool settled_ = false;  // posted or cancelled; guarded by the client's lock
  OnComplete onComplete_;
};

}  // namespace xq::runtime
