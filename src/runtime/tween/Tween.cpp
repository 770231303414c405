/*
 * Drives tweens frame by frame. The engine's Update calls Advance on each live tween that is not
 * nested; Advance uses up the delay, captures the start values once, then turns elapsed time into
 * Render calls and callbacks. A Sequence is itself a tween whose Render advances its steps, so
 * nesting needs no extra path. Kills only set a flag, which Advance, Fire and the engine test;
 * Update takes the dead out of its list after its loop.
 */
#include "runtime/tween/Tween.h"

#include <cmath>
#include <exception>

#include "runtime/core/Log.h"
#include "runtime/tween/TweenScript.h"

namespace xq::runtime {

// ---------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease e) {
  ease_ = e;
  // Eased prefers curve_ whenever it is set, so an old curve would hide the new ease.
  curve_ = nullptr;
  return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
  curve_ = std::move(curve);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  // Zero would be done before showing a loop, so it counts as one; negative counts stay and mean
  // endless.
  loops_ = loops == 0 ? 1 : loops;
  loopType_ = type;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}
Tween& Tween::SetTarget(OwnerToken target) {
  target_ = std::move(target);
  // Tells a tween that was never bound from one whose target is gone; an empty token also reads as
  // expired.
  hasTarget_ = true;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  onStepComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

float Tween::FullDuration() const {
  return loops_ < 0 ? std::numeric_limits<float>::infinity()
                    : duration_ * static_cast<float>(loops_);
}

// Exceptions from callbacks are logged and stop here, so one failing callback doesn't end the
// engine's pass over the other tweens.
bool Tween::Fire(const std::function<void()>& fn) {
  if (fn && !killed_) {
    auto keep = shared_from_this();  // the callback may drop the last other reference
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Tween] callback failed: ") + e.what());
    } catch (...) {
      Log::Error("[Tween] callback failed");
    }
  }
  return !killed_;
}

void Tween::Advance(double dt) {
  if (killed_ || completed_ || paused_) return;
  // Checked before any accessor runs, since the accessors may refer to the destroyed target.
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  if (!started_) {
    // The delay is read at the first step, so SetDelay still counts after the tween was made.
    // ResetTime sets -1 again, so a restart waits anew.
    if (delayLeft_ < 0) delayLeft_ = delay_;
    if (delayLeft_ > 0) {
      delayLeft_ -= dt;
      if (delayLeft_ > 0) return;
      // Time beyond the delay goes into the animation: with 0.1 s left and a dt of 0.25,
      // delayLeft_ becomes -0.15 and the tween starts with 0.15 s.
      dt = -static_cast<double>(delayLeft_);
      delayLeft_ = 0;
    }
    started_ = true;
    // Captured once in the tween's life. A second Capture after Restart would read a moved value
    // and, for a relative tween, add the offset to the end again.
    if (!captured_) {
      Capture();
      captured_ = true;
    }
    if (!Fire(onStart_)) return;
  }
  elapsed_ += dt;
  auto backwards = [this](int loop) { return loopType_ == LoopType::Yoyo && loop % 2 == 1; };
  bool done;
  if (duration_ <= 0) {
    // With no length a Tweener takes its share as 1 and shows the end value. An endless tween of
    // no length does this each frame and doesn't finish by itself.
    Render(0, false, 0);
    done = loops_ >= 0;
    if (done) {
      completedLoops_ = loops_;
      if (!Fire(onStepComplete_)) return;
    }
  } else {
    float full = FullDuration();
    // The small margin absorbs rounding in the summed frame times, so a tween doesn't need one
    // more frame to end.
    done = loops_ >= 0 && elapsed_ >= static_cast<double>(full) - 1e-5;
    int reached = done ? loops_ : static_cast<int>(std::floor((elapsed_ + 1e-5) / duration_));
    // Each loop passed in this step is shown at its end, in order. With 0.5 s loops, going from
    // 0.4 to 1.2 s ends loops 0 and 1, then shows loop 2 at 0.2 s. If a callback pauses the tween,
    // the rest is caught up on the next Advance after Play, as elapsed_ already holds the time.
    while (completedLoops_ < reached) {
      Render(duration_, backwards(completedLoops_), completedLoops_);
      completedLoops_++;
      if (!Fire(onStepComplete_) || paused_) return;
    }
    if (!done) {
      double local = elapsed_ - static_cast<double>(completedLoops_) * duration_;
      Render(std::clamp(static_cast<float>(local), 0.0f, duration_), backwards(completedLoops_),
             completedLoops_);
    }
  }
  if (!Fire(onUpdate_)) return;
  if (done) {
    // Set before the callback, so a Restart made inside onComplete clears it again and the engine
    // keeps the tween.
    completed_ = true;
    Fire(onComplete_);
  }
}

void Tween::Complete() {
  if (killed_ || completed_) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  if (loops_ >= 0) {
    // Run out the remaining time so that sequences pass every step on the way.
    float pending = started_ ? 0 : (delayLeft_ < 0 ? delay_ : delayLeft_);
    // A tween not yet started with delay 0.5 and two loops of 1 s has 2.5 s left. The margin added
    // below carries it past rounding.
    double left = pending + FullDuration() - elapsed_;
    paused_ = false;
    Advance(std::max(left, 0.0) + 1e-4);
    if (completed_ || killed_) return;
  }
  // Reached by endless tweens, which have no last loop, and by tweens that a step callback paused
  // on the way. They jump to the end of the current loop played forwards.
  if (!captured_) {
    Capture();
    captured_ = true;
  }
  started_ = true;
  Render(duration_, false, completedLoops_);
  completed_ = true;
  Fire(onComplete_);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  // Must come before killed_ is set, because Fire runs nothing on a killed tween.
  if (complete) Complete();
  killed_ = true;
}

void Tween::ResetTime() {
  // Before Capture there is no start value to show, and rendering would write a default one.
  if (captured_) Render(0, false, 0);
  elapsed_ = 0;
  completedLoops_ = 0;
  started_ = false;
  delayLeft_ = -1;
  completed_ = false;
}

void Tween::Restart() {
  if (killed_) return;
  ResetTime();
  paused_ = false;
}

void Tween::Rewind() {
  if (killed_) return;
  ResetTime();
  paused_ = true;
}

// ---------------------------------------------------------------- Sequence

void Sequence::Adopt(const TweenPtr& t) {
  // The engine skips nested tweens and drops them from its list on its next Update; the sequence's
  // own pointer keeps them alive.
  t->nested_ = true;
  if (t->loops_ < 0) {
    Log::Warning("[Tween] an endless tween inside a sequence plays one loop");
    t->loops_ = 1;
  }
}

Sequence& Sequence::Insert(float at, TweenPtr t) {
  if (!t) return *this;
  Adopt(t);
  at = std::max(0.0f, at);
  lastStart_ = at;
  // A step at 1 with delay 0.5 and 2 s of loops stretches the sequence to 3.5. Delay and loops are
  // read now, so set them before adding the tween.
  duration_ = std::max(duration_, at + t->delay_ + t->FullDuration());
  steps_.push_back({at, std::move(t), nullptr});
  return *this;
}

Sequence& Sequence::Append(TweenPtr t) { return Insert(duration_, std::move(t)); }

// Only tweens move lastStart_: after an interval or a callback, Join still starts beside the last
// tween.
Sequence& Sequence::Join(TweenPtr t) {
  float at = lastStart_;
  Insert(at, std::move(t));
  lastStart_ = at;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds > 0) duration_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(duration_, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  Step s;
  s.at = std::max(0.0f, at);
  s.call = std::move(fn);
  duration_ = std::max(duration_, s.at);
  steps_.push_back(std::move(s));
  return *this;
}

void Sequence::ResetTime() {
  // Goes backwards so that the earliest step writes last: if A moves 0 to 5 and B then 5 to 10, B
  // restores 5 and A restores 0.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->tween && it->tween->captured_) it->tween->ResetTime();
    it->called = false;
  }
  position_ = 0;
  shownLoop_ = 0;
  elapsed_ = 0;
  completedLoops_ = 0;
  started_ = false;
  delayLeft_ = -1;
  completed_ = false;
}

void Sequence::Render(float t, bool backwards, int loop) {
  if (loop != shownLoop_) {
    // A new loop: the steps start over from their start values.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
      if (it->tween && it->tween->captured_) it->tween->ResetTime();
      it->called = false;
    }
    position_ = 0;
    shownLoop_ = loop;
  }
  if (backwards) {
    // The return leg of a yoyo: show each step at the mirrored time, no callbacks.
    float mirrored = duration_ - t;
    // Advance only moves forwards, so each step is reset and run up to its mirrored time: in a 3 s
    // sequence at t = 1, a step placed at 0.5 runs to 1.5.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
      Tween* tw = it->tween.get();
      if (!tw || tw->killed_ || !tw->TargetAlive()) continue;
      float span = tw->delay_ + tw->FullDuration();
      float local = std::clamp(mirrored - it->at, 0.0f, span);
      // Taken out during the replay, which would otherwise fire them every frame, and put back
      // after it.
      auto saved = std::move(tw->onStart_), su = std::move(tw->onUpdate_),
           ss = std::move(tw->onStepComplete_), sc = std::move(tw->onComplete_);
      tw->ResetTime();
      tw->Advance(local);
      tw->onStart_ = std::move(saved);
      tw->onUpdate_ = std::move(su);
      tw->onStepComplete_ = std::move(ss);
      tw->onComplete_ = std::move(sc);
    }
    position_ = t;
    return;
  }
  float prev = position_;
  for (size_t i = 0; i < steps_.size() && !killed_; i++) {
    Step& s = steps_[i];
    if (s.call) {
      if (!s.called && s.at <= t + 1e-6f) {
        s.called = true;
        if (!Fire(s.call)) return;
      }
      continue;
    }
    Tween* tw = s.tween.get();
    if (!tw || tw->killed_ || tw->completed_) continue;
    if (t + 1e-6f < s.at) continue;
    float span = tw->delay_ + tw->FullDuration();
    // The part of this frame that falls inside the step: for a step at 1, moving from 0.5 to 1.5
    // gives 0 to 0.5.
    float from = std::clamp(prev - s.at, 0.0f, span), to = std::clamp(t - s.at, 0.0f, span);
    // The last two conditions let a step begin at zero time and let a step without length finish;
    // the extra 1e-4 makes sure rounding can't leave it just short of its end.
    if (to > from || !tw->started_ || to >= span) {
      auto keep = s.tween;
      tw->Advance(to >= span ? to - from + 1e-4f : to - from);
    }
  }
  position_ = t;
}

// ---------------------------------------------------------------- engine

namespace {
std::unique_ptr<TweenEngine>& Instance() {
  static std::unique_ptr<TweenEngine> e;
  return e;
}
}  // namespace

TweenEngine& TweenEngine::Ins() {
  auto& e = Instance();
  if (!e) e = std::make_unique<TweenEngine>();
  // Only the loop's callback holds the probe, so it expires once the loop has dropped that
  // callback, and the engine attaches again.
  if (e->loopProbe_.expired()) e->AttachToLoop();
  return *e;
}

TweenEngine& TweenEngine::Reset() {
  Instance() = std::make_unique<TweenEngine>();
  return Ins();
}

TweenEngine::TweenEngine() { RegisterTweenComponents(); }
TweenEngine::~TweenEngine() = default;

void TweenEngine::AttachToLoop() {
  auto probe = std::make_shared<char>(0);
  loopProbe_ = probe;
  FrameLoop::Ins().AddCallback(
      FramePhase::Tweens,
      [this, probe] {
        auto& loop = FrameLoop::Ins();
        Update(loop.DeltaTime(), loop.UnscaledDeltaTime());
      },
      life_.Token());
}

void TweenEngine::Add(TweenPtr t) {
  // A tween made by a callback during Update waits in added_, so it first runs on the next frame.
  if (!t) return;
  (updating_ ? added_ : tweens_).push_back(std::move(t));
}

void TweenEngine::Update(double dt, double unscaledDt) {
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); i++) {
    Tween* t = tweens_[i].get();
    if (t->killed_ || t->nested_) continue;
    t->Advance(t->unscaled_ ? unscaledDt : dt);
  }
  updating_ = false;
  // Tweens that end by themselves are marked killed too, so handles still held elsewhere report
  // them inactive.
  std::erase_if(tweens_, [](const TweenPtr& t) {
    if (t->killed_ || t->nested_) return true;
    if (t->completed_ && t->autoKill_) {
      t->killed_ = true;
      return true;
    }
    return false;
  });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

int TweenEngine::KillAll(bool complete) {
  int n = 0;
  // Works on a copy, because completing a tween runs callbacks that may add others.
  auto all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  for (auto& t : all)
    if (!t->killed_ && !t->nested_) {
      t->Kill(complete);
      n++;
    }
  return n;
}

int TweenEngine::Kill(const OwnerToken& target, bool complete) {
  int n = 0;
  auto all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  for (auto& t : all) {
    if (t->killed_ || t->nested_ || !t->hasTarget_) continue;
    // Neither owner ordering before the other means the same owner, which also holds for expired
    // tokens. Tweens nested in a sequence are passed over above.
    if (t->target_.owner_before(target) || target.owner_before(t->target_)) continue;
    t->Kill(complete);
    n++;
  }
  return n;
}

size_t TweenEngine::Count() const {
  size_t n = 0;
  for (auto* v : {&tweens_, &added_})
    for (auto& t : *v)
      if (!t->killed_ && !t->nested_ && !(t->completed_ && t->autoKill_)) n++;
  return n;
}

// Fill the sequence before the next Update: an empty one without delay completes there and is
// freed.
SequencePtr MakeSequence() {
  auto s = std::make_shared<Sequence>();
  TweenEngine::Ins().Add(s);
  return s;
}

}  // namespace xq::runtime
