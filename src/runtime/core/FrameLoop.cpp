#include "runtime/core/FrameLoop.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/core/Task.h"

namespace xq::runtime {

namespace {
std::unique_ptr<FrameLoop>& instance() {
  static std::unique_ptr<FrameLoop> loop;
  return loop;
}
// Guards the swap of the process's loop against posts from other threads.
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

FrameLoop& FrameLoop::Ins() {
  std::lock_guard lock(instanceMutex());
  auto& p = instance();
  if (!p) p = std::make_unique<FrameLoop>(nullptr);
  return *p;
}

FrameLoop& FrameLoop::Reset(std::shared_ptr<Clock> clock) {
  auto fresh = std::make_unique<FrameLoop>(std::move(clock));
  std::unique_ptr<FrameLoop> old;
  FrameLoop* now;
  {
    std::lock_guard lock(instanceMutex());
    old = std::move(instance());
    instance() = std::move(fresh);
    now = instance().get();
  }
  // The old loop's destructors may post or spawn; they reach the new loop.
  old.reset();
  return *now;
}

void FrameLoop::PostToMain(std::function<void()> fn) {
  {
    std::lock_guard lock(instanceMutex());
    auto& p = instance();
    if (!p) p = std::make_unique<FrameLoop>(nullptr);
    p->queue_.Post(std::move(fn));
  }
  Wake();
}

namespace {
// Process-wide, like the loop instance: a wake must not be lost when a test
// replaces the loop. Never destroyed, so other threads may wake at exit.
struct Waker {
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
};
Waker& TheWaker() {
  static Waker* w = new Waker();
  return *w;
}
}  // namespace

void FrameLoop::Wake() {
  Waker& w = TheWaker();
  {
    std::lock_guard lock(w.m);
    w.woken = true;
  }
  w.cv.notify_one();
}

bool FrameLoop::WaitForWork(std::chrono::steady_clock::time_point until) {
  Waker& w = TheWaker();
  std::unique_lock lock(w.m);
  if (!w.cv.wait_until(lock, until, [&w] { return w.woken; })) return false;
  if (std::chrono::steady_clock::now() >= until) return false;  // the frame is due first
  w.woken = false;
  return true;
}

FrameLoop::FrameLoop(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      lastMonotonic_(clock_->Monotonic()) {}

FrameLoop::~FrameLoop() {
  for (auto& t : tasks_) t->Kill();
}

void FrameLoop::AdoptTask(std::shared_ptr<TaskRoot> root) { tasks_.push_back(std::move(root)); }

void FrameLoop::sweepTasks() {
  // Killing a tree can run destructors that spawn or finish other tasks, so
  // take the dead ones out before touching them.
  std::vector<std::shared_ptr<TaskRoot>> dead;
  std::erase_if(tasks_, [&dead](const std::shared_ptr<TaskRoot>& t) {
    if (t->finished || !t->alive || !OwnerAlive(t->owner)) {
      dead.push_back(t);
      return true;
    }
    return false;
  });
  for (auto& t : dead) t->Kill();
}

void FrameLoop::guarded(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed");
  }
}

void FrameLoop::Frame() {
  double now = clock_->Monotonic();
  double dt = std::max(0.0, now - lastMonotonic_);
  Frame(dt);
}

void FrameLoop::Tick() {
  double now = clock_->Monotonic();
  Run(std::max(0.0, now - lastMonotonic_), false);
}

void FrameLoop::Frame(double dt) { Run(dt, true); }

void FrameLoop::Run(double dt, bool draw) {
  if (dt < 0) dt = 0;
  lastMonotonic_ = clock_->Monotonic();
  frameCount_++;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  inFrame_ = true;

  runPhase(FramePhase::Input);
  queue_.Drain();
  runPhase(FramePhase::Update);
  runTimers();
  runPhase(FramePhase::Timers);
  runPhase(FramePhase::Tweens);
  runPhase(FramePhase::LateUpdate);
  runPhase(FramePhase::EndOfFrame);
  runFrameCalls();
  sweepTasks();
  if (draw) runPhase(FramePhase::Draw);

  inFrame_ = false;
  // Forget what was removed during the frame.
  std::erase_if(callbacks_, [](const Callback& c) { return c.removed; });
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void FrameLoop::runPhase(FramePhase phase) {
  // Index loop: callbacks added during the phase run from the next frame on
  // would be surprising, so new ones appended now also run (they are at the end).
  for (size_t i = 0; i < callbacks_.size(); i++) {
    if (callbacks_[i].phase != phase || callbacks_[i].removed) continue;
    if (!OwnerAlive(callbacks_[i].owner)) {
      callbacks_[i].removed = true;
      continue;
    }
    std::function<void()> fn = callbacks_[i].fn;  // the vector may grow while it runs
    guarded(fn, "frame callback");
  }
}

CallbackId FrameLoop::AddCallback(FramePhase phase, std::function<void()> fn, OwnerToken owner) {
  CallbackId id = nextId_++;
  callbacks_.push_back({id, phase, std::move(fn), std::move(owner)});
  return id;
}

void FrameLoop::RemoveCallback(CallbackId id) {
  for (Callback& c : callbacks_) {
    if (c.id == id) c.removed = true;
  }
}

TimerId FrameLoop::addTimer(Timer t) {
  t.id = nextId_++;
  timers_.push_back(std::move(t));
  return timers_.back().id;
}

TimerId FrameLoop::After(double seconds, std::function<void()> fn, OwnerToken owner,
                         bool unscaled) {
  Timer t;
  t.kind = TimerKind::After;
  t.unscaled = unscaled;
  t.due = (unscaled ? unscaledTime_ : time_) + std::max(0.0, seconds);
  t.frame = frameCount_;
  t.fn = std::move(fn);
  t.owner = std::move(owner);
  return addTimer(std::move(t));
}

TimerId FrameLoop::Every(double interval, std::function<void()> fn, OwnerToken owner,
                         bool unscaled) {
  Timer t;
  t.kind = TimerKind::Every;
  t.unscaled = unscaled;
  t.interval = std::max(interval, 1e-6);
  t.due = (unscaled ? unscaledTime_ : time_) + t.interval;
  t.frame = frameCount_;
  t.fn = std::move(fn);
  t.owner = std::move(owner);
  return addTimer(std::move(t));
}

TimerId FrameLoop::NextFrame(std::function<void()> fn, OwnerToken owner) {
  Timer t;
  t.kind = TimerKind::NextFrame;
  // Outside a frame the "current" frame is the one that has just ended.
  t.frame = frameCount_ + 1;
  t.fn = std::move(fn);
  t.owner = std::move(owner);
  return addTimer(std::move(t));
}

TimerId FrameLoop::EndOfFrame(std::function<void()> fn, OwnerToken owner) {
  Timer t;
  t.kind = TimerKind::EndOfFrame;
  t.frame = inFrame_ ? frameCount_ : frameCount_ + 1;
  t.fn = std::move(fn);
  t.owner = std::move(owner);
  return addTimer(std::move(t));
}

bool FrameLoop::Cancel(TimerId id) {
  for (Timer& t : timers_) {
    if (t.id == id && !t.cancelled) {
      t.cancelled = true;
      return true;
    }
  }
  return false;
}

void FrameLoop::CancelAll(const OwnerToken& owner) {
  if (IsUnowned(owner)) return;
  for (Timer& t : timers_) {
    if (!t.owner.owner_before(owner) && !owner.owner_before(t.owner)) t.cancelled = true;
  }
}

size_t FrameLoop::TimerCount() const {
  return std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled; });
}

void FrameLoop::runTimers() {
  // Only timers that existed when the phase began are considered, so a timer
  // that schedules another with a zero delay does not spin inside one frame.
  // Timers fire in due order, the earlier first.
  size_t n = timers_.size();
  std::vector<size_t> due;
  for (size_t i = 0; i < n; i++) {
    Timer& t = timers_[i];
    if (t.cancelled || (t.kind != TimerKind::After && t.kind != TimerKind::Every)) continue;
    if (t.due <= (t.unscaled ? unscaledTime_ : time_)) due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(),
                   [this](size_t a, size_t b) { return timers_[a].due < timers_[b].due; });
  for (size_t i : due) {
    if (timers_[i].cancelled) continue;
    if (!OwnerAlive(timers_[i].owner)) {
      timers_[i].cancelled = true;
      continue;
    }
    std::function<void()> fn = timers_[i].fn;
    if (timers_[i].kind == TimerKind::After) {
      timers_[i].cancelled = true;
    } else {
      // A long gap fires a repeating timer once, then it keeps its rhythm.
      double now = timers_[i].unscaled ? unscaledTime_ : time_;
      timers_[i].due += timers_[i].interval;
      if (timers_[i].due <= now) timers_[i].due = now + timers_[i].interval;
    }
    guarded(fn, "timer");
  }
}

void FrameLoop::runFrameCalls() {
  // EndOfFrame calls added while these run (a destroy scheduling another) still
  // run in this frame; NextFrame calls wait for their frame.
  for (size_t i = 0; i < timers_.size(); i++) {
    Timer& t = timers_[i];
    if (t.cancelled || (t.kind != TimerKind::NextFrame && t.kind != TimerKind::EndOfFrame))
      continue;
    if (t.frame > frameCount_) continue;
    t.cancelled = true;
    if (!OwnerAlive(t.owner)) continue;
    std::function<void()> fn = std::move(t.fn);
    guarded(fn, "frame call");
  }
}

}  // namespace xq::runtime
