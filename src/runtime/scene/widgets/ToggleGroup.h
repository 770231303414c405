/*
 * Groups toggles so that switching one on can be carried over to the others; joining and leaving
 * go through the private Register and Unregister, which only this class and its friend Toggle can
 * call.
 */
#pragma once

#include <vector>

#include "runtime/scene/widgets/Toggle.h"

namespace xq::runtime {

class ToggleGroup final : public ComponentOf<ToggleGroup> {
 public:
  static constexpr const char* kTypeName = "ToggleGroup";
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  void Fields(FieldVisitor& v) override;
  // Keeps the group's toggles in step: `on` just switched on.
  void NotifyToggleOn(Toggle* on, bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace xq::runtime
