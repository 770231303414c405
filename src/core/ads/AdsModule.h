#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/ads/AdService.h"
#include "core/links/BaseModule.h"
#include "core/native/NativeDelegate.h"
#include "runtime/core/Lifetime.h"

namespace xq::runtime {
class RectTransform;
}

namespace xq::core {

class RuvelAds;
class RuvelAdInfo;

// The ads every screen asks for: banner, interstitial, rewarded video,
// native, float and box ads shown by the host's ad networks, and in
// television builds the house ads. Banner, interstitial, native and float ads
// are suppressed while the player is VIP or has ad-free time left, tested at
// each call; rewarded videos and box ads never are. Hiding always reaches the
// host, so an ad shown before the suppression began can still be taken down.
class AdsModule : public BaseModule {
 public:
  using Handler = NativeDelegate::Handler;

  // Placements the screens pass.
  static constexpr const char* OpenCount = "OpenCount";
  static constexpr const char* LocalGameOver = "LocalGameOver";
  static constexpr const char* OpenLuckyTurn = "OpenLuckyTurn";
  static constexpr const char* DailyEndGameOver = "DailyEndGameOver";
  static constexpr const char* OpenOnlineGameOver = "OpenOnlineGameOver";
  static constexpr const char* QuitFromBoard = "QuitFromBoard";

  AdsModule();
  ~AdsModule() override;

  // Lets the next module start, then asks the host to set up its networks;
  // the shared dialogs' banner request goes to this module from now on.
  void Init(const framework::JsonLiteDB& db, Done done) override;
  // Television builds: creates the house-ad client and fetches one ad.
  void Ready() override;
  void Destroy() override;

  // VIP or ad-free time left: no banner, interstitial, native or float ads.
  static bool IsSuppressed();

  void ShowBanner(const std::string& placement, Handler start = nullptr, Handler finish = nullptr,
                  bool isTop = false);
  void HideBanner();
  void ShowInter(const std::string& placement, Handler start = nullptr, Handler finish = nullptr);
  bool IsVideoReady(const std::string& placement);
  void ShowVideo(const std::string& placement, Handler start, Handler finish);
  // Our screens have no cameras: world space is screen pixels.
  void ShowNative(const runtime::RectTransform* rect, const std::string& placement);
  void HideNative();
  void ShowFloat(const runtime::RectTransform* rect, const std::string& placement);
  void HideFloat();
  void ShowBox(const runtime::RectTransform* rect, const std::string& placement);
  void HideBox();
  void UpdateAdsConfig();

  // The rectangle as "left|top|width|height" in fractions of the screen,
  // top measured from the top edge.
  static std::string GetCornerInfo(const runtime::RectTransform& rect);

  // --- house ads (television builds; nothing elsewhere)
  RuvelAds* GetRuvelAds() { return ruvelAds_.get(); }
  // The current house ad, or null.
  std::shared_ptr<core::RuvelAdInfo> RuvelAdInfo() const;
  bool IsRuvelAdReady() const;
  void ShowRuvelAd(std::function<void(bool)> onReward);
  void CloseRuvelAd();

  // The house-ad dialog, registered by the screens that show it: opens over
  // the current screen with the reward callback. Until it registers a house
  // ad cannot be shown (logged; onReward(false)).
  static inline std::function<void(std::function<void(bool)> onReward)> OpenRuvelAdDialog;

  // Reported to the host by UpdateAdsConfig.
  bool IsRemoveAds = false;
  // The screens' interstitial cap and rewarded videos.
  AdService Service;

 private:
  static bool TVMode();
  static void OpenDialog(std::function<void(bool)> onReward);

  std::unique_ptr<RuvelAds> ruvelAds_;
  runtime::Lifetime life_;
};

}  // namespace xq::core
