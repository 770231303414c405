#include "framework/ui/MenuBackBtn.h"

#include "framework/ui/FocusManager.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/FrameLoop.h"

namespace xq::framework {

namespace {
// The frame whose Escape release has closed a group already: with several
// back buttons on screen one press still closes one group.
int64_t& EscapeHandledFrame() {
  static int64_t frame = -1;
  return frame;
}
}  // namespace

void MenuBackBtn::Back() {
  if (UIMod<>* stack = AppStacks::Menu()) stack->Back(destroy);
}

void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || FocusManager::TVMode) return;
  if (!runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) return;
  int64_t frame = runtime::FrameLoop::Ins().FrameCount();
  if (EscapeHandledFrame() == frame) return;
  EscapeHandledFrame() = frame;
  Back();
}

void MenuBackBtn::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("destroy", destroy);
  v.Bool("dontRespondToEscapeKey", dontRespondToEscapeKey);
}

}  // namespace xq::framework
