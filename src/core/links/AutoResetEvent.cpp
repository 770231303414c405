/*
 * Passes each Set to the longest waiting WaitOne; with nobody waiting one signal is kept, so two
 * such Sets release only one later wait.
 */
#include "core/links/AutoResetEvent.h"

namespace xq::core {

void AutoResetEvent::Set() {
  if (waiters_.empty()) {
    signalled_ = true;
    return;
  }
  auto waiter = waiters_.front();
  waiters_.pop_front();
  waiter.Resolve();
}

runtime::Task<void> AutoResetEvent::WaitOne() {
  if (signalled_) {
    signalled_ = false;
    co_return;
  }
  runtime::Completion<runtime::Unit> wake;
  waiters_.push_back(wake);
  co_await wake;
}

}  // namespace xq::core
