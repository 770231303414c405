/*
 * Opens, wires, closes and lays out the dialogs. Each showing passes in a shared flag that is true
 * until it is answered; Bind and Dismiss both test and clear it, so whichever comes first wins.
 * The layout helpers work on sizes the rects already have, so visibility and text must be set
 * before them.
 */
#include "framework/ui/dialogs/DialogButtons.h"

#include "framework/ui/UIMod.h"
#include "framework/ui/focus/FocusCancelItem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::framework {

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
  // A hidden label keeps its old text.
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
  // The listener holds the flag weakly, so it goes dead once the dialog drops the flag or replaces
  // it with a new showing's.
  button->onClick.AddListener([weak, action] {
    auto o = weak.lock();
    if (!o || !*o) return;  // this showing already answered
    *o = false;
    // The flag is already false here, so a Dismiss made during the close does nothing. The action
    // follows the close; otherwise a dialog it opened would be the top group and be closed
    // instead.
    CloseTop();
    if (action) action();
  });
}

void DialogButtons::Dismiss(const std::shared_ptr<bool>& open, DialogAction action) {
  if (!open || !*open) return;
  *open = false;
  // Posted rather than called, because the group is still being removed at this point.
  if (action) runtime::FrameLoop::Ins().Post(std::move(action));
}

void DialogButtons::SetCancelItem(const runtime::Ref<runtime::Button>& button, bool on) {
  if (!button) return;
  if (auto* item = button->GetComponent<FocusCancelItem>()) item->SetEnabled(on);
}

bool DialogButtons::Visible(const runtime::Ref<runtime::Button>& button) {
  return button && button->gameObject().activeInHierarchy();
}

void DialogButtons::CentreRow(const std::vector<runtime::RectTransform*>& slots, float spacing) {
  float total = 0;
  for (auto* r : slots) total += r->sizeDelta().x;
  // The test also keeps size() - 1 from wrapping around on an empty list.
  if (slots.size() > 1) total += spacing * static_cast<float>(slots.size() - 1);
  // Widths 200 and 300 with spacing 40 total 540: x starts at -270, the first centre is at -170
  // and the second at 120.
  float x = -total / 2;
  for (auto* r : slots) {
    float w = r->sizeDelta().x;
    r->SetAnchorMin({0.5f, 0.5f});
    r->SetAnchorMax({0.5f, 0.5f});
    // The pivot term moves the position from the slot's centre to its pivot, so slots with an
    // off-centre pivot still line up. The height in the row is kept.
    r->SetAnchoredPosition({x + w / 2 + (r->pivot().x - 0.5f) * w, r->anchoredPosition().y});
    x += w + spacing;
  }
}

void DialogColumn::Arrange(runtime::RectTransform& panel, const std::vector<Part>& parts) const {
  // Heights 60 and 100 with the default padding and gap give 72 + 60 + 20 + 100 = 252. The top
  // starts at 90, so the centres land at 60 and -40. An empty list leaves just the padding, 72.
  float h = 2 * padding;
  for (size_t i = 0; i < parts.size(); i++) h += parts[i].height + (i ? gap : 0);
  panel.SetSizeDelta({panel.sizeDelta().x, h});
  float top = h / 2 - padding;
  for (const Part& p : parts) {
    p.rect->SetAnchorMin({0.5f, 0.5f});
    p.rect->SetAnchorMax({0.5f, 0.5f});
    p.rect->SetPivot({0.5f, 0.5f});
    p.rect->SetSizeDelta({p.rect->sizeDelta().x, p.height});
    p.rect->SetAnchoredPosition({0, top - p.height / 2});
    top -= p.height + gap;
  }
}

}  // namespace xq::framework
