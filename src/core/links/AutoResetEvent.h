#pragma once

#include <deque>

#include "runtime/core/Task.h"

namespace xq::core {

// An auto-reset event for awaiting code on the main thread: Set lets exactly
// one waiter through (or the next one to wait, when nobody waits yet) and the
// event falls back to unsignalled.
class AutoResetEvent {
 public:
  explicit AutoResetEvent(bool initialState = false) : signalled_(initialState) {}
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  void Set();
  void Reset() { signalled_ = false; }
  bool IsSet() const { return signalled_; }
  // Completes once a Set is meant for this waiter; at once when signalled.
  runtime::Task<void> WaitOne();

 private:
  bool signalled_;
  std::deque<runtime::Completion<runtime::Unit>> waiters_;
};

}  // namespace xq::core
