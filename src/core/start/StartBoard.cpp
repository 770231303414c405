/*
 * Runs the first board, from its opening to the main board. Show puts it on the menu stack, and
 * OnUIShow then starts the login by itself unless the player has logged out. The login paths go
 * through ConnectDialog to ToMainBoard and end in Continue, which picks the nickname dialog or the
 * main board. StartLinks hooks supply the login state and open the later screens, so an unset hook
 * falls back to the default given to Ask.
 */
#include "core/start/StartBoard.h"

#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/ConnectDialog.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/Localization.h"

namespace xq::core {

using framework::LanguageEnum;
using framework::Localization;

// The listener handle stays 0 in a copy, so the copy registers its own login-failure listener when
// shown.
StartBoard::StartBoard(const StartBoard& o) : ComponentOf(o) {}

void StartBoard::Awake() {
  ComponentOf::Awake();
  runtime::OwnerToken alive = Token();
  if (btnStart) btnStart->onClick.AddListener([this] { OnLoginClick(); }, alive);
  if (btnFeedback) btnFeedback->onClick.AddListener([this] { OnFeedbackClick(); }, alive);
  if (btnTerms) btnTerms->onClick.AddListener([this] { OnTermsClick(); }, alive);
  if (btnPrivacy) btnPrivacy->onClick.AddListener([this] { OnPrivacyClick(); }, alive);
  if (btnAge) btnAge->onClick.AddListener([this] { OnOldRemind(); }, alive);
}

void StartBoard::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  // The same group is kept in Group and as the menu's root group, so both must be set together.
  runtime::Ref<framework::UIGroup> g = menu->Cover({kUIName});
  Group = g;
  menu->rootGroup = g;
}

void StartBoard::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  const StartLinks& links = StartLinks::Ins();
  // After a logout the board waits for the start button; logging in again here would undo the
  // player's choice.
  if (!StartLinks::Ask(links.LoginOut, false)) {
    if (StartLinks::Ask(links.HasLoginData, false))
      ToMainBoard();
    else
      OnLoginClick();
  }
  const Client* client = Client::Ins();
  if (client && client->Config) {
    SetAgeBtnShow(*client->Config);
    if (txtVersion) txtVersion->SetText("v" + client->Config->Version);
  }
  if (txtInfoCN) txtInfoCN->SetActive(Localization::Language() == LanguageEnum::zh);
  StartLinks::Run(links.HideBanner);
  // The handle check keeps a second show without a close from registering the listener twice, and
  // OnUIClose resets it to 0 for the next show.
  if (links.EvtLoginFail && !loginFailListener_)
    loginFailListener_ = links.EvtLoginFail->Register(
        [this](const ClientEvent&, const EventArgs&) { LoginFail(); }, Token());
  // Hidden at each show; LoginFail brings it back when a login fails.
  if (goFeebackBtn) goFeebackBtn->SetActive(false);
}

void StartBoard::OnUIClose() {
  if (loginFailListener_ && StartLinks::Ins().EvtLoginFail)
    StartLinks::Ins().EvtLoginFail->Remove(loginFailListener_);
  loginFailListener_ = 0;
  ComponentOf::OnUIClose();
}

void StartBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  StartLinks::Run(StartLinks::Ins().HideBanner);
}

void StartBoard::Continue() {
  const StartLinks& links = StartLinks::Ins();
  if (StartLinks::Ask(links.NewAccount, false)) {
    // A new account does not go on to the main board from here, even when the nickname hook is
    // unset.
    if (links.ShowChangeNick)
      links.ShowChangeNick(StartLinks::Ask(links.PlayerName, std::string()));
  } else {
    StartLinks::Run(links.ShowMainBoard);
  }
}

void StartBoard::ToMainBoard() {
  if (StartLinks::Ask(StartLinks::Ins().IsLogin, false)) {
    Continue();
    return;
  }
  // Back closes the top step before Continue opens the next screen; in the other order it would
  // act on the new screen. The callback captures nothing, so it does not depend on this board.
  ConnectDialog::Show([] {
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
    Continue();
  });
}

void StartBoard::OnLoginClick() {
  runtime::Ref<StartBoard> self(this);
  // The login may finish after the board has gone, so the callback checks its reference first.
  ConnectDialog::Show([self] {
    if (self) self->ToMainBoard();
  });
}

void StartBoard::SetAgeBtnShow(const ClientConfig& config) {
  if (ageBtn) ageBtn->SetActive(config.SupportAge);
}

void StartBoard::LoginFail() {
  if (goFeebackBtn) goFeebackBtn->SetActive(true);
}

void StartBoard::OnFeedbackClick() { NativeModule::OpenNativeView(FeedbackURL); }
void StartBoard::OnTermsClick() { NativeModule::OpenNativeView(TermsOfServiceURL); }
void StartBoard::OnPrivacyClick() { NativeModule::OpenNativeView(PrivacyPolicyURL); }
void StartBoard::OnOldRemind() { StartLinks::Run(StartLinks::Ins().ShowAgeReminder); }

void StartBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("txtVersion", runtime::SlotFor(txtVersion));
  v.Reference("txtInfoCN", runtime::SlotFor(txtInfoCN));
  v.Reference("goFeebackBtn", runtime::SlotFor(goFeebackBtn));
  v.Reference("ageBtn", runtime::SlotFor(ageBtn));
  v.Reference("btnStart", runtime::SlotFor(btnStart));
  v.Reference("btnFeedback", runtime::SlotFor(btnFeedback));
  v.Reference("btnTerms", runtime::SlotFor(btnTerms));
  v.Reference("btnPrivacy", runtime::SlotFor(btnPrivacy));
  v.Reference("btnAge", runtime::SlotFor(btnAge));
}

}  // namespace xq::core
