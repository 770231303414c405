/*
 * Opens a notice with a title, a body text and a confirm button. Show packs the two strings as
 * positional arguments, and the handler that both constructors register receives them in that
 * order, fills the texts and binds the button.
 */
#include "framework/ui/NoticeDialog.h"

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

NoticeDialog::NoticeDialog() { SetShowArgsHandler(&NoticeDialog::OnUIShowArgs); }

NoticeDialog::NoticeDialog(const NoticeDialog& o)
    : ComponentOf(o), TitleText(o.TitleText), ContentText(o.ContentText), BtnConfirm(o.BtnConfirm) {
  SetShowArgsHandler(&NoticeDialog::OnUIShowArgs);
}

void NoticeDialog::Show(const std::string& title, const std::string& content) {
  DialogButtons::ShowOnMenu(UINames, MakeArgs(title, content));
}

void NoticeDialog::OnUIShowArgs(std::string title, std::string content) {
  DialogButtons::SetOrHide(TitleText, title);
  DialogButtons::SetOrHide(ContentText, content);
  // Each showing gets a flag of its own, so a holder of the flag from an earlier showing shares no
  // state with this one.
  open_ = std::make_shared<bool>(true);
  DialogButtons::Bind(BtnConfirm.get(), nullptr, open_);
}

void NoticeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("TitleText", runtime::SlotFor(TitleText));
  v.Reference("ContentText", runtime::SlotFor(ContentText));
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
}

void NoticeDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(TitleText);
  m.Remap(ContentText);
  m.Remap(BtnConfirm);
}

}  // namespace xq::framework
