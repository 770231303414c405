#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/MainThreadQueue.h"

namespace xq::runtime {

struct TaskRoot;

// The stages of one frame, run in this order by FrameLoop::Frame.
enum class FramePhase {
  Input,   // window events, pointer and key routing
  Update,  // per-frame callbacks (RPC client step, screens)
  Timers,  // timers (the loop's own) and then Tweens callbacks
  Tweens,
  LateUpdate,  // late callbacks (focus re-evaluation, layout)
  EndOfFrame,  // deferred destroys and "one frame later" calls
  Draw,        // drawing, when there is a window
};

using TimerId = uint64_t;
using CallbackId = uint64_t;

// The game engine's frame loop stand-in. One process-wide instance (Ins) that
// tests can replace wholesale with Reset, installing a TestClock.
class FrameLoop {
 public:
  static FrameLoop& Ins();
  // Replaces the process-wide loop with a fresh one on the given clock
  // (a SystemClock when null). Anything scheduled on the old loop is dropped.
  static FrameLoop& Reset(std::shared_ptr<Clock> clock = nullptr);

  explicit FrameLoop(std::shared_ptr<Clock> clock);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs one frame that lasted dt seconds of unscaled time.
  void Frame(double dt);
  // Runs one frame whose length is read from the clock (the app's loop).
  void Frame();
  // A frame without drawing, its length read from the clock: the app's window
  // loop runs one as soon as a reply or posted work arrives between two drawn
  // frames (see WaitForWork), so a chain of requests and replies is not paced
  // by the display; what they change is drawn with the next drawn frame.
  void Tick();

  // --- time ---
  const Clock& clock() const { return *clock_; }
  std::shared_ptr<Clock> clockPtr() const { return clock_; }
  double RealtimeSinceStartup() const { return clock_->Monotonic(); }
  double Time() const { return time_; }  // scaled seconds since start
  double DeltaTime() const { return deltaTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFrame() const { return inFrame_; }

  // --- main-thread queue ---
  void Post(std::function<void()> fn) { queue_.Post(std::move(fn)); }
  // Posts to whichever loop is the process's loop now. Safe from any thread,
  // also while a test replaces the loop (work for the old one is dropped).
  static void PostToMain(std::function<void()> fn);
  MainThreadQueue& queue() { return queue_; }

  // --- waiting between frames ---
  // Tells a main thread waiting in WaitForWork that something arrived for it
  // (posted work, a socket message). Safe from any thread; PostToMain wakes too.
  static void Wake();
  // Waits until `until` or until Wake is called, whichever comes first; true
  // when woken by work before `until`. A wake that came since the last wait
  // returns at once; one at or after `until` is kept for the next wait.
  // The app's window loop uses it to run the next frame as soon as a reply
  // arrives instead of at the next 60 Hz tick.
  static bool WaitForWork(std::chrono::steady_clock::time_point until);

  // --- per-frame callbacks ---
  // Called every frame in the phase, in registration order, while the owner lives.
  CallbackId AddCallback(FramePhase phase, std::function<void()> fn, OwnerToken owner = {});
  void RemoveCallback(CallbackId id);

  // --- timers ---
  TimerId After(double seconds, std::function<void()> fn, OwnerToken owner = {},
                bool unscaled = false);
  TimerId Every(double interval, std::function<void()> fn, OwnerToken owner = {},
                bool unscaled = false);
  // Runs at the end of the next frame (a call made during frame N runs in N+1).
  TimerId NextFrame(std::function<void()> fn, OwnerToken owner = {});
  // Runs at the end of the current frame (or of the next one, outside a frame).
  TimerId EndOfFrame(std::function<void()> fn, OwnerToken owner = {});
  bool Cancel(TimerId id);
  void CancelAll(const OwnerToken& owner);
  size_t TimerCount() const;

  // --- tasks (see Task.h) ---
  // Keeps a spawned task tree; it is freed at the end of the frame in which it
  // finishes or its owner is found dead, or when the loop goes.
  void AdoptTask(std::shared_ptr<TaskRoot> root);
  size_t TaskCount() const { return tasks_.size(); }

 private:
  struct Callback {
    CallbackId id = 0;
    FramePhase phase;
    std::function<void()> fn;
    OwnerToken owner;
    bool removed = false;
  };
  enum class TimerKind { After, Every, NextFrame, EndOfFrame };
  struct Timer {
    TimerId id = 0;
    TimerKind kind;
    double due = 0;       // on the timer's own clock (scaled or unscaled)
    double interval = 0;  // Every
    int64_t frame = 0;    // NextFrame/EndOfFrame: frame in which it runs
    bool unscaled = false;
    std::function<void()> fn;
    OwnerToken owner;
    bool cancelled = false;
  };

  void Run(double dt, bool draw);
  void runPhase(FramePhase phase);
  void runTimers();
  void runFrameCalls();
  TimerId addTimer(Timer t);
  void sweepTasks();
  static void guarded(const std::function<void()>& fn, const char* what);

  std::shared_ptr<Clock> clock_;
  MainThreadQueue queue_;
  std::vector<Callback> callbacks_;
  std::vector<Timer> timers_;
  std::vector<std::shared_ptr<TaskRoot>> tasks_;
  uint64_t nextId_ = 1;
  double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double timeScale_ = 1;
  double lastMonotonic_;
  int64_t frameCount_ = 0;
  bool inFrame_ = false;
};

}  // namespace xq::runtime
