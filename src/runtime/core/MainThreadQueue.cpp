/*
 * Collects work under a mutex and runs it in batches on the draining thread, with the mutex
 * released.
 */
#include "runtime/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "runtime/core/Log.h"

namespace xq::runtime {

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(fn));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole batch lets running work call Post without deadlock.
    batch.swap(items_);
  }
  for (auto& fn : batch) {
    // Caught per item, so one failure does not stop the rest; a failed item still counts in the
    // result.
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("main-thread work failed: ") + e.what());
    } catch (...) {
      Log::Error("main-thread work failed");
    }
  }
  return batch.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace xq::runtime
