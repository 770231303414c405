#pragma once

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {

// Moves its object by speed per second of scaled frame time.
class Move final : public runtime::ComponentOf<Move> {
 public:
  static constexpr const char* kTypeName = "Move";
  runtime::Vector3 speed{0, 0, 10};
  void Fields(runtime::FieldVisitor& v) override {
    ComponentOf::Fields(v);
    v.Vec3("speed", speed);
  }

 protected:
  void Update() override {
    float dt = static_cast<float>(runtime::FrameLoop::Ins().DeltaTime());
    transform().SetLocalPosition(transform().localPosition() + speed * dt);
  }
};

// Turns its object by eulerAngle degrees per second, of scaled or real time.
class Rotate final : public runtime::ComponentOf<Rotate> {
 public:
  static constexpr const char* kTypeName = "Rotate";
  runtime::Vector3 eulerAngle;
  bool timeScale = true;
  void Fields(runtime::FieldVisitor& v) override {
    ComponentOf::Fields(v);
    v.Vec3("eulerAngle", eulerAngle);
    v.Bool("timeScale", timeScale);
  }

 protected:
  void Update() override {
    auto& loop = runtime::FrameLoop::Ins();
    float dt = static_cast<float>(timeScale ? loop.DeltaTime() : loop.UnscaledDeltaTime());
    transform().SetLocalEulerAngles(transform().localEulerAngles() + eulerAngle * dt);
  }
};

}  // namespace xq::framework
