/*
 * Opens a login overlay through the menu stack and takes it down when the login reports an
 * outcome. Show runs the continuation at once for a logged-in player, or else passes it on as a
 * show argument. OnUIShowArgs then registers two listeners, hands the continuation to the links
 * and starts the login, in that order. Both outcomes end in Back, which drops the listeners before
 * it touches the stack.
 */
#include "core/network/ConnectDialog.h"

#include <utility>

#include "core/links/StartLinks.h"
#include "core/start/ModMenu.h"
#include "framework/ui/BannerAds.h"
#include "runtime/core/FrameLoop.h"

namespace xq::core {

ConnectDialog::ConnectDialog() { SetShowArgsHandler(&ConnectDialog::OnUIShowArgs); }

ConnectDialog::ConnectDialog(const ConnectDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&ConnectDialog::OnUIShowArgs);
}

void ConnectDialog::Show(Action onConnect) {
  if (StartLinks::Ask(StartLinks::Ins().IsLogin, false)) {
    if (onConnect) onConnect();
    return;
  }
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  group = menu->Overlay(UINames, framework::MakeArgs(std::move(onConnect)));
}

void ConnectDialog::OnUIShowArgs(Action onConnect) {
  if (bg) bg->SetActive(true);
  const StartLinks& links = StartLinks::Ins();
  // Asked again, since the login may have completed between Show and the moment the arguments
  // arrive here.
  if (StartLinks::Ask(links.IsLogin, false)) {
    if (onConnect) onConnect();
    // Closed once the stack has finished showing it.
    runtime::FrameLoop::Ins().EndOfFrame(
        [] {
          if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
        },
        Token());
    return;
  }
  runtime::OwnerToken alive = Token();
  // The handle test keeps a dialog that is shown twice from registering twice. The listeners go in
  // before LoginGame, so a login that fails inside that call is still heard.
  if (links.EvtConnect && !connectListener_)
    connectListener_ =
        links.EvtConnect->Register([this](const ClientEvent&, const EventArgs&) { Back(); }, alive);
  if (links.EvtLoginFail && !failListener_)
    failListener_ = links.EvtLoginFail->Register(
        [this](const ClientEvent&, const EventArgs&) { Fail(); }, alive);
  if (links.OnConnectedCallBack) links.OnConnectedCallBack(std::move(onConnect));
  if (links.LoginGame) links.LoginGame(false);
  framework::BannerAds::ShowBanner("", false);
}

void ConnectDialog::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  if (bg) bg->SetActive(false);
}

void ConnectDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  if (bg && IsTopLayer()) bg->SetActive(true);
}

void ConnectDialog::OnUIClose() {
  StopListening();
  // A newer dialog may have taken the slot, so it is cleared only while it still holds this
  // dialog's group.
  if (group.get() == Group()) group.reset();
  ComponentOf::OnUIClose();
}

void ConnectDialog::StopListening() {
  const StartLinks& links = StartLinks::Ins();
  if (connectListener_ && links.EvtConnect) links.EvtConnect->Remove(connectListener_);
  if (failListener_ && links.EvtLoginFail) links.EvtLoginFail->Remove(failListener_);
  connectListener_ = failListener_ = 0;
}

void ConnectDialog::Back() {
  // Only one close per login outcome: the second event finds no listener.
  StopListening();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  framework::UIGroup* mine = Group();
  if (!mine || menu->IsTopLayer(mine)) {
    menu->Back(true);
    return;
  }
  // Another screen was opened above it (the disconnect dialog while the
  // login was retried): closing the top one would leave this blocking layer
  // open with nobody to close it, so it goes with what is above it.
  const auto& pages = menu->Pages();
  if (pages.empty()) return;
  const auto& groups = pages.back()->groups;
  // With groups {main, mine, other} the match is at i = 1, and BackTo(groups[0]) takes mine and
  // other away. The search starts at 1 because index 0 has no group under it to go back to.
  for (size_t i = 1; i < groups.size(); i++) {
    if (groups[i].get() == mine) {
      menu->BackTo(groups[i - 1].get(), true);
      return;
    }
  }
  menu->Back(true);
}

void ConnectDialog::Fail() { Back(); }

void ConnectDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("bg", runtime::SlotFor(bg));
}

}  // namespace xq::core
