#pragma once

#include <cstdint>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// Shakes its object's rotation without end: each round lasts `duration`,
// turns to 10 random angles per second within `strength` (each within 90
// degrees of the last direction) fading out towards the round's end, and
// the rounds repeat. Yoyo rounds run backwards every other time; the shake
// returns to the starting rotation between rounds either way.
class ShakeRedPoint final : public runtime::ComponentOf<ShakeRedPoint> {
 public:
  static constexpr const char* kTypeName = "ShakeRedPoint";
  enum class Loop { Restart, Yoyo, Incremental };
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90;

  float duration = 1;
  runtime::Vector3 strength{0, 0, 20};
  Loop LoopType = Loop::Restart;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float Offset(float t) const;
  runtime::Vector3 base_;
  double elapsed_ = 0;
  uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace xq::framework
