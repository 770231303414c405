/*
 * Wires the help page's one button: a click sends the menu stack back a step, or does nothing when
 * there is no stack.
 */
#include "lobby/settings/IntroDialog.h"

#include "framework/ui/UIMod.h"

namespace xq::lobby {

void IntroDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void IntroDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
