#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/widgets/Button.h"

namespace xq::framework {

using DialogAction = std::function<void()>;

// Button wiring shared by the dialogs: a press closes the top group of the
// app's screen stack, then runs the action of the showing it was made for.
// A showing's buttons act once; a later showing replaces every listener.
struct DialogButtons {
  static void Bind(runtime::Button* button, DialogAction action, const std::shared_ptr<bool>& open);
  static void CloseTop();
  // Shows the dialog's layouts as a new group on the app's menu stack
  // (logged and skipped when there is none).
  static void ShowOnMenu(const std::vector<std::string>& names, const UIArgs& args);
  // Shows a label with the text, or hides it when the text is empty.
  static void SetOrHide(const runtime::Ref<runtime::Text>& label, const std::string& text);
  // Shows or hides the button's parent (its slot in the button row).
  static void ShowParent(const runtime::Ref<runtime::Button>& button, bool on);
};

}  // namespace xq::framework
