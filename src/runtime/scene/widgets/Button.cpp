/*
 * Raises onClick for a click while the button is active, enabled and interactable.
 */
#include "runtime/scene/widgets/Button.h"

namespace xq::runtime {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace xq::runtime
