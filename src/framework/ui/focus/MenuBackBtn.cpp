#include "framework/ui/focus/MenuBackBtn.h"

#include <memory>

#include "framework/ui/UIMod.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"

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

void MenuBackBtn::Back() {
  if (UIMod<>* stack = AppStacks::Menu()) stack->Back(destroy);
}

void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || FocusManager::TVMode) return;
  if (!runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) return;
  auto& loop = runtime::FrameLoop::Ins();
  HandledFrame& handled = EscapeHandled();
  if (handled.frame == loop.FrameCount() && SameClock(handled.clock, loop.clockPtr())) return;
  handled = {loop.clockPtr(), loop.FrameCount()};
  Back();
}

void MenuBackBtn::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("destroy", destroy);
  v.Bool("dontRespondToEscapeKey", dontRespondToEscapeKey);
}

}  // namespace xq::framework
