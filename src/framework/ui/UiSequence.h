#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"

namespace xq::framework {

// A killable chain of fades, waits and calls that runs on scaled frame time
// in the loop's tween phase. A step that ends inside a frame hands the rest
// of that frame's time to the next step, so a chain of known durations ends
// at the frame its durations add up to. A fade starts from the value it
// reads when the step begins.
class UiSequence {
 public:
  using Getter = std::function<float()>;
  using Setter = std::function<void(float)>;

  UiSequence() = default;
  ~UiSequence() { Kill(); }
  UiSequence(const UiSequence&) = delete;
  UiSequence& operator=(const UiSequence&) = delete;

  UiSequence& Fade(Getter get, Setter set, float to, double duration);
  UiSequence& Wait(double seconds);
  UiSequence& Call(std::function<void()> fn);
  // Starts the chain; work stops when `owner` dies.
  void Play(runtime::OwnerToken owner = {});
  // Stops the chain where it is; none of its remaining steps run.
  void Kill();
  bool IsPlaying() const { return state_ && state_->playing; }

 private:
  struct Step {
    enum Kind { FadeTo, WaitFor, CallFn } kind;
    Getter get;
    Setter set;
    float to = 0;
    double duration = 0;
    std::function<void()> fn;
  };
  struct State {
    std::vector<Step> steps;
    size_t index = 0;
    double elapsed = 0;
    float from = 0;
    bool entered = false;
    bool playing = false;
    runtime::CallbackId callback = 0;
  };
  static void Advance(const std::shared_ptr<State>& s, double dt);

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace xq::framework
