/*
 * Passes the screens' ad requests to the native bridge and, in television mode, runs house ads
 * through RuvelAds. Init installs two global banner hooks that point at this module, and Destroy
 * takes them away. The house-ad client exists only between a television-mode Ready and Destroy, so
 * the house-ad methods treat a null client as no ad.
 */
#include "core/ads/AdsModule.h"

#include <sstream>
#include <utility>

#include "core/ads/RuvelAdInfo.h"
#include "core/ads/RuvelAds.h"
#include "core/client/Client.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/player/PlayerModule.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/core/Log.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Scene.h"

namespace xq::core {

using runtime::Log;

namespace {

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

AdsModule::AdsModule() = default;
AdsModule::~AdsModule() = default;

bool AdsModule::TVMode() {
  Client* c = Client::Ins();
  return c && c->Config && c->Config->TVMode;
}

bool AdsModule::IsSuppressed() {
  Client* c = Client::Ins();
  // Without a client there is no player to exempt, so ads count as allowed.
  if (!c) return false;
  if (c->VIP && c->VIP->IsVip()) return true;
  return c->Player && c->Player->RemoveAdv > 0;
}

void AdsModule::Init(const framework::JsonLiteDB&, Done done) {
  if (done) done();
  // The hook keeps a raw pointer to this module, so it must not outlive it; the same holds for
  // HideBanner below.
  framework::BannerAds::SetRequest([this](const std::string& placement, bool top) {
    ShowBanner(placement, nullptr, nullptr, top);
  });
  StartLinks::Ins().HideBanner = [this] { HideBanner(); };
  NativeModule::InitAds();
}

void AdsModule::Ready() {
  if (!TVMode()) return;
  ruvelAds_ = std::make_unique<RuvelAds>();
  ruvelAds_->Init();
}

void AdsModule::Destroy() {
  // The hooks go first, so no banner request can reach the module while the rest is taken down.
  framework::BannerAds::SetRequest(nullptr);
  StartLinks::Ins().HideBanner = nullptr;
  ruvelAds_.reset();
  life_.Reset();
}

void AdsModule::ShowBanner(const std::string& placement, Handler start, Handler finish,
                           bool isTop) {
  // A suppressed request ends silently: neither start nor finish is called.
  if (IsSuppressed()) return;
  Client* c = Client::Ins();
  if (c && c->Native)
    c->Native->ShowBannerAds(placement, std::move(start), std::move(finish), isTop);
}

void AdsModule::HideBanner() { NativeModule::HideBannerAds(); }

void AdsModule::ShowInter(const std::string& placement, Handler start, Handler finish) {
  // AdService has already counted the call by now, and its callbacks do not run when this returns.
  if (IsSuppressed()) return;
  Client* c = Client::Ins();
  if (c && c->Native) c->Native->ShowInterAds(placement, std::move(start), std::move(finish));
}

bool AdsModule::IsVideoReady(const std::string& placement) {
  return NativeModule::IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, Handler start, Handler finish) {
  Client* c = Client::Ins();
  if (c && c->Native) {
    c->Native->ShowVideoAds(placement, std::move(start), std::move(finish));
    return;
  }
  // No bridge: answered as a host that refuses would, so the caller goes on.
  Log::Error("[AdModule]:ShowVideo without the native module");
  // Only finish is called, never start. AdService reads the null answer as not watched.
  if (finish) finish(nullptr);
}

void AdsModule::ShowNative(const runtime::RectTransform* rect, const std::string& placement) {
  // Suppression is tested before the rectangle, so a null one is logged only when an ad could have
  // been shown.
  if (IsSuppressed()) return;
  if (!rect) {
    Log::Error("[AdModule]:ShowNative Rect is NULL");
    return;
  }
  NativeModule::ShowNativeAds(placement, GetCornerInfo(*rect));
}

// Sent whether or not the ads are suppressed now: a native ad shown before the
// player became VIP must still be taken down.
void AdsModule::HideNative() { NativeModule::HideNativeAds(); }

void AdsModule::ShowFloat(const runtime::RectTransform* rect, const std::string& placement) {
  if (IsSuppressed()) return;
  if (!rect) {
    Log::Error("[AdModule]:ShowFloat Rect is NULL");
    return;
  }
  NativeModule::ShowFloatAds(placement, GetCornerInfo(*rect));
}

void AdsModule::HideFloat() { NativeModule::HideFloatAds(); }

void AdsModule::ShowBox(const runtime::RectTransform* rect, const std::string& placement) {
  if (!rect) {
    Log::Error("[AdModule]:ShowBox Rect is NULL");
    return;
  }
  NativeModule::ShowBoxAds(placement, GetCornerInfo(*rect));
}

void AdsModule::HideBox() { NativeModule::HideBoxAds(); }

// Sends the IsRemoveAds field as it stands; VIP status and ad-free time are not consulted here.
void AdsModule::UpdateAdsConfig() {
  json::JObjectPtr info = json::JObject::New();
  info->Add("IsRemoveAds", IsRemoveAds);
  NativeModule::UpdateAdsConfig(info);
}

std::string AdsModule::GetCornerInfo(const runtime::RectTransform& rect) {
  runtime::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  const runtime::Scene& scene = runtime::Scene::Ins();
  // A screen size of 0 is replaced by 1 to avoid dividing by zero.
  const double w = scene.ScreenWidth() > 0 ? scene.ScreenWidth() : 1;
  const double h = scene.ScreenHeight() > 0 ? scene.ScreenHeight() : 1;
  const double px = corners[1].x / w, py = corners[1].y / h;
  const double qx = corners[3].x / w, qy = corners[3].y / h;
  return Number(px) + "|" + Number(1 - py) + "|" + Number(qx - px) + "|" + Number(py - qy);
}

// --- house ads

std::shared_ptr<core::RuvelAdInfo> AdsModule::RuvelAdInfo() const {
  return ruvelAds_ ? ruvelAds_->AdInfo : nullptr;
}

bool AdsModule::IsRuvelAdReady() const { return ruvelAds_ && ruvelAds_->IsShow(); }

// Opens the dialog at once for an ad in hand that has not been rewarded; otherwise it fetches one
// behind the wait tip. Outside television mode it returns without calling onReward.
void AdsModule::ShowRuvelAd(std::function<void(bool)> onReward) {
  if (!TVMode() || !ruvelAds_) return;
  if (auto info = ruvelAds_->AdInfo; info && !info->IsRewarded) {
    OpenDialog(std::move(onReward));
    return;
  }
  framework::WaitTip::Show();
  // The callback holds only onReward and not this module, which works because OpenDialog is
  // static.
  ruvelAds_->GetAd([onReward = std::move(onReward)](bool ok, std::shared_ptr<core::RuvelAdInfo>,
                                                    const std::string& error) {
    // Hidden before the result is looked at, so the wait tip goes away on failure too.
    framework::WaitTip::Hide();
    if (ok) {
      OpenDialog(onReward);
      return;
    }
    PlayerLinks::ShowTip(error);
    if (onReward) onReward(false);
  });
}

void AdsModule::OpenDialog(std::function<void(bool)> onReward) {
  if (OpenRuvelAdDialog) {
    OpenRuvelAdDialog(std::move(onReward));
    return;
  }
  Log::Warning("[AdModule] no house-ad dialog registered");
  // Answers false so that the caller is not left waiting for a dialog that cannot open.
  if (onReward) onReward(false);
}

void AdsModule::CloseRuvelAd() {
  // Calls GetAd without a callback, so no wait tip, dialog or error tip follows from here.
  if (TVMode() && ruvelAds_) ruvelAds_->GetAd(nullptr);
}

}  // namespace xq::core
