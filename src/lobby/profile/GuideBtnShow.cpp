/*
 * Decides whether the television main board offers its phone-binding guide, and draws the QR code
 * that the guide shows. Check asks the server for the player's profile and, if enough games were
 * played, stores the configuration's switch in the static showGuide and calls Show. Show opens
 * GuideMobileDialog the first time and reveals the buttons. The dialog builds its code on each
 * showing and releases the texture it replaces.
 */
#include "lobby/profile/GuideBtnShow.h"

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/INetworkReq.h"
#include "core/login/RVPassLogin.h"
#include "core/network/NetworkModule.h"
#include "core/player/FullPlayerInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

void GuideBtnShow::Awake() {
  ComponentOf::Awake();
  ins_ = runtime::Ref<GuideBtnShow>(this);
}

void GuideBtnShow::OnDestroy() {
  // A newer instance may have registered itself in Awake already; its entry must survive the end
  // of the old one.
  if (ins_.get() == this) ins_.reset();
  ComponentOf::OnDestroy();
}

void GuideBtnShow::Check() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Config || !c->Config->TVMode || !c->Player) return;
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", c->Player->ID);
  // The board may be destroyed before the reply comes. The static showGuide is still updated then,
  // and only the call to Show is skipped.
  runtime::Ref<GuideBtnShow> self(this);
  core::INetworkReq::Current().Req(
      "User.GetUserInfo", param, true, [self](const framework::RPCResp& resp) {
        if (!resp.Success() || !resp.Ret || !resp.Ret->IsObject()) return;
        core::FullPlayerInfo info(*resp.Ret);
        core::Client* c = core::Client::Ins();
        const int need = c && c->System ? c->System->NeedGameCount : 30;
        // With the fallback of 30, a total of 29 stops here and 30 goes on. Stopping leaves
        // showGuide at its earlier value.
        if (info.TotalGame() < need) return;
        showGuide = c && c->Config && c->Config->Guide;
        if (self) self->Show();
      });
}

// showGuide is shared by all instances while defaultClick belongs to one, so a new board can open
// the dialog by itself once more.
void GuideBtnShow::Show() {
  if (!showGuide) return;
  if (!defaultClick) {
    GuideMobileDialog::Show();
    defaultClick = true;
  }
  if (childObj) childObj->SetActive(true);
}

void GuideBtnShow::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("childObj", runtime::SlotFor(childObj));
}

void GuideMobileDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames);
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/GuideMobileDialog on");
  }
}

void GuideMobileDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void GuideMobileDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  core::Client* c = core::Client::Ins();
  // Stays empty while there is no network module or no token; the address is built all the same.
  const std::string gameToken =
      c && c->Network && c->Network->Token ? *c->Network->Token : std::string();
  framework::QRImage qr = framework::QRGenerator::EncodeString(
      framework::OrrinCenter::GetBindUrl(core::RVPassLogin::AppID, core::RVPassLogin::Token,
                                         gameToken),
      {0, 0, 0, 255}, {255, 255, 255, 255});
  modules_ = qr.modules;
  if (!qr.ok()) {
    runtime::Log::Warning("[Guide] the bind page's code could not be made");
    return;
  }
  if (imgQRCode) {
    // The dialog owns the texture it set, so the old one is released before its handle is
    // overwritten; otherwise each showing would leak one.
    if (imgQRCode->texture().valid()) framework::UiTextures::Release(imgQRCode->texture());
    imgQRCode->SetTexture(qr.texture);
  }
}

void GuideMobileDialog::OnDestroy() {
  // Releases the last code, which no later showing will replace.
  if (imgQRCode && imgQRCode->texture().valid())
    framework::UiTextures::Release(imgQRCode->texture());
  ComponentOf::OnDestroy();
}

void GuideMobileDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("imgQRCode", runtime::SlotFor(imgQRCode));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
