/*
 * Declares a scroll bar built on Selectable that shares its direction type and rectangle helpers
 * with the slider. Value, size and handle setters each refresh the handle's anchors, while
 * direction and numberOfSteps are plain fields that take effect at the next update.
 */
#pragma once

#include "runtime/scene/widgets/Slider.h"

namespace xq::runtime {

// A scroll position in 0..1 with a handle of `size` (the visible share).
class Scrollbar final : public ComponentOf<Scrollbar, Selectable>,
                        public IDragHandler,
                        public IInitializePotentialDragHandler {
 public:
  static constexpr const char* kTypeName = "Scrollbar";
  SliderDirection direction = SliderDirection::BottomToTop;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  // Number of evenly spaced positions, both ends included; below 2 the value is continuous.
  int numberOfSteps = 0;
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r) {
    handleRect_ = Ref<RectTransform>(r);
    UpdateVisuals();
  }
  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void FromPointer(const PointerEventData& e);
  void UpdateVisuals();
  // Both are kept in 0..1 by the setters and by Fields.
  float value_ = 0, size_ = 0.2f;
  Vector2 grab_;
  Ref<RectTransform> handleRect_;
};

}  // namespace xq::runtime
