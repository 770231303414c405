#include "lobby/profile/ChangeNickDialog.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemType.h"
#include "core/links/StartLinks.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::lobby {

using core::StartLinks;
using framework::LocalizedUtil;

ChangeNickDialog::ChangeNickDialog() { SetShowArgsHandler(&ChangeNickDialog::OnUIShowArgs); }

ChangeNickDialog::ChangeNickDialog(const ChangeNickDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&ChangeNickDialog::OnUIShowArgs);
}

void ChangeNickDialog::Awake() {
  ComponentOf::Awake();
  if (btnConfirm) btnConfirm->onClick.AddListener([this] { OnConfirmClick(); }, Token());
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, Token());
}

void ChangeNickDialog::Show(const std::string& originNick) {
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!menu || open_) return;
  const bool isNew = StartLinks::Ask(StartLinks::Ins().NewAccount, false);
  menu->Overlay({isNew ? "UI/AlphaBGBlock" : "UI/AlphaBG", kUIName},
                framework::MakeArgs(originNick));
}

void ChangeNickDialog::Offer(const std::string& nick) {
  if (open_ && open_->newAccount_) {
    if (open_->editBox) open_->editBox->SetText(nick);
    return;
  }
  offered_ = nick;
}

void ChangeNickDialog::OnUIShowArgs(std::string originNick) {
  open_ = this;
  newAccount_ = StartLinks::Ask(StartLinks::Ins().NewAccount, false);
  std::string offered = std::exchange(offered_, std::string());
  if (newAccount_ && !offered.empty()) originNick = std::move(offered);
  if (editBox) editBox->SetText(originNick);
  if (closeBtn) closeBtn->SetActive(!newAccount_);
  if (title)
    title->SetText(LocalizedUtil::t(newAccount_ ? "UI_CHANGENICKDICKDIALOG_INPUTNAME"
                                                : "UI_CHANGENICKDICKDIALOG_CHANGENAME"));
  framework::BannerAds::ShowBanner("", false);
}

void ChangeNickDialog::OnConfirmClick() {
  const std::string name = editBox ? editBox->text() : std::string();
  if (name.empty()) {
    framework::CommonTip::Show(LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK"));
    return;
  }
  // An unchanged name of an existing account costs no card.
  const std::string current = StartLinks::Ask(StartLinks::Ins().PlayerName, std::string());
  if (!newAccount_ && name == current) {
    if (core::ModMenu* menu = core::ModMenu::Ins()) menu->Back(true);
    return;
  }
  core::Client* client = core::Client::Ins();
  core::ItemInfoPtr card = client && client->Bag
                               ? client->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard)
                               : nullptr;
  if (!card || !card->Data || card->Amount() < 1) {
    framework::CommonTip::Show(LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK_1"));
    return;
  }
  // The server stores the name and spends a rename card; the card puts the
  // stored name in the player's record. A refusal leaves the dialog open
  // (the network module shows the server's reason).
  runtime::Ref<ChangeNickDialog> self(this);
  card->Use(1, {name}, [self](bool ok) {
    if (!ok || !self) return;
    if (self->newAccount_) {
      StartLinks::Run(StartLinks::Ins().NewAccountNamed);
      StartLinks::Run(StartLinks::Ins().ShowMainBoard);
      return;
    }
    if (core::ModMenu* menu = core::ModMenu::Ins()) menu->Back(true);
  });
}

void ChangeNickDialog::OnCloseClick() {
  if (newAccount_) return;
  if (core::ModMenu* menu = core::ModMenu::Ins()) menu->Back(true);
}

void ChangeNickDialog::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  if (cover && open_ == this) open_ = nullptr;
}

void ChangeNickDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  if (fromCover && !open_) open_ = this;
}

void ChangeNickDialog::OnUIClose() {
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnUIClose();
}

void ChangeNickDialog::OnDestroy() {
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnDestroy();
}

void ChangeNickDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("editBox", runtime::SlotFor(editBox));
  v.Reference("title", runtime::SlotFor(title));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
  v.Reference("btnConfirm", runtime::SlotFor(btnConfirm));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::lobby
