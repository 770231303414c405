#pragma once

#include <string>

#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"

namespace xq::runtime {

// A tween declared in a layout file on the object it animates: from `from`
// to `to` over `duration` after `delay`, with an ease by name and loops. It
// plays each time the object is enabled (unless playOnEnable is off);
// ResetToBeginning puts the start value back and stops it, PlayForward plays
// it from the start value; onFinished is raised when it ends.
class TweenScript final : public ComponentOf<TweenScript> {
 public:
  static constexpr const char* kTypeName = "TweenScript";
  enum class Kind { AnchorPos, LocalMove, Scale, LocalRotate, Fade, Size, Fill, Color };

  Kind kind = Kind::Scale;
  Vector3 from, to = Vector3::one();
  Color fromColor = Color::White(), toColor = Color::White();
  float duration = 0.3f;
  float delay = 0;
  std::string ease = "OutQuad";
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool playOnEnable = true;

  Event<> onFinished;

  void ResetToBeginning();
  void PlayForward();
  bool IsPlaying() const { return running_ && running_->IsPlaying(); }

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetValue(float share);  // share 0 shows `from`, 1 shows `to`
  TweenPtr running_;
};

// Makes the tween components known to layout files (the app calls it once at
// start-up; TweenEngine::Ins does too).
void RegisterTweenComponents();

}  // namespace xq::runtime
