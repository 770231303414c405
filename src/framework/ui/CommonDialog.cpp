/*
 * Implements four modal dialogs that are opened through static calls and closed by their own
 * buttons. A static Show packs its arguments and overlays a background and the dialog on the app's
 * menu stack; the handler registered in each constructor, OnUIShowArgs, unpacks them into labels,
 * panels and listeners. A press closes the top group first and runs the caller's action
 * afterwards. CommonDialog and NoticeDialog rewire their buttons for each showing and guard them
 * with a shared flag, while BigCommonDialog and QRCodeDialog add one listener in Awake and check
 * Group() instead.
 */
#include "framework/ui/CommonDialog.h"

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

namespace {

// A function-local static is built on first use, so a request can be installed or read at any
// point of start-up.
BannerAds::Request& BannerRequest() {
  static BannerAds::Request r;
  return r;
}

// The list must not be empty, since back() is read for the log. The dialogs put their background
// first and themselves last, so the message names the dialog.
void Overlay(const std::vector<std::string>& names, const UIArgs& args) {
  UIMod<>* menu = AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show " + names.back() + " on");
    return;
  }
  menu->Overlay(names, args);
}

// Shows a label with the text, or hides it when the text is empty.
void SetOrHide(const Ref<runtime::Text>& label, const std::string& text) {
  if (!label) return;
  label->gameObject().SetActive(!text.empty());
  if (!text.empty()) label->SetText(text);
}

// Switches the button's parent rather than the button, so whatever shares that parent disappears
// with it. A button without a parent is left as it is.
void ShowParent(const Ref<runtime::Button>& button, bool on) {
  if (!button) return;
  if (auto* parent = button->transform().parent()) parent->gameObject().SetActive(on);
}

}  // namespace

void BannerAds::SetRequest(Request request) { BannerRequest() = std::move(request); }

void BannerAds::ShowBanner(const std::string& placement, bool top) {
  if (BannerRequest()) BannerRequest()(placement, top);
}

void DialogButtons::CloseTop() {
  if (UIMod<>* menu = AppStacks::Menu()) menu->Back(true);
}

// Wires one button for one showing. Buttons bound with the same flag answer together: once confirm
// has cleared it, a press on cancel returns early. The listener holds the flag weakly, so it also
// goes dead when the dialog drops or replaces the flag.
void DialogButtons::Bind(runtime::Button* button, DialogAction action,
                         const std::shared_ptr<bool>& open) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  std::weak_ptr<bool> weak = open;
  button->onClick.AddListener([weak, action] {
    auto o = weak.lock();
    if (!o || !*o) return;  // this showing already answered
    *o = false;
    // The close comes before the action, because an action may open another dialog, and a later
    // Back would close that one instead.
    CloseTop();
    if (action) action();
  });
}

// --- CommonDialog ---

CommonDialog::CommonDialog() { SetShowArgsHandler(&CommonDialog::OnUIShowArgs); }

// Leaves out open_, so a clone does not share the answered state of the original.
CommonDialog::CommonDialog(const CommonDialog& o)
    : ComponentOf(o),
      TitleText(o.TitleText),
      ContentText(o.ContentText),
      ConfirmText(o.ConfirmText),
      CancelText(o.CancelText),
      BtnConfirm(o.BtnConfirm),
      BtnCancel(o.BtnCancel),
      goCancelBtn(o.goCancelBtn) {
  SetShowArgsHandler(&CommonDialog::OnUIShowArgs);
}

void CommonDialog::Show(const std::string& title, const std::string& content,
                        const std::string& confirmText, const std::string& cancelText,
                        DialogAction confirmAction, DialogAction cancelAction, bool isBtn) {
  Overlay(UINames, MakeArgs(title, content, confirmText, cancelText, std::move(confirmAction),
                            std::move(cancelAction), isBtn));
}

// The empty cancel text is what makes this a one-button box: OnUIShowArgs hides the parent of
// BtnCancel for it.
void CommonDialog::Alert(const std::string& content, DialogAction confirmAction) {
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

// The number of leading strings decides their meaning: two are title and content, whereas three
// are content, confirm text and cancel text.
void CommonDialog::Confirm(const std::string& title, const std::string& content,
                           DialogAction confirmAction, DialogAction cancelAction, bool isBtn) {
  Show(title, content, LocalizedUtil::t(LString::COMMON_DIALOG),
       LocalizedUtil::t(LString::MOD_NETWORK_START_2), std::move(confirmAction),
       std::move(cancelAction), isBtn);
}

// Sets every part again on each showing, so nothing of an earlier one stays visible. The isBtn
// switch acts on goCancelBtn alone; whether the parent of BtnCancel shows depends on cancelText.
void CommonDialog::OnUIShowArgs(std::string title, std::string content, std::string confirmText,
                                std::string cancelText, DialogAction confirmAction,
                                DialogAction cancelAction, bool isBtn) {
  SetOrHide(TitleText, title);
  if (goCancelBtn) goCancelBtn->SetActive(isBtn);
  SetOrHide(ContentText, content);
  if (ConfirmText) ConfirmText->SetText(confirmText);
  if (CancelText) CancelText->SetText(cancelText);
  ShowParent(BtnConfirm, !confirmText.empty());
  ShowParent(BtnCancel, !cancelText.empty());
  // A new flag replaces the old one, whose last owner is gone with it, so listeners of an earlier
  // showing can no longer lock it. Both buttons must be bound to this same flag.
  open_ = std::make_shared<bool>(true);
  DialogButtons::Bind(BtnConfirm.get(), std::move(confirmAction), open_);
  DialogButtons::Bind(BtnCancel.get(), std::move(cancelAction), open_);
  BannerAds::ShowBanner("", false);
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

// Sends each reference the copy constructor took over through the clone map. A new reference field
// has to be added there, in Fields and here.
void CommonDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(TitleText);
  m.Remap(ContentText);
  m.Remap(ConfirmText);
  m.Remap(CancelText);
  m.Remap(BtnConfirm);
  m.Remap(BtnCancel);
  m.Remap(goCancelBtn);
}

// --- NoticeDialog ---

NoticeDialog::NoticeDialog() { SetShowArgsHandler(&NoticeDialog::OnUIShowArgs); }

NoticeDialog::NoticeDialog(const NoticeDialog& o)
    : ComponentOf(o), TitleText(o.TitleText), ContentText(o.ContentText), BtnConfirm(o.BtnConfirm) {
  SetShowArgsHandler(&NoticeDialog::OnUIShowArgs);
}

void NoticeDialog::Show(const std::string& title, const std::string& content) {
  Overlay(UINames, MakeArgs(title, content));
}

void NoticeDialog::OnUIShowArgs(std::string title, std::string content) {
  SetOrHide(TitleText, title);
  SetOrHide(ContentText, content);
  open_ = std::make_shared<bool>(true);
  // Without an action the press only closes the notice.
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

// --- BigCommonDialog ---

BigCommonDialog::BigCommonDialog() { SetShowArgsHandler(&BigCommonDialog::OnUIShowArgs); }

// The pending onDone is not copied, so a clone cannot run the callback of the original.
BigCommonDialog::BigCommonDialog(const BigCommonDialog& o)
    : ComponentOf(o),
      LongContent(o.LongContent),
      ShortContent(o.ShortContent),
      isLong(o.isLong),
      BtnConfirm(o.BtnConfirm) {
  SetShowArgsHandler(&BigCommonDialog::OnUIShowArgs);
}

// Added once for the life of the component; OnClick reads onDone at the time of the press, so a
// later showing needs no rewiring.
void BigCommonDialog::Awake() {
  if (BtnConfirm) BtnConfirm->onClick.AddListener([this] { OnClick(); }, Token());
}

void BigCommonDialog::Show(bool isLong, DialogAction onDone) {
  Overlay(UINames, MakeArgs(isLong, std::move(onDone)));
}

// Exactly one of the two panels is active afterwards, provided both are set.
void BigCommonDialog::OnUIShowArgs(bool isLong, DialogAction onDone) {
  this->isLong = isLong;
  this->onDone = std::move(onDone);
  if (LongContent) LongContent->SetActive(isLong);
  if (ShortContent) ShortContent->SetActive(!isLong);
}

void BigCommonDialog::OnClick() {
  if (!Group()) return;  // already closed: this showing has answered
  // Takes the callback into a local before closing, because the close may destroy this dialog. The
  // member is cleared explicitly, since a moved-from std::function has no specified content.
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

void BigCommonDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(LongContent);
  m.Remap(ShortContent);
  m.Remap(BtnConfirm);
}

// --- QRCodeDialog ---

QRCodeDialog::QRCodeDialog() { SetShowArgsHandler(&QRCodeDialog::OnUIShowArgs); }

QRCodeDialog::QRCodeDialog(const QRCodeDialog& o)
    : ComponentOf(o), imgQRCode(o.imgQRCode), BtnClose(o.BtnClose) {
  SetShowArgsHandler(&QRCodeDialog::OnUIShowArgs);
}

void QRCodeDialog::Awake() {
  if (BtnClose)
    BtnClose->onClick.AddListener(
        [this] {
          if (Group()) DialogButtons::CloseTop();
        },
        Token());
}

// The dialog owns the texture it generated and has to give it back here.
void QRCodeDialog::OnDestroy() {
  if (imgQRCode && imgQRCode->texture().valid()) UiTextures::Release(imgQRCode->texture());
}

void QRCodeDialog::Show(const std::string& URL) { Overlay(UINames, MakeArgs(URL)); }

// Encodes the new code before letting go of the old one. If encoding fails, the previous texture
// and url_ stay together, so shownUrl() still names the code on screen.
void QRCodeDialog::SetData(const std::string& URL) {
  if (!imgQRCode) return;
  // A matching URL alone is not enough: without a valid texture the code is generated again.
  if (URL == url_ && imgQRCode->texture().valid()) return;  // already shown
  QRImage qr = QRGenerator::EncodeString(URL, {0, 0, 0, 255}, {255, 255, 255, 255});
  if (!qr.ok()) return;
  if (imgQRCode->texture().valid()) UiTextures::Release(imgQRCode->texture());
  imgQRCode->SetTexture(qr.texture);
  url_ = URL;
}

void QRCodeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("imgQRCode", runtime::SlotFor(imgQRCode));
  v.Reference("BtnClose", runtime::SlotFor(BtnClose));
}

void QRCodeDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(imgQRCode);
  m.Remap(BtnClose);
}

}  // namespace xq::framework
