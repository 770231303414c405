#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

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

  // A way out other than the dialog's buttons (its group removed by a back
  // or a BackTo): when this showing has not answered yet, it answers with
  // `action` once the dialog is gone (on the next frame).
  static void Dismiss(const std::shared_ptr<bool>& open, DialogAction action);
  // Switches the back-key item on the button's object on or off.
  static void SetCancelItem(const runtime::Ref<runtime::Button>& button, bool on);
  // Whether the button can be seen (it and every parent active).
  static bool Visible(const runtime::Ref<runtime::Button>& button);
  // Places the slots of the shown buttons in one row centred on x = 0 of
  // their parent, `spacing` apart, in the order given.
  static void CentreRow(const std::vector<runtime::RectTransform*>& slots, float spacing);
};

// Vertical placement of a dialog panel's parts: each shown part takes its
// height plus a gap, the panel grows to hold them, and each part is centred
// on the panel's vertical axis at its place from the top.
struct DialogColumn {
  float padding = 36, gap = 20;
  struct Part {
    runtime::RectTransform* rect;
    float height;
  };
  // Sizes `panel` (keeping its width) and places the parts top to bottom.
  void Arrange(runtime::RectTransform& panel, const std::vector<Part>& parts) const;
};

}  // namespace xq::framework
