#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace xq::runtime {

// Work posted from any thread (socket, HTTP, audio) to run on the main thread.
// The frame loop drains it at the start of each frame, in posting order; work
// posted while draining runs at the next drain.
class MainThreadQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs everything posted before the call; returns how many ran.
  size_t Drain();
  size_t Pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace xq::runtime
