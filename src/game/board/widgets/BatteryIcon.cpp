/*
 * Fills an image in proportion to the battery charge, taken from the Level hook if one is set and
 * otherwise from SDL. The repeating timer lives only between OnEnable and OnDisable.
 */
#include "game/board/widgets/BatteryIcon.h"

#include <SDL2/SDL.h>

#include "runtime/scene/CloneMap.h"

namespace xq::game {

float BatteryIcon::LevelFrom(SDL_PowerState state, int percent) {
  if (state == SDL_POWERSTATE_NO_BATTERY || state == SDL_POWERSTATE_UNKNOWN || percent < 0)
    return 1;
  // 42 percent gives 0.42; a reading above 100 is held at 1.
  return static_cast<float>(percent > 100 ? 100 : percent) / 100.0f;
}

float BatteryIcon::PlatformLevel() {
  int percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  return LevelFrom(state, percent);
}

void BatteryIcon::Refresh() {
  if (slider) slider->SetFillAmount(Level ? Level() : PlatformLevel());
}

void BatteryIcon::OnEnable() {
  Refresh();
  if (!repeat_)
    repeat_ = runtime::FrameLoop::Ins().Every(
        kRefreshSeconds, [this] { Refresh(); }, Token(), true);
}

void BatteryIcon::OnDisable() {
  if (repeat_) runtime::FrameLoop::Ins().Cancel(repeat_);
  // Clearing the id lets the next OnEnable start a new timer.
  repeat_ = 0;
}

void BatteryIcon::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("slider", runtime::SlotFor(slider));
}

}  // namespace xq::game
