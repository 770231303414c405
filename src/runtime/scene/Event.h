#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/core/Log.h"

namespace xq::runtime {

using ListenerId = uint64_t;

// A widget event (a button's onClick, a toggle's onValueChanged). Listeners
// run in the order they were added; one that throws is logged and the rest
// still run. A listener may add or remove listeners while the event runs:
// removed ones are skipped, added ones wait for the next Invoke. Copying a
// widget (cloning a template) never copies its listeners, which belong to
// the code that added them.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // The owner token, when given, drops the listener once its owner is dead.
  ListenerId AddListener(std::function<void(Args...)> fn, OwnerToken owner = {}) {
    listeners_.push_back({next_, std::move(fn), std::move(owner)});
    return next_++;
  }
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_)
      if (l.fn && OwnerAlive(l.owner)) n++;
    return n;
  }

  void Invoke(Args... args) {
    size_t n = listeners_.size();
    depth_++;
    for (size_t i = 0; i < n && i < listeners_.size(); i++) {
      if (!listeners_[i].fn || !OwnerAlive(listeners_[i].owner)) continue;
      auto fn = listeners_[i].fn;  // the listener may remove itself while it runs
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("[UI] event listener failed: ") + e.what());
      } catch (...) {
        Log::Error("[UI] event listener failed");
      }
    }
    if (--depth_ == 0) {
      std::erase_if(listeners_, [](const Listener& l) { return !l.fn || !OwnerAlive(l.owner); });
    }
  }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Args...)> fn;
    OwnerToken owner;
  };
  std::vector<Listener> listeners_;
  ListenerId next_ = 1;
  int depth_ = 0;
};

}  // namespace xq::runtime
