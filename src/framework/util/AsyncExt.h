#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/core/Log.h"

namespace xq::framework {

class AsyncExt {
 public:
  using Next = std::function<void()>;

  // Runs block(item, next) for each item strictly one after another: the next
  // item starts only once block has called next, and cb runs after the last.
  // A step that calls next before returning does not nest: the walk goes on in
  // a loop, so a long list of synchronous steps keeps a flat stack. Calling one
  // step's next more than once is logged and ignored. A block that never calls
  // next stops the walk there.
  template <class T>
  static void ForEachAsync(std::vector<T> list, std::function<void(const T&, Next)> block,
                           std::function<void()> cb) {
    auto state = std::make_shared<Walk<T>>();
    state->items = std::move(list);
    state->block = std::move(block);
    state->cb = std::move(cb);
    Run(state);
  }

 private:
  template <class T>
  struct Walk {
    std::vector<T> items;
    std::function<void(const T&, Next)> block;
    std::function<void()> cb;
    size_t index = 0;      // the item to start next
    bool running = false;  // inside Run's loop
    bool advance = false;  // next was called while running
  };

  template <class T>
  static void Run(const std::shared_ptr<Walk<T>>& s) {
    s->running = true;
    while (s->index < s->items.size()) {
      const size_t mine = s->index++;
      s->advance = false;
      auto called = std::make_shared<bool>(false);
      // Holds the walk alive until the step reports back.
      Next next = [s, called, mine] {
        if (*called) {
          xq::runtime::Log::Error("ForEachAsync: step " + std::to_string(mine) +
                                  " called next twice; ignored");
          return;
        }
        *called = true;
        if (s->running)
          s->advance = true;
        else
          Run(s);
      };
      try {
        s->block(s->items[mine], std::move(next));
      } catch (...) {
        s->running = false;
        throw;
      }
      if (!s->advance) {
        s->running = false;
        return;
      }
    }
    s->running = false;
    auto cb = std::exchange(s->cb, nullptr);
    if (cb) cb();
  }
};

}  // namespace xq::framework
