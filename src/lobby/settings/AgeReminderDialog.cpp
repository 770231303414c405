/*
 * Opens and closes a simple notice through the start menu, which is looked up at each use; without
 * that menu, neither opening nor closing does anything.
 */
#include "lobby/settings/AgeReminderDialog.h"

#include "core/start/ModMenu.h"

namespace xq::lobby {

void AgeReminderDialog::Awake() {
  ComponentOf::Awake();
  if (btnClose)
    btnClose->onClick.AddListener(
        [] {
          if (core::ModMenu* menu = core::ModMenu::Ins()) menu->Back(true);
        },
        Token());
}

void AgeReminderDialog::Show() {
  if (core::ModMenu* menu = core::ModMenu::Ins()) menu->Overlay(UINames);
}

void AgeReminderDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::lobby
