/*
 * Shows a dialog with either a long or a short content and a confirm button, and answers through
 * one callback. Show sends the arguments to the menu stack, and the show handler stores them,
 * picks the content and fits the panel to it. Confirming and closing by another way both use up
 * onDone, and whichever comes first clears it, so one showing answers at most once.
 */
#include "framework/ui/dialogs/BigCommonDialog.h"

#include <algorithm>

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Text.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

BigCommonDialog::BigCommonDialog() { SetShowArgsHandler(&BigCommonDialog::OnUIShowArgs); }

BigCommonDialog::BigCommonDialog(const BigCommonDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&BigCommonDialog::OnUIShowArgs);
}

void BigCommonDialog::Awake() {
  if (BtnConfirm) BtnConfirm->onClick.AddListener([this] { OnClick(); }, Token());
}

void BigCommonDialog::Show(bool isLong, DialogAction onDone) {
  DialogButtons::ShowOnMenu(UINames, MakeArgs(isLong, std::move(onDone)));
}

void BigCommonDialog::OnUIShowArgs(bool isLong, DialogAction onDone) {
  this->isLong = isLong;
  this->onDone = std::move(onDone);
  if (LongContent) LongContent->SetActive(isLong);
  if (ShortContent) ShortContent->SetActive(!isLong);
  // The panel holds the title, the shown text at its own height and the
  // button, with no empty band.
  runtime::GameObject* shown = isLong ? LongContent.get() : ShortContent.get();
  auto* panel = shown ? shown->transform().parent() : nullptr;
  if (!panel) return;
  std::vector<DialogColumn::Part> parts;
  if (auto* title = panel->Find("Title"))
    if (title->gameObject().activeSelf()) parts.push_back({title, title->sizeDelta().y});
  // A text of height 40 gets 80 and one of 1200 gets 900; content without a Text component keeps
  // 80.
  float h = 80;
  if (auto* text = shown->GetComponent<runtime::Text>())
    h = std::clamp(text->preferredHeight(), 80.0f, 900.0f);
  parts.push_back({&shown->transform(), h});
  if (BtnConfirm && BtnConfirm->transform().parent()) {
    // The button's parent is the part that is placed and measured, and the button moves with it.
    auto* slot = BtnConfirm->transform().parent();
    parts.push_back({slot, slot->sizeDelta().y});
  }
  DialogColumn{}.Arrange(*panel, parts);
}

void BigCommonDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  if (!onDone) return;
  // Handed to the frame loop instead of being called here, since the stack is still in the middle
  // of removing this group.
  runtime::FrameLoop::Ins().Post(std::move(onDone));
  onDone = nullptr;
}

void BigCommonDialog::OnClick() {
  if (!Group()) return;  // already closed: this showing has answered
  // Taken out before closing, so OnUIClose finds nothing to post and the answer is not given
  // twice. It is then called with the dialog already asked to close, so it can open another
  // screen.
  DialogAction done = std::move(onDone);
  onDone = nullptr;
  DialogButtons::CloseTop();
  if (done) done();
}

void BigCommonDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("LongContent", runtime::SlotFor(LongContent));
  v.Reference("ShortContent", runtime::SlotFor(ShortContent));
  v.Bool("isLong", isLong);
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
}

}  // namespace xq::framework
