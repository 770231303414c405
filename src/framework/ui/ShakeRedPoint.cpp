/*
 * Starts a rotation tween in Awake and kills it in OnDestroy, so that the endless tween does not
 * outlive the transform it turns.
 */
#include "framework/ui/ShakeRedPoint.h"

#include "runtime/tween/Tweens.h"

namespace xq::framework {

void ShakeRedPoint::Awake() {
  shake_ = runtime::ShakeRotation(transform(), duration, strength, kVibrato, kRandomness, true);
  // A count of -1 repeats the rounds for ever.
  shake_->SetLoops(-1, LoopType);
}

void ShakeRedPoint::OnDestroy() {
  if (shake_) shake_->Kill();
}

void ShakeRedPoint::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Float("duration", duration);
  v.Vec3("strength", strength);
  v.Enum("LoopType", LoopType, {"Restart", "Yoyo", "Incremental"});
}

}  // namespace xq::framework
