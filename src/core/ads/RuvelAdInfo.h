#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/platform/DownloadTexture.h"
#include "framework/ui/QRGenerator.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/res/Asset.h"

namespace xq::core {

enum class RuvelAdType { Install = 1, View = 2 };

// One house ad: its picture, the link its QR code carries, and its reward,
// which the house-ad service grants once per ad.
class RuvelAdInfo : public std::enable_shared_from_this<RuvelAdInfo> {
 public:
  // Folder of the web-asset cache the pictures of all house ads go to.
  static constexpr const char* kImageFolder = "ADImages";

  // The ad of a service answer ("id", "type", "url", "img", "rewarded").
  explicit RuvelAdInfo(const json::JObject& data);

  int ID = 0;
  RuvelAdType ADType = RuvelAdType::Install;
  std::string ADUrl;
  std::string ImageUrl;
  bool IsRewarded = false;
  runtime::AssetPtr ADTexture;
  framework::QRImage QRCodeTexture;
  // "<persistent data>/ADImages/<ID>": the cache folder of the picture.
  std::string texturePath;

  json::JObjectPtr ToJson() const;

  // Claims the reward; onDone(reward) with the service's "reward", false on
  // failure (shown as a tip).
  void GetReward(std::function<void(bool)> onDone);
  // Loads the picture (from the cache, else the web) unless it is loaded or
  // there is none, then runs onDone; the picture is fetched only from https
  // addresses (plain http on loopback, for tests).
  void LoadADTextureAysnc(std::function<void()> onDone);
  // The same from the cache only.
  void LoadADTexture();
  // Keeps a downloaded picture and makes the QR code; logs a failure.
  void SetPic(const framework::DownloadTexture& download);
  void MergeQRCode();

  // Whether a picture address may be fetched for a house ad.
  static bool ImageUrlAllowed(const std::string& url);

 private:
  std::unique_ptr<framework::DownloadTexture> download_;
  runtime::Lifetime life_;
};

}  // namespace xq::core
