/*
 * Holds a scroll position in 0..1 and places a handle whose length is the visible share. Pointer
 * presses and drags go through FromPointer to Set, which cleans up the value, moves the handle and
 * notifies. FromPointer is the inverse of the placement in UpdateVisuals, so the two must change
 * together.
 */
#include "runtime/scene/widgets/Scrollbar.h"

#include <cmath>

namespace xq::runtime {

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) v = 0;
  v = Clamp01(v);
  // With 5 steps the positions are 0, 0.25, 0.5, 0.75 and 1, so 0.3 becomes 0.25. Zero or one step
  // leaves the value continuous, which also avoids dividing by zero.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }
void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? Clamp01(s) : 0;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  if (RectTransform* h = handleRect_.get()) {
    // The handle travels only the part it does not cover: value 0.5 and size 0.2 span 0.4 to 0.6.
    float from = value_ * (1 - size_);
    SetAnchorsAlong(*h, direction, from, from + size_);
  }
}

void Scrollbar::FromPointer(const PointerEventData& e) {
  RectTransform* area = handleRect_ && handleRect_->parent() ? handleRect_->parent() : &transform();
  float n = AlongRect(*area, e.position, direction);
  // The handle's centre follows the pointer.
  float span = 1 - size_;
  // With size 0.2, a pointer at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5, and one at 0.95 gives more than
  // 1, which Set clamps. A handle that fills the track has no travel, so the value is 0.
  SetValue(span <= 0 ? 0 : (n - size_ / 2) / span);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Enum("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  v.Float("value", value_);
  v.Float("size", size_);
  v.Int("numberOfSteps", numberOfSteps);
  v.Reference("handleRect", SlotFor(handleRect_));
  value_ = Clamp01(value_);
  size_ = Clamp01(size_);
}

}  // namespace xq::runtime
