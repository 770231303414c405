/*
 * Gives the stall code one shared set of callbacks to the surrounding screens; each static call
 * reads it through Ins() and uses a null result or the framework's stack, tip or dialog where an
 * entry is empty.
 */
#include "stall/StallLinks.h"

#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::stall {

IStallGameBoard* StallLinks::OpenBoard() { return Ins().GameBoard ? Ins().GameBoard() : nullptr; }
framework::UIGroup* StallLinks::Hall() { return Ins().HallGroup ? Ins().HallGroup() : nullptr; }
framework::UIGroup* StallLinks::StallMain() {
  return Ins().StallMainGroup ? Ins().StallMainGroup() : nullptr;
}
framework::UIGroup* StallLinks::Main() { return Ins().MainGroup ? Ins().MainGroup() : nullptr; }

void StallLinks::GoBackTo(framework::UIGroup* group) {
  if (!group) return;
  if (Ins().BackTo) {
    Ins().BackTo(group);
  } else if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->BackTo(group, true);
  }
}

void StallLinks::ShowTip(const std::string& text) {
  if (Ins().Tip) {
    Ins().Tip(text);
  } else {
    framework::CommonTip::Show(text);
  }
}

void StallLinks::ShowAlert(const std::string& text) {
  if (Ins().Alert) {
    Ins().Alert(text);
  } else {
    framework::CommonDialog::Alert(text);
  }
}

StallLinks& StallLinks::Ins() {
  // Built on the first call, so entries can be registered from another file's static initialisers
  // whatever their order.
  static StallLinks links;
  return links;
}

// Assigns into the same object, so references obtained from Ins() stay valid.
void StallLinks::Reset() { Ins() = StallLinks{}; }

}  // namespace xq::stall
