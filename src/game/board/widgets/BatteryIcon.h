#pragma once

#include <SDL2/SDL_power.h>

#include <functional>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"

namespace xq::game {

// The device's battery gauge: while shown it reads the charge at once and
// then every 30 seconds. A device without a battery (or on mains power with
// no level reported) shows a full gauge.
class BatteryIcon : public runtime::ComponentOf<BatteryIcon> {
 public:
  static constexpr const char* kTypeName = "BatteryIcon";
  static constexpr double kRefreshSeconds = 30;

  // The charge from 0 to 1; by default the platform's power information.
  static inline std::function<float()> Level;
  static float PlatformLevel();
  // The gauge for a power state and charge in percent (-1 when unknown):
  // full without a battery or without a reading.
  static float LevelFrom(SDL_PowerState state, int percent);

  runtime::Ref<runtime::Image> slider;

  BatteryIcon() = default;
  BatteryIcon(const BatteryIcon& o) : ComponentOf(o) {}

  void Refresh();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  runtime::TimerId repeat_ = 0;
};

}  // namespace xq::game
