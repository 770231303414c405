#pragma once

#include "runtime/scene/widgets/Selectable.h"

namespace xq::runtime {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Shared by the slider and the scroll bar: where a pointer lies along a
// rectangle (0..1 in the direction), and anchors that span from..to of it.
float AlongRect(const RectTransform& t, Vector2 worldPoint, SliderDirection d);
void SetAnchorsAlong(RectTransform& t, SliderDirection d, float from, float to);

// A value between minValue and maxValue, set by dragging along the control.
// The fill rectangle's anchors follow the value, and so does the handle.
class Slider final : public ComponentOf<Slider, Selectable>,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
 public:
  static constexpr const char* kTypeName = "Slider";
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }
  RectTransform* fillRect() const { return fillRect_.get(); }
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetFillRect(RectTransform* r) {
    fillRect_ = Ref<RectTransform>(r);
    UpdateVisuals();
  }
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
  float value_ = 0;
  Ref<RectTransform> fillRect_, handleRect_;
};

}  // namespace xq::runtime
