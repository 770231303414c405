/*
 * Shows a dialog with a long or a short body and runs a callback once it is confirmed. Show packs
 * the flag and callback as arguments, OnUIShowArgs keeps them and switches the body, and OnClick
 * closes the dialog and then calls back.
 */
#include "framework/ui/BigCommonDialog.h"

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

BigCommonDialog::BigCommonDialog() { SetShowArgsHandler(&BigCommonDialog::OnUIShowArgs); }

// The pending onDone is not copied, so a copy never answers for the original's showing.
BigCommonDialog::BigCommonDialog(const BigCommonDialog& o)
    : ComponentOf(o),
      LongContent(o.LongContent),
      ShortContent(o.ShortContent),
      isLong(o.isLong),
      BtnConfirm(o.BtnConfirm) {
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
}

void BigCommonDialog::OnClick() {
  if (!Group()) return;  // already closed: this showing has answered
  // Moved out and cleared before closing, so a second click cannot run it again, and a callback
  // that shows this dialog anew does not have its new onDone overwritten.
  DialogAction done = std::move(onDone);
  onDone = nullptr;
  DialogButtons::CloseTop();
  if (done) done();
}

// A new reference field belongs here, in RemapRefs and in the copy constructor.
void BigCommonDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("LongContent", runtime::SlotFor(LongContent));
  v.Reference("ShortContent", runtime::SlotFor(ShortContent));
  v.Bool("isLong", isLong);
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
}

void BigCommonDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(LongContent);
  m.Remap(ShortContent);
  m.Remap(BtnConfirm);
}

}  // namespace xq::framework
