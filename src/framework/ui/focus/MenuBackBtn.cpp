#include "framework/ui/focus/MenuBackBtn.h"

#include <memory>

#include "framework/ui/UIMod.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::framework {

namespace {
// The frame whose Escape release has closed a group already: with several
// back buttons on screen one press still closes one group. The frame is
// named by its loop's clock as well, since a replaced loop counts anew.
struct HandledFrame {
  std::weak_ptr<const runtime::Clock> clock;
  int64_t frame = -1;
};
HandledFrame& EscapeHandled() {
  static HandledFrame handled;
  return handled;
}
bool SameClock(const std::weak_ptr<const runtime::Clock>& a,
               const std::shared_ptr<runtime::Clock>& b) {
  return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

bool MenuBackBtn::ClaimBackKey() {
  auto& loop = runtime::FrameLoop::Ins();
  HandledFrame& handled = EscapeHandled();
  if (handled.frame == loop.FrameCount() && SameClock(handled.clock, loop.clockPtr())) return false;
  handled = {loop.clockPtr(), loop.FrameCount()};
  return true;
}

bool MenuBackBtn::InTopGroup(const runtime::GameObject& object) {
  UIMod<>* stack = AppStacks::Menu();
  UIGroup* top = stack ? stack->TopGroup() : nullptr;
  if (!top) return false;
  for (const UIItem& item : top->items) {
    const runtime::GameObject* root = item.Instance.get();
    if (!root) continue;
    for (const runtime::RectTransform* t = &object.transform(); t; t = t->parent())
      if (&t->gameObject() == root) return true;
  }
  return false;
}

void MenuBackBtn::Awake() {
  if (auto* button = GetComponent<runtime::Button>()) {
    onButton_ = true;
    button->onClick.AddListener([this] { Back(); }, Token());
  }
}

void MenuBackBtn::Back() {
  if (UIMod<>* stack = AppStacks::Menu()) stack->Back(destroy);
}

void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || FocusManager::TVMode) return;
  if (!runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) return;
  // A bar under a dialog leaves the key to the dialog.
  if (!InTopGroup(gameObject()) || !ClaimBackKey()) return;
  Back();
}

void MenuBackBtn::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("destroy", destroy);
  v.Bool("dontRespondToEscapeKey", dontRespondToEscapeKey);
}

}  // namespace xq::framework
