#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Log.h"

namespace xq::runtime {

// An awaitable task for screen and module code (C++20 coroutines).
//
//   Task<RPCResp> Join() { auto r = co_await proxy.Req(...); ... co_return r; }
//   Spawn(Join(), lifetime.Token());
//
// Tasks are lazy: they run when awaited or spawned. A spawned task tree has one
// TaskRoot; every continuation after a completion, a timer or the next frame
// resumes from the frame loop on the main thread, never inside the call that
// completed it. When the root's owner dies the whole tree is destroyed instead
// of resumed.

struct Unit {};

struct TaskRoot {
  std::coroutine_handle<> handle;
  OwnerToken owner;
  bool alive = true;  // false once finished or killed
  bool finished = false;
  // Destroys the root frame and with it every frame it awaits.
  void Kill() {
    alive = false;
    if (handle) {
      auto h = std::exchange(handle, nullptr);
      h.destroy();
    }
  }
};

// Resumes a suspended frame of the given tree now, unless the tree is dead or
// its owner is, in which case the tree is dropped.
inline void ResumeIn(std::coroutine_handle<> h, const std::weak_ptr<TaskRoot>& weakRoot) {
  auto root = weakRoot.lock();
  if (!root || !root->alive) return;
  if (!OwnerAlive(root->owner)) {
    root->Kill();
    return;
  }
  h.resume();
}

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::shared_ptr<TaskRoot> root;
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      // A root: report a failure, mark it finished; the loop frees the frame.
      if (p.root) {
        p.root->finished = true;
        p.root->alive = false;
        if (p.error) {
          try {
            std::rethrow_exception(p.error);
          } catch (const std::exception& e) {
            Log::Error(std::string("task failed: ") + e.what());
          } catch (...) {
            Log::Error("task failed");
          }
        }
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, nullptr); }

  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().continuation = parent;
      child.promise().root = parent.promise().root;
      return child;
    }
    T await_resume() {
      if (!child) throw std::runtime_error("awaited an empty task");
      if (child.promise().error) std::rethrow_exception(child.promise().error);
      if constexpr (!std::is_void_v<T>) return std::move(*child.promise().value);
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

 private:
  void reset() {
    if (h_) {
      h_.destroy();
      h_ = nullptr;
    }
  }
  Handle h_;
};

using TaskHandle = std::weak_ptr<TaskRoot>;

// Starts a task tree now (it runs until its first suspension inside this call)
// and hands it to the frame loop, which frees it when it ends or its owner dies.
template <class T>
TaskHandle Spawn(Task<T> task, OwnerToken owner = {}) {
  auto h = task.release();
  if (!h) return {};
  auto root = std::make_shared<TaskRoot>();
  root->handle = h;
  root->owner = std::move(owner);
  h.promise().root = root;
  FrameLoop::Ins().AdoptTask(root);
  h.resume();
  return root;
}

inline bool TaskDone(const TaskHandle& t) {
  auto r = t.lock();
  return !r || r->finished;
}

// Resumes at the end of the next frame.
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    std::weak_ptr<TaskRoot> root = h.promise().root;
    FrameLoop::Ins().NextFrame([h, root] { ResumeIn(h, root); });
  }
  void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() { return {}; }

// Resumes after the given seconds of scaled (or unscaled) time.
struct WaitAwaiter {
  double seconds;
  bool unscaled;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    std::weak_ptr<TaskRoot> root = h.promise().root;
    FrameLoop::Ins().After(
        seconds, [h, root] { ResumeIn(h, root); }, {}, unscaled);
  }
  void await_resume() const noexcept {}
};
inline WaitAwaiter Wait(double seconds, bool unscaled = false) { return {seconds, unscaled}; }

// A value that arrives through a callback (an RPC reply, an HTTP answer).
// Resolve may be called from any thread and more than once (later calls are
// ignored); the awaiter resumes from the frame loop's queue at the next frame.
template <class T = Unit>
class Completion {
  struct State {
    std::optional<T> value;
    std::coroutine_handle<> waiter;
    std::weak_ptr<TaskRoot> root;
    bool resolved = false;
  };

 public:
  Completion() : s_(std::make_shared<State>()) {}

  void Resolve(T v = T{}) const {
    auto s = s_;
    FrameLoop::PostToMain([s, v = std::move(v)]() mutable {
      if (s->resolved) return;
      s->resolved = true;
      s->value.emplace(std::move(v));
      if (auto h = std::exchange(s->waiter, nullptr)) ResumeIn(h, s->root);
    });
  }

  struct Awaiter {
    std::shared_ptr<State> s;
    bool await_ready() const noexcept { return s->resolved; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      s->waiter = h;
      s->root = h.promise().root;
    }
    T await_resume() { return std::move(*s->value); }
  };
  Awaiter operator co_await() const { return Awaiter{s_}; }

 private:
  std::shared_ptr<State> s_;
};

namespace detail {

// A frame that runs one child of WhenAll; its owner (the WhenAll awaiter)
// destroys it.
struct Runner {
  struct promise_type : PromiseBase {
    Runner get_return_object() {
      return Runner{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
  };
  std::coroutine_handle<promise_type> h;
};

template <class T>
using StoredT = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class S>
struct AllState {
  size_t remaining = 0;
  std::vector<std::optional<S>> results;
  std::exception_ptr error;
  std::coroutine_handle<> parent;
  std::weak_ptr<TaskRoot> root;
};

template <class T>
Runner RunChild(Task<T> child, size_t index, std::shared_ptr<AllState<StoredT<T>>> state) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(child);
      state->results[index].emplace();
    } else {
      state->results[index].emplace(co_await std::move(child));
    }
  } catch (...) {
    if (!state->error) state->error = std::current_exception();
  }
  if (--state->remaining == 0) {
    // Resuming the parent here would destroy this frame while it runs; the
    // parent continues from the queue instead.
    FrameLoop::Ins().Post([parent = state->parent, root = state->root] { ResumeIn(parent, root); });
  }
}

template <class T>
struct WhenAllAwaiter {
  std::vector<Task<T>> tasks;
  std::shared_ptr<AllState<StoredT<T>>> state = std::make_shared<AllState<StoredT<T>>>();
  std::vector<Runner> runners;

  explicit WhenAllAwaiter(std::vector<Task<T>> t) : tasks(std::move(t)) {}
  WhenAllAwaiter(WhenAllAwaiter&& o) noexcept
      : tasks(std::move(o.tasks)),
        state(std::move(o.state)),
        runners(std::exchange(o.runners, {})) {}
  ~WhenAllAwaiter() {
    for (Runner& r : runners) {
      if (r.h) r.h.destroy();
    }
  }

  bool await_ready() const noexcept { return tasks.empty(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> parent) {
    state->remaining = tasks.size();
    state->parent = parent;
    state->root = parent.promise().root;
    state->results.resize(tasks.size());
    for (size_t i = 0; i < tasks.size(); i++) {
      Runner r = RunChild<T>(std::move(tasks[i]), i, state);
      r.h.promise().root = parent.promise().root;
      runners.push_back(r);
    }
    // Start them one after another; each runs to its first suspension.
    for (size_t i = 0; i < runners.size(); i++) runners[i].h.resume();
  }
  auto await_resume() {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) {
      std::vector<T> out;
      out.reserve(state->results.size());
      for (auto& r : state->results) out.push_back(std::move(*r));
      return out;
    }
  }
};

}  // namespace detail

// Awaits every task, started together; resumes once, after the last has
// finished, with their results in order. The first failure is rethrown.
template <class T>
detail::WhenAllAwaiter<T> WhenAll(std::vector<Task<T>> tasks) {
  return detail::WhenAllAwaiter<T>(std::move(tasks));
}

}  // namespace xq::runtime
