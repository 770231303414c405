/*
 * Builds a list of steps and plays it from a frame callback. Fade, Wait and Call append to a
 * shared State, Play registers the callback, and Advance spends each frame's time on the steps
 * until they run out or Kill stops them.
 */
#include "framework/ui/UiSequence.h"

namespace xq::framework {

using runtime::FrameLoop;
using runtime::FramePhase;

namespace {
constexpr double kEpsilon = 1e-6;
}

UiSequence& UiSequence::Fade(Getter get, Setter set, float to, double duration) {
  state_->steps.push_back({Step::FadeTo, std::move(get), std::move(set), to, duration, nullptr});
  return *this;
}

UiSequence& UiSequence::Wait(double seconds) {
  state_->steps.push_back({Step::WaitFor, nullptr, nullptr, 0, seconds, nullptr});
  return *this;
}

UiSequence& UiSequence::Call(std::function<void()> fn) {
  state_->steps.push_back({Step::CallFn, nullptr, nullptr, 0, 0, std::move(fn)});
  return *this;
}

void UiSequence::Play(runtime::OwnerToken owner) {
  auto s = state_;
  if (s->playing) return;
  s->playing = true;
  // The callback holds the state weakly, so it does not keep a destroyed sequence alive; the lock
  // taken for each tick keeps the state valid until Advance returns.
  std::weak_ptr<State> weak = s;
  // Time counts from the call: a sequence started inside a frame first
  // advances in the next one.
  auto& loop = FrameLoop::Ins();
  int64_t startFrame = loop.InFrame() ? loop.FrameCount() : -1;
  s->callback = loop.AddCallback(
      FramePhase::Tweens,
      [weak, startFrame] {
        auto& l = FrameLoop::Ins();
        if (l.FrameCount() == startFrame) return;
        if (auto st = weak.lock()) Advance(st, l.DeltaTime());
      },
      owner);
}

void UiSequence::Kill() {
  if (!state_) return;
  if (state_->playing && state_->callback) FrameLoop::Ins().RemoveCallback(state_->callback);
  state_->playing = false;
  state_->steps.clear();
}

void UiSequence::Advance(const std::shared_ptr<State>& s, double dt) {
  double left = dt;
  while (s->playing && s->index < s->steps.size()) {
    Step& step = s->steps[s->index];
    if (!s->entered) {
      s->entered = true;
      s->elapsed = 0;
      if (step.kind == Step::FadeTo && step.get) s->from = step.get();
    }
    if (step.kind == Step::CallFn) {
      // The function is copied and the index moved on before the call, because Kill clears the
      // steps and would destroy the function while it runs.
      auto fn = step.fn;
      s->index++;
      s->entered = false;
      if (fn) fn();  // may kill this sequence
      continue;
    }
    // With Wait(0.1), a fade of 0.2 and a frame of 0.15, the wait takes 0.1 and the fade gets the
    // remaining 0.05, a quarter of its way.
    double need = step.duration - s->elapsed;
    double take = need < left ? need : left;
    s->elapsed += take;
    left -= take;
    bool done = s->elapsed >= step.duration - kEpsilon;
    if (step.kind == Step::FadeTo && step.set) {
      double t = done || step.duration <= 0 ? 1.0 : s->elapsed / step.duration;
      step.set(static_cast<float>(s->from + (step.to - s->from) * t));
    }
    if (!done) return;
    s->index++;
    s->entered = false;
  }
  if (s->playing && s->index >= s->steps.size()) {
    s->playing = false;
    FrameLoop::Ins().RemoveCallback(s->callback);
  }
}

}  // namespace xq::framework
