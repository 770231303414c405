/*
 * Tracks whether a control is pressed and usable, and tints its target graphic to match. Derived
 * controls call the pointer methods here before acting on a press themselves.
 */
#include "runtime/scene/widgets/Selectable.h"

#include "runtime/scene/Canvas.h"

namespace xq::runtime {

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise a control disabled during a press could come back still looking pressed.
  if (!on) pressed_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && GroupStateOf(gameObject()).interactable;
}

// Also runs from LateUpdate, so a change in a canvas group above shows without any notification.
// Disabled wins over pressed.
void Selectable::UpdateTint() {
  if (Graphic* g = targetGraphic_.get())
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Has no interactable check, since a control disabled by a group during the press must still be
// released.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("interactable", interactable_);
  v.Reference("targetGraphic", SlotFor(targetGraphic_));
  v.Colour("normalColor", normalColor);
  v.Colour("pressedColor", pressedColor);
  v.Colour("disabledColor", disabledColor);
}

}  // namespace xq::runtime
