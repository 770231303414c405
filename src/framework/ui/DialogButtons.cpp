/*
 * Holds the steps dialogs share: overlaying their layouts on the menu stack, filling or hiding
 * labels, and wiring buttons that answer once per showing.
 */
#include "framework/ui/DialogButtons.h"

#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

// The list must have at least one entry, as the error message reads its last one.
void DialogButtons::ShowOnMenu(const std::vector<std::string>& names, const UIArgs& args) {
  UIMod<>* menu = AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show " + names.back() + " on");
    return;
  }
  menu->Overlay(names, args);
}

void DialogButtons::SetOrHide(const runtime::Ref<runtime::Text>& label, const std::string& text) {
  if (!label) return;
  label->gameObject().SetActive(!text.empty());
  if (!text.empty()) label->SetText(text);
}

void DialogButtons::ShowParent(const runtime::Ref<runtime::Button>& button, bool on) {
  if (!button) return;
  if (auto* parent = button->transform().parent()) parent->gameObject().SetActive(on);
}

void DialogButtons::CloseTop() {
  if (UIMod<>* menu = AppStacks::Menu()) menu->Back(true);
}

void DialogButtons::Bind(runtime::Button* button, DialogAction action,
                         const std::shared_ptr<bool>& open) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  std::weak_ptr<bool> weak = open;
  // Buttons sharing one flag exclude each other. It is cleared before the close, and the action
  // runs last so that a dialog it opens is not the group being closed.
  button->onClick.AddListener([weak, action] {
    auto o = weak.lock();
    if (!o || !*o) return;  // this showing already answered
    *o = false;
    CloseTop();
    if (action) action();
  });
}

}  // namespace xq::framework
