/*
 * Carries the house-ad dialog from opening to the caller's answer. Show passes the callback
 * through the UI stack to OnUIShowArgs, which wraps it in a fresh Pending and starts loading the
 * ad's pictures. GetReward or OnUIClose then settles that Pending. It is shared with the claim's
 * callback, so the answer still arrives when the dialog is gone, and its identity tells one
 * showing from the next.
 */
#include "core/ads/RuvelAdDialog.h"

#include <SDL2/SDL.h>

#include <utility>

#include "core/ads/AdsModule.h"
#include "core/ads/RuvelAdInfo.h"
#include "core/client/Client.h"
#include "core/links/PlayerLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/SurfaceTexture.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

using runtime::Log;

namespace {

AdsModule* Ads() {
  Client* c = Client::Ins();
  return c ? c->Ads : nullptr;
}

}  // namespace

// Answers at most once: the callback is taken out before it runs, so a second Answer, or one made
// from inside the callback, finds nothing to call.
void RuvelAdDialog::Pending::Answer(bool result) {
  claiming = false;
  if (auto cb = std::move(onReward)) {
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; GetReward
    // tests it.
    onReward = nullptr;
    cb(result);
  }
}

RuvelAdDialog::RuvelAdDialog() { SetShowArgsHandler(&RuvelAdDialog::OnUIShowArgs); }

// Copies the base only. The widget references, ad, picture handle, timer and pending answer start
// empty, so two dialogs never release the same picture.
RuvelAdDialog::RuvelAdDialog(const RuvelAdDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&RuvelAdDialog::OnUIShowArgs);
}

void RuvelAdDialog::Show(OnReward onReward) {
  AdsModule* ads = Ads();
  if (!ads || !ads->RuvelAdInfo()) return;
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/RuvelAdDialog on");
    return;
  }
  menu->Overlay(UINames, framework::MakeArgs(std::move(onReward)));
}

void RuvelAdDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<RuvelAdDialog>();
  AdsModule::OpenRuvelAdDialog = [](OnReward onReward) { Show(std::move(onReward)); };
}

void RuvelAdDialog::Awake() {
  if (btnBack) btnBack->onClick.AddListener([this] { OnCloseClick(); }, Token());
  if (btnReward) btnReward->onClick.AddListener([this] { GetReward(); }, Token());
}

void RuvelAdDialog::OnUIShowArgs(OnReward onReward) {
  // A new object per showing: a claim left over from an earlier showing still holds the old one
  // and cannot close this one.
  pending_ = std::make_shared<Pending>();
  pending_->onReward = std::move(onReward);
  AdsModule* ads = Ads();
  info = ads ? ads->RuvelAdInfo() : nullptr;
  // Emptying picture_ also makes ShowPictures upload again, which it skips while a picture is
  // held.
  ReleasePicture();
  if (img) img->SetTexture({});
  if (QRCode) QRCode->SetTexture({});
  const bool install = info && info->ADType == RuvelAdType::Install;
  if (goInstall) goInstall->SetActive(install);
  if (goView) goView->SetActive(info && info->ADType == RuvelAdType::View);
  if (btnBack) btnBack->gameObject().SetActive(false);
  // Opened at 0 s and again at 2 s, the first timer would show the button at 3 s instead of 5 s.
  if (backTimer_) runtime::FrameLoop::Ins().Cancel(backTimer_);
  backTimer_ = runtime::FrameLoop::Ins().After(
      kBackDelay,
      [this] {
        if (btnBack) btnBack->gameObject().SetActive(true);
      },
      Token());
  if (!info) return;
  // Weak, because the callback is handed to the ad itself, where a strong pointer could keep the
  // ad alive.
  std::weak_ptr<RuvelAdInfo> shown = info;
  info->LoadADTextureAysnc([this, alive = Token(), shown] {
    // The token is tested first, since info belongs to the dialog. A late picture is dropped once
    // another ad is shown.
    if (alive.expired() || shown.lock() != info) return;
    ShowPictures();
  });
}

void RuvelAdDialog::ShowPictures() {
  // Also covers a closed dialog whose ad is gone: both pointers compared in the load callback are
  // then null and count as equal.
  if (!info) return;
  if (img && info->ADTexture && !picture_.valid()) {
    picture_ = framework::UploadSurface(info->ADTexture->Picture());
    img->SetTexture(picture_);
  }
  if (QRCode && info->QRCodeTexture.ok()) QRCode->SetTexture(info->QRCodeTexture.texture);
}

// Can be repeated: the handle is emptied, so OnUIClose followed by OnDestroy releases the picture
// once.
void RuvelAdDialog::ReleasePicture() {
  if (picture_.valid()) framework::UiTextures::Release(picture_);
  picture_ = {};
}

void RuvelAdDialog::GetReward() {
  if (!pending_ || !pending_->onReward || pending_->claiming || !info) return;
  if (info->IsRewarded) {
    PlayerLinks::ShowTip(framework::LocalizedUtil::t("RuvelAdDialog_Rewarded_Tip"));
    return;
  }
  // Set before the request, so further clicks send no second claim and OnUIClose leaves the answer
  // to this one.
  pending_->claiming = true;
  // The claim answers the caller even when the dialog went in the meantime.
  std::shared_ptr<Pending> pending = pending_;
  info->GetReward([this, alive = Token(), pending](bool result) {
    // Closes while claiming is still true; otherwise OnUIClose would take the claim for abandoned
    // and post false.
    if (!alive.expired() && pending == pending_) Close();
    pending->Answer(result);
  });
}

void RuvelAdDialog::OnCloseClick() {
  // A claim under way closes the dialog itself when it ends.
  if (!pending_ || pending_->claiming) return;
  Close();
}

void RuvelAdDialog::Close() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  framework::UIGroup* mine = Group();
  if (!menu || !mine) return;
  if (menu->IsTopLayer(mine)) {
    menu->Back(true);
  } else {
    // With other layers on top, the dialog is popped only if it has become the top one, so that
    // Back does not close another screen.
    menu->BackTo(mine, true);
    if (menu->IsTopLayer(mine)) menu->Back(true);
  }
}

void RuvelAdDialog::OnUIClose() {
  ComponentOf::OnUIClose();
  if (pending_ && !pending_->claiming) {
    // Answered once the dialog is gone, as the other dialogs' dismissals are.
    std::shared_ptr<Pending> pending = std::move(pending_);
    runtime::FrameLoop::Ins().Post([pending] { pending->Answer(false); });
  }
  // Drops only the dialog's share; a claim under way keeps its own and answers through it.
  pending_.reset();
  if (img) img->SetTexture({});
  ReleasePicture();
  info.reset();
  if (AdsModule* ads = Ads()) ads->CloseRuvelAd();
}

void RuvelAdDialog::OnDestroy() { ReleasePicture(); }

void RuvelAdDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("img", runtime::SlotFor(img));
  v.Reference("QRCode", runtime::SlotFor(QRCode));
  v.Reference("btnBack", runtime::SlotFor(btnBack));
  v.Reference("btnReward", runtime::SlotFor(btnReward));
  v.Reference("goInstall", runtime::SlotFor(goInstall));
  v.Reference("goView", runtime::SlotFor(goView));
}

}  // namespace xq::core
