#pragma once

#include "runtime/scene/widgets/Selectable.h"

namespace xq::runtime {

class ToggleGroup;

// An on/off control; in a group, switching one on switches the others off.
class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Toggle";
  bool isOn() const { return isOn_; }
  // Sets the state and raises onValueChanged when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);
  // The check mark, shown exactly while on.
  Graphic* graphic() const { return graphic_.get(); }
  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace xq::runtime
