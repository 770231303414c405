/*
 * Shows a title and a text with a single button that only closes the box. Show hands both strings
 * to OnUIShowArgs, which fills the labels, arms the button with a new open_ flag and stacks the
 * visible parts in the panel.
 */
#include "framework/ui/dialogs/NoticeDialog.h"

#include <algorithm>

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

NoticeDialog::NoticeDialog() { SetShowArgsHandler(&NoticeDialog::OnUIShowArgs); }

// The label and button references and open_ are left empty in the copy, which registers the
// handler for itself.
NoticeDialog::NoticeDialog(const NoticeDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&NoticeDialog::OnUIShowArgs);
}

void NoticeDialog::Show(const std::string& title, const std::string& content) {
  DialogButtons::ShowOnMenu(UINames, MakeArgs(title, content));
}

void NoticeDialog::OnUIShowArgs(std::string title, std::string content) {
  DialogButtons::SetOrHide(TitleText, title);
  DialogButtons::SetOrHide(ContentText, content);
  open_ = std::make_shared<bool>(true);
  DialogButtons::SetCancelItem(BtnConfirm, true);
  // With a null action a press clears the flag and closes the top group, nothing more.
  DialogButtons::Bind(BtnConfirm.get(), nullptr, open_);
  auto* panel = TitleText ? TitleText->transform().parent() : nullptr;
  // The button is already bound here, so a layout without a title can still be closed; it just
  // isn't resized.
  if (!panel) return;
  std::vector<DialogColumn::Part> parts;
  if (TitleText->gameObject().activeSelf())
    parts.push_back({&TitleText->transform(), TitleText->transform().sizeDelta().y});
  // A title of 60, a text of 400 and a slot of 90 give 72 + 60 + 400 + 90 + 2 * 20 = 662.
  if (ContentText && ContentText->gameObject().activeSelf())
    parts.push_back(
        {&ContentText->transform(), std::clamp(ContentText->preferredHeight(), 80.0f, 760.0f)});
  if (BtnConfirm && BtnConfirm->transform().parent()) {
    auto* slot = BtnConfirm->transform().parent();
    parts.push_back({slot, slot->sizeDelta().y});
  }
  DialogColumn{}.Arrange(*panel, parts);
}

void NoticeDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  // There is nothing to run; this only marks the showing as answered, so a late press is ignored.
  DialogButtons::Dismiss(open_, nullptr);
}

void NoticeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("TitleText", runtime::SlotFor(TitleText));
  v.Reference("ContentText", runtime::SlotFor(ContentText));
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
}

}  // namespace xq::framework
