#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/scene/DrawList.h"
#include "runtime/scene/Math.h"
#include "runtime/tween/Ease.h"

namespace xq::runtime {

enum class LoopType { Restart, Yoyo, Incremental };

// One animation over time, run by the TweenEngine in the frame loop's Tweens
// phase. Tweens are made by the factory functions (Tweens.h) or a Sequence,
// start on their own and free themselves when done or killed. Nothing moves
// inside the call that makes a tween: even a zero-length tween completes on
// the next frame. A tween bound to a target (SetTarget; the factories bind it
// to the animated component) is dropped without touching anything once the
// target is destroyed. Kill drops it and runs none of its pending callbacks.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease e);
  Tween& SetEase(EaseCurve curve);
  // loops < 0 repeats forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // Unscaled time: runs at real speed whatever the frame loop's time scale.
  Tween& SetUpdate(bool unscaled);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(OwnerToken target);
  // Kept after completion (for Restart) instead of being freed.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  // Stops and frees the tween. With complete, it first jumps to its end and
  // runs its completion (the values end where they would have).
  void Kill(bool complete = false);
  // Jumps to the end now and runs the completion.
  void Complete();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  // Back to the start values, playing again from the beginning.
  void Restart();
  // Back to the start values, paused.
  void Rewind();

  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return completed_; }
  bool IsPlaying() const { return !killed_ && !completed_ && !paused_; }
  bool unscaled() const { return unscaled_; }
  float delay() const { return delay_; }
  // One loop, without the delay.
  float Duration() const { return duration_; }
  // All loops (infinity for endless loops).
  float FullDuration() const;
  double Elapsed() const { return elapsed_; }
  bool TargetAlive() const { return !hasTarget_ || !target_.expired(); }

  // Moves the tween on by dt seconds of its own time (the engine and
  // sequences call this).
  void Advance(double dt);

 protected:
  Tween() = default;
  friend class Sequence;
  friend class TweenEngine;

  // The first time the tween starts playing: read its start values.
  virtual void Capture() {}
  // Shows the state at `t` seconds into one loop; `backwards` for the return
  // leg of a yoyo loop, `loop` the loop's number.
  virtual void Render(float t, bool backwards, int loop) = 0;
  // Back to the state before the first frame (start values).
  virtual void ResetTime();
  float Eased(float share) const { return curve_ ? curve_(share) : Evaluate(ease_, share); }
  bool Fire(const std::function<void()>& fn);  // false when the callback killed the tween

  float duration_ = 0;
  Ease ease_ = Ease::OutQuad;
  EaseCurve curve_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  float delay_ = 0;
  bool unscaled_ = false;
  bool relative_ = false;
  bool autoKill_ = true;
  OwnerToken target_;
  bool hasTarget_ = false;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_;

  float delayLeft_ = -1;  // < 0: not yet set from delay_
  double elapsed_ = 0;    // since the end of the delay, all loops
  int completedLoops_ = 0;
  bool started_ = false;
  bool captured_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;  // owned by a sequence, not run by the engine
};

using TweenPtr = std::shared_ptr<Tween>;

// Interpolates a value of type T (float, Vector2, Vector3, Color) read and
// written through accessors.
template <class T>
class Tweener final : public Tween {
 public:
  Tweener(std::function<T()> get, std::function<void(const T&)> set, T end, float duration)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {
    duration_ = duration > 0 ? duration : 0;
  }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Capture() override {
    start_ = get_();
    if (relative_) end_ = Add(start_, end_);
  }
  void Render(float t, bool backwards, int loop) override {
    float share = duration_ > 0 ? t / duration_ : 1;
    if (backwards) share = 1 - share;
    float e = Eased(share);
    T from = start_, to = end_;
    if (loopType_ == LoopType::Incremental && loop > 0) {
      T step = Sub(end_, start_);
      for (int i = 0; i < loop; i++) {
        from = Add(from, step);
        to = Add(to, step);
      }
    }
    set_(Mix(from, to, e));
  }

 private:
  static float Mix(float a, float b, float t) { return a + (b - a) * t; }
  static Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
  static Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
  }
  static Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
  }
  static float Add(float a, float b) { return a + b; }
  static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
  static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static float Sub(float a, float b) { return a - b; }
  static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
  static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T start_{}, end_;
};

// Steps laid out on a timeline: Append puts a tween after everything so far,
// Join runs it beside the last appended one, Insert at a given time;
// intervals and callbacks take their places the same way. A tween added to a
// sequence is run by the sequence only.
class Sequence final : public Tween {
 public:
  Sequence& Append(TweenPtr t);
  Sequence& Join(TweenPtr t);
  Sequence& Insert(float at, TweenPtr t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 protected:
  void Render(float t, bool backwards, int loop) override;
  void ResetTime() override;

 private:
  struct Step {
    float at = 0;
    TweenPtr tween;              // or
    std::function<void()> call;  // a callback
    bool called = false;
  };
  void Adopt(const TweenPtr& t);
  float lastStart_ = 0;
  float position_ = 0;  // the timeline position last shown
  int shownLoop_ = 0;
  std::vector<Step> steps_;
};

using SequencePtr = std::shared_ptr<Sequence>;

// Runs every live tween once per frame in the Tweens phase of the frame
// loop. One process-wide instance; tests replace it with Reset.
class TweenEngine {
 public:
  static TweenEngine& Ins();
  static TweenEngine& Reset();
  TweenEngine();
  ~TweenEngine();

  void Add(TweenPtr t);
  // One step of every tween (the Tweens phase calls it with the frame's
  // scaled and unscaled deltas).
  void Update(double dt, double unscaledDt);
  // Kills every tween; returns how many.
  int KillAll(bool complete = false);
  // Kills the tweens bound to a target.
  int Kill(const OwnerToken& target, bool complete = false);
  size_t Count() const;

 private:
  void AttachToLoop();
  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> added_;
  bool updating_ = false;
  std::weak_ptr<char> loopProbe_;
  Lifetime life_;
};

// A new sequence, running from the next frame.
SequencePtr MakeSequence();

// A tween of any value through accessors, running from the next frame.
template <class T>
std::shared_ptr<Tweener<T>> TweenTo(std::function<T()> get, std::function<void(const T&)> set,
                                    T end, float duration) {
  auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration);
  TweenEngine::Ins().Add(t);
  return t;
}

}  // namespace xq::runtime
