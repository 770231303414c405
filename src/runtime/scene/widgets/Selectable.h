#pragma once

#include "runtime/scene/Event.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"

namespace xq::runtime {

// The base of the controls a pointer can use. interactable false (or a
// canvas group above with interactable false) makes the control ignore the
// pointer and shows its target graphic in the disabled tint.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable and allowed by every canvas group above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
  bool pressed() const { return pressed_; }

  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { UpdateTint(); }
  void LateUpdate() override { UpdateTint(); }
  void UpdateTint();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
};

}  // namespace xq::runtime
