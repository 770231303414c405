#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"

namespace xq::framework {

// Shakes its object's rotation without end, from its creation on: rounds of
// `duration` with 10 shakes a second of up to `strength` degrees, fading out
// within each round, repeated in LoopType.
class ShakeRedPoint final : public runtime::ComponentOf<ShakeRedPoint> {
 public:
  static constexpr const char* kTypeName = "ShakeRedPoint";
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90;

  float duration = 1;
  runtime::Vector3 strength{0, 0, 20};
  runtime::LoopType LoopType = runtime::LoopType::Restart;

  ShakeRedPoint() = default;
  ShakeRedPoint(const ShakeRedPoint& o) : ComponentOf(o) {}

  void Fields(runtime::FieldVisitor& v) override;
  bool IsShaking() const { return shake_ && shake_->IsActive(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  runtime::TweenPtr shake_;
};

}  // namespace xq::framework
