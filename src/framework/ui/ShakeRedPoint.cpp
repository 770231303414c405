#include "framework/ui/ShakeRedPoint.h"

#include <cmath>

#include "runtime/core/FrameLoop.h"

namespace xq::framework {

namespace {
// A small deterministic hash to 0..1 for the shake's random angles.
float Rand01(uint32_t seed, int i) {
  uint32_t x = seed ^ (static_cast<uint32_t>(i) * 0x85EBCA6Bu);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return (x & 0xFFFFFF) / float(0xFFFFFF);
}
}  // namespace

void ShakeRedPoint::Start() { base_ = transform().localEulerAngles(); }

// The shake's share of strength at time t of a round: random points of
// decreasing size, joined linearly, starting and ending at zero.
float ShakeRedPoint::Offset(float t) const {
  int points = std::max(1, static_cast<int>(kVibrato * duration));
  float pos = duration > 0 ? t / duration * points : points;
  int i = static_cast<int>(pos);
  auto at = [&](int k) -> float {
    if (k <= 0 || k >= points) return 0;
    float fade = 1 - static_cast<float>(k) / points;
    float dir = k % 2 ? 1.0f : -1.0f;
    float wobble = (Rand01(seed_, k) * 2 - 1) * (kRandomness / 180.0f);
    return dir * fade * (1 - std::fabs(wobble) * 0.5f);
  };
  float f = pos - i;
  return at(i) + (at(i + 1) - at(i)) * f;
}

void ShakeRedPoint::Update() {
  if (duration <= 0) return;
  elapsed_ += runtime::FrameLoop::Ins().DeltaTime();
  double round = std::floor(elapsed_ / duration);
  float t = static_cast<float>(elapsed_ - round * duration);
  if (LoopType == Loop::Yoyo && static_cast<int64_t>(round) % 2 == 1) t = duration - t;
  float k = Offset(t);
  transform().SetLocalEulerAngles(base_ + strength * k);
}

void ShakeRedPoint::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Float("duration", duration);
  v.Vec3("strength", strength);
  v.Enum("LoopType", LoopType, {"Restart", "Yoyo", "Incremental"});
}

}  // namespace xq::framework
