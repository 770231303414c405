/*
 * Lets the player edit the nickname and spends a rename card to send it. Show lays the dialog over
 * the menu stack with the current name as argument; OnUIShowArgs then settles whether this is a
 * new account or a plain rename, and that choice steers the visible parts, the checks and what
 * follows a success. The static open_ marks the dialog on show, so Show opens no second one and
 * Offer knows where its name belongs. A name that can't be filled in at once waits in offered_
 * until the next showing takes it.
 */
#include "lobby/profile/ChangeNickDialog.h"

#include <utility>

#include "base/TextUtil.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/items/ItemType.h"
#include "core/links/StartLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::lobby {

using core::StartLinks;
using framework::LocalizedUtil;

ChangeNickDialog::ChangeNickDialog() { SetShowArgsHandler(&ChangeNickDialog::OnUIShowArgs); }

// Copies the base only: newAccount_ and the references start at their defaults, and the show
// handler is set on the copy itself.
ChangeNickDialog::ChangeNickDialog(const ChangeNickDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&ChangeNickDialog::OnUIShowArgs);
}

void ChangeNickDialog::Awake() {
  ComponentOf::Awake();
  if (btnConfirm) btnConfirm->onClick.AddListener([this] { OnConfirmClick(); }, Token());
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, Token());
}

void ChangeNickDialog::Show(const std::string& originNick) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu || open_) return;
  const bool isNew = StartLinks::Ask(StartLinks::Ins().NewAccount, false);
  menu->Overlay({isNew ? "UI/AlphaBGBlock" : "UI/AlphaBG", kUIName},
                framework::MakeArgs(originNick));
}

// A new-account dialog covered by another board has given up open_, so the name waits in offered_
// then too. A later offer replaces one still waiting.
void ChangeNickDialog::Offer(const std::string& nick) {
  if (open_ && open_->newAccount_) {
    if (open_->editBox) open_->editBox->SetText(nick);
    return;
  }
  offered_ = nick;
}

// Example: "a", "é" and one emoji give 1 + 1 + 2 = 4 units, though they take 7 bytes in UTF-8.
size_t ChangeNickDialog::NameLength(std::string_view name) {
  size_t units = 0;
  size_t pos = 0;
  while (pos < name.size()) {
    char32_t c = 0;
    // A byte that starts no character counts one unit, as its stand-in would.
    if (!base::Utf8Decode(name, pos, c)) {
      units++;
      pos++;
      continue;
    }
    units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

void ChangeNickDialog::OnUIShowArgs(std::string originNick) {
  open_ = this;
  newAccount_ = StartLinks::Ask(StartLinks::Ins().NewAccount, false);
  // Emptied on each showing, for an existing account too, so an old offer can't turn up in a later
  // dialog.
  std::string offered = std::exchange(offered_, std::string());
  if (newAccount_ && !offered.empty()) originNick = std::move(offered);
  if (editBox) editBox->SetText(originNick);
  if (closeBtn) closeBtn->SetActive(!newAccount_);
  if (ChangeNameCard) ChangeNameCard->SetActive(!newAccount_);
  if (cardCount) {
    core::Client* client = core::Client::Ins();
    core::ItemInfoPtr card = client && client->Bag
                                 ? client->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard)
                                 : nullptr;
    cardCount->SetText("x" + std::to_string(card ? card->Amount() : 0));
  }
  if (title)
    title->SetText(LocalizedUtil::t(newAccount_ ? "UI_CHANGENICKDICKDIALOG_INPUTNAME"
                                                : "UI_CHANGENICKDICKDIALOG_CHANGENAME"));
  framework::BannerAds::ShowBanner("", false);
}

// The checks run from empty to unchanged to too long; the first that fails shows its tip and ends
// the click with the dialog still open and no card used.
void ChangeNickDialog::OnConfirmClick() {
  const std::string name = editBox ? editBox->text() : std::string();
  if (name.empty()) {
    framework::CommonTip::Show(LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK"));
    return;
  }
  const std::string current = StartLinks::Ask(StartLinks::Ins().PlayerName, std::string());
  // A new account may confirm the name it already has, because it can't go on without confirming
  // one.
  if (!newAccount_ && name == current) {
    framework::CommonTip::Show(LocalizedUtil::t("UI_CHANGENICKDIALOG_ONCONFIRMCLICK"));
    return;
  }
  core::Client* client = core::Client::Ins();
  const int limit = client && client->System ? client->System->NameLengthLimit : 8;
  // With the fallback limit of 8, four emoji pass (8 units) and five are refused (10 units).
  if (NameLength(name) > static_cast<size_t>(limit)) {
    framework::CommonTip::Show(
        LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK_1", {std::to_string(limit)}));
    return;
  }
  // The card's use sends the name; with no card it fails at once, and a
  // refusal leaves the dialog open (the network module shows the reason).
  core::ItemInfoPtr card = client && client->Bag
                               ? client->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard)
                               : nullptr;
  if (!card) return;
  // The result may arrive after the dialog is gone; self then tests false and the callback does
  // nothing.
  runtime::Ref<ChangeNickDialog> self(this);
  card->Use(1, {name}, [self](bool ok) {
    if (!ok || !self) return;
    if (self->newAccount_) {
      StartLinks::Run(StartLinks::Ins().NewAccountNamed);
      StartLinks::Run(StartLinks::Ins().ShowMainBoard);
      return;
    }
    framework::CommonTip::Show(LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK_2"));
    core::StatEvent::改昵称.Trigger();
    if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  });
}

void ChangeNickDialog::OnCloseClick() {
  // Keeps a new account in the dialog even if a click gets here although closeBtn is hidden.
  if (newAccount_) return;
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

void ChangeNickDialog::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  // The test against this keeps one instance from clearing the entry of another.
  if (cover && open_ == this) open_ = nullptr;
}

void ChangeNickDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // If another dialog has taken open_ in the meantime, it keeps it.
  if (fromCover && !open_) open_ = this;
}

void ChangeNickDialog::OnUIClose() {
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnUIClose();
}

void ChangeNickDialog::OnDestroy() {
  // Handles destruction with no close before it, which would otherwise leave open_ dangling.
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnDestroy();
}

void ChangeNickDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("editBox", runtime::SlotFor(editBox));
  v.Reference("title", runtime::SlotFor(title));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
  v.Reference("ChangeNameCard", runtime::SlotFor(ChangeNameCard));
  v.Reference("cardCount", runtime::SlotFor(cardCount));
  v.Reference("btnConfirm", runtime::SlotFor(btnConfirm));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::lobby
