/*
 * Routes the stall's screen lookups, back navigation, tips and alerts through replaceable
 * callbacks; an empty callback gives null for a lookup and the framework's own stack, tip or
 * dialog for an action.
 */
#include "stall/StallHooks.h"

#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::stall {

IStallGameBoard* StallHooks::OpenBoard() { return GameBoard ? GameBoard() : nullptr; }
framework::UIGroup* StallHooks::Hall() { return HallGroup ? HallGroup() : nullptr; }
framework::UIGroup* StallHooks::StallMain() { return StallMainGroup ? StallMainGroup() : nullptr; }
framework::UIGroup* StallHooks::Main() { return MainGroup ? MainGroup() : nullptr; }

// A null group is ignored before either route is tried, so the result of a lookup such as Hall()
// can be passed on unchecked.
void StallHooks::GoBackTo(framework::UIGroup* group) {
  if (!group) return;
  if (BackTo) {
    BackTo(group);
  } else if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->BackTo(group, true);
  }
}

void StallHooks::ShowTip(const std::string& text) {
  if (Tip) {
    Tip(text);
  } else {
    framework::CommonTip::Show(text);
  }
}

void StallHooks::ShowAlert(const std::string& text) {
  if (Alert) {
    Alert(text);
  } else {
    framework::CommonDialog::Alert(text);
  }
}

void StallHooks::Reset() {
  GameBoard = nullptr;
  HallGroup = nullptr;
  StallMainGroup = nullptr;
  MainGroup = nullptr;
  BackTo = nullptr;
  Tip = nullptr;
  Alert = nullptr;
}

}  // namespace xq::stall
