/*
 * Maps between a value in a range, a 0..1 position and anchors on a rectangle. A pointer position
 * goes through AlongRect and SetNormalizedValue to Set, which limits and rounds the value, updates
 * the fill and handle, and notifies on a change. The two free functions are also used by the
 * scroll bar.
 */
#include "runtime/scene/widgets/Slider.h"

#include <algorithm>
#include <cmath>

namespace xq::runtime {

// Position of a pointer along a control's rectangle, 0..1 in the direction.
float AlongRect(const RectTransform& t, Vector2 worldPoint, SliderDirection d) {
  Vector2 local = t.InverseTransformPoint(worldPoint);
  Rect r = t.rect();
  bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
  float n = vertical ? InverseLerp(r.yMin(), r.yMax(), local.y)
                     : InverseLerp(r.xMin(), r.xMax(), local.x);
  bool reverse = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
  // Local coordinates grow rightwards and upwards, so the two opposite directions are mirrored: a
  // point a quarter of the way from the left is 0.75 in RightToLeft.
  return reverse ? 1 - n : n;
}

void SetAnchorsAlong(RectTransform& t, SliderDirection d, float from, float to) {
  bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
  bool reverse = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
  if (reverse) {
    // Both ends are computed before either is overwritten. Mirroring swaps them to keep from below
    // to: 0..0.25 becomes 0.75..1.
    float a = 1 - to, b = 1 - from;
    from = a;
    to = b;
  }
  // Across the direction the anchors span the whole parent, 0 to 1.
  Vector2 mn = vertical ? Vector2{0, from} : Vector2{from, 0};
  Vector2 mx = vertical ? Vector2{1, to} : Vector2{to, 1};
  t.SetAnchorMin(mn);
  t.SetAnchorMax(mx);
}

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, value_); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs ordered bounds, and minValue may be the larger one; the normalized value then
  // runs the other way. A value that is not finite falls back to the lower bound.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The value can stay the same while the range, direction or rectangles changed, so the anchors
    // are refreshed anyway.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* f = fillRect_.get()) SetAnchorsAlong(*f, direction, 0, n);
  // Equal anchors pin the handle to a single point along the track, unlike the scroll bar's
  // handle, which spans a length.
  if (RectTransform* h = handleRect_.get()) SetAnchorsAlong(*h, direction, n, n);
}

void Slider::FromPointer(const PointerEventData& e) {
  // Anchors are relative to the parent, so the pointer is measured in the parent of the handle, or
  // else of the fill, to land where the visuals are drawn. The slider's own rectangle is the last
  // choice.
  RectTransform* area = handleRect_ && handleRect_->parent() ? handleRect_->parent()
                        : fillRect_ && fillRect_->parent()   ? fillRect_->parent()
                                                             : &transform();
  SetNormalizedValue(AlongRect(*area, e.position, direction));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Fields writes the value without limiting it, so it is brought into range here, silently.
  Set(value_, false);
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Float("minValue", minValue);
  v.Float("maxValue", maxValue);
  v.Bool("wholeNumbers", wholeNumbers);
  v.Float("value", value_);
  v.Enum("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  v.Reference("fillRect", SlotFor(fillRect_));
  v.Reference("handleRect", SlotFor(handleRect_));
}

}  // namespace xq::runtime
