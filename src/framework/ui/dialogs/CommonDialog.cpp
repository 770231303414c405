/*
 * Shows a box with up to two buttons and makes sure one showing gives at most one answer. Alert
 * and Confirm fill in defaults and go through Show, which packs the arguments for OnUIShowArgs to
 * unpack once the layouts are on the menu stack. That handler sets the texts, decides which
 * buttons are visible, binds their actions to a new open_ flag and lays out the panel. A press
 * clears the flag before closing; OnUIClose answers with dismiss_ only if the flag is still set.
 */
#include "framework/ui/dialogs/CommonDialog.h"

#include <algorithm>

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

CommonDialog::CommonDialog() { SetShowArgsHandler(&CommonDialog::OnUIShowArgs); }

// The references, open_ and dismiss_ are not copied, so a copy shares no answer flag with its
// source.
CommonDialog::CommonDialog(const CommonDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&CommonDialog::OnUIShowArgs);
}

void CommonDialog::Show(const std::string& title, const std::string& content,
                        const std::string& confirmText, const std::string& cancelText,
                        DialogAction confirmAction, DialogAction cancelAction, bool isBtn) {
  // The values are packed in the order of OnUIShowArgs's parameters; a change to one list needs
  // the same change in the other.
  DialogButtons::ShowOnMenu(
      UINames, MakeArgs(title, content, confirmText, cancelText, std::move(confirmAction),
                        std::move(cancelAction), isBtn));
}

void CommonDialog::Alert(const std::string& content, DialogAction confirmAction) {
  // The empty cancel text makes OnUIShowArgs hide the cancel slot, which leaves confirm as the
  // only button and gives it the back key.
  Show("", content, LocalizedUtil::t(LString::COMMON_DIALOG), "", std::move(confirmAction), nullptr,
       true);
}

void CommonDialog::Alert(const std::string& content, const std::string& confirmText,
                         DialogAction confirmAction) {
  Show("", content, confirmText, "", std::move(confirmAction), nullptr, true);
}

void CommonDialog::Confirm(const std::string& content, DialogAction confirmAction,
                           DialogAction cancelAction, bool isBtn) {
  Show("", content, LocalizedUtil::t(LString::COMMON_DIALOG),
       LocalizedUtil::t(LString::MOD_NETWORK_START_2), std::move(confirmAction),
       std::move(cancelAction), isBtn);
}

void CommonDialog::Confirm(const std::string& content, const std::string& confirmText,
                           const std::string& cancelText, DialogAction confirmAction,
                           DialogAction cancelAction, bool isBtn) {
  Show("", content, confirmText, cancelText, std::move(confirmAction), std::move(cancelAction),
       isBtn);
}

// With two leading strings the first is the title; the overload with three takes content, confirm
// text and cancel text and has no title.
void CommonDialog::Confirm(const std::string& title, const std::string& content,
                           DialogAction confirmAction, DialogAction cancelAction, bool isBtn) {
  Show(title, content, LocalizedUtil::t(LString::COMMON_DIALOG),
       LocalizedUtil::t(LString::MOD_NETWORK_START_2), std::move(confirmAction),
       std::move(cancelAction), isBtn);
}

void CommonDialog::OnUIShowArgs(std::string title, std::string content, std::string confirmText,
                                std::string cancelText, DialogAction confirmAction,
                                DialogAction cancelAction, bool isBtn) {
  DialogButtons::SetOrHide(TitleText, title);
  if (goCancelBtn) goCancelBtn->SetActive(isBtn);
  DialogButtons::SetOrHide(ContentText, content);
  if (ConfirmText) ConfirmText->SetText(confirmText);
  if (CancelText) CancelText->SetText(cancelText);
  DialogButtons::ShowParent(BtnConfirm, !confirmText.empty());
  DialogButtons::ShowParent(BtnCancel, !cancelText.empty());
  // A new flag for each showing drops the old one, so a listener still holding a weak pointer to
  // it does nothing.
  open_ = std::make_shared<bool>(true);
  // Visible looks at the whole parent chain, so it must be read after goCancelBtn and both slots
  // have been switched.
  bool cancelShown = DialogButtons::Visible(BtnCancel);
  bool confirmShown = DialogButtons::Visible(BtnConfirm);
  // The back key presses the cancel button, or the only button there is.
  DialogButtons::SetCancelItem(BtnCancel, cancelShown);
  DialogButtons::SetCancelItem(BtnConfirm, !cancelShown && confirmShown);
  // This copies the action, so it must run before the Bind calls move both actions away. With
  // cancel text "" and confirm text "OK", dismiss_ is the confirm action; with neither button
  // visible it is empty.
  dismiss_ = cancelShown ? cancelAction : confirmShown ? confirmAction : DialogAction();
  DialogButtons::Bind(BtnConfirm.get(), std::move(confirmAction), open_);
  DialogButtons::Bind(BtnCancel.get(), std::move(cancelAction), open_);
  Arrange();
  BannerAds::ShowBanner("", false);
}

void CommonDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  // After a button press the flag is already false and Dismiss returns at once, so the action
  // isn't run twice.
  DialogButtons::Dismiss(open_, std::move(dismiss_));
  // A moved-from std::function has an unspecified value, so it is cleared explicitly.
  dismiss_ = nullptr;
}

void CommonDialog::Arrange() {
  // The panel is found through the title's parent even when the title is hidden; without TitleText
  // nothing is laid out.
  auto* panel = TitleText ? TitleText->transform().parent() : nullptr;
  if (!panel) return;
  std::vector<DialogColumn::Part> parts;
  if (TitleText->gameObject().activeSelf())
    parts.push_back({&TitleText->transform(), TitleText->transform().sizeDelta().y});
  if (ContentText && ContentText->gameObject().activeSelf()) {
    // Short text still gets 80 and long text stops at 760. With no title, a text needing 50 and a
    // row 90 high, the panel becomes 2 * 36 + 80 + 20 + 90 = 262.
    float h = std::clamp(ContentText->preferredHeight(), kMinContent, kMaxContent);
    parts.push_back({&ContentText->transform(), h});
  }
  std::vector<runtime::RectTransform*> slots;
  // Cancel goes in first and so stands to the left of confirm. A hidden button adds no slot, which
  // centres the remaining one.
  if (DialogButtons::Visible(BtnCancel)) slots.push_back(BtnCancel->transform().parent());
  if (DialogButtons::Visible(BtnConfirm)) slots.push_back(BtnConfirm->transform().parent());
  // The row sits two levels above the button: button, slot, row. It is reached through BtnConfirm
  // even when only cancel is visible.
  runtime::RectTransform* row = BtnConfirm && BtnConfirm->transform().parent()
                                    ? BtnConfirm->transform().parent()->parent()
                                    : nullptr;
  if (!slots.empty() && row) {
    DialogButtons::CentreRow(slots, 40);
    parts.push_back({row, row->sizeDelta().y});
  }
  // The cancel slot spans the whole row, so its button lines up with the
  // confirm button's slot.
  if (goCancelBtn) {
    auto& slot = goCancelBtn->transform();
    slot.SetAnchorMin({0, 0});
    slot.SetAnchorMax({1, 1});
    slot.SetSizeDelta({0, 0});
    slot.SetAnchoredPosition({0, 0});
  }
  DialogColumn{}.Arrange(*panel, parts);
}

void CommonDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("TitleText", runtime::SlotFor(TitleText));
  v.Reference("ContentText", runtime::SlotFor(ContentText));
  v.Reference("ConfirmText", runtime::SlotFor(ConfirmText));
  v.Reference("CancelText", runtime::SlotFor(CancelText));
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
  v.Reference("BtnCancel", runtime::SlotFor(BtnCancel));
  v.Reference("goCancelBtn", runtime::SlotFor(goCancelBtn));
}

}  // namespace xq::framework
