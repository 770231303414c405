/*
 * Turns a service answer into a house ad, loads its picture, encodes its link as a QR code and
 * claims its reward. Both loaders check the address, run a DownloadTexture and end in SetPic,
 * which makes the QR code, so an ad whose picture failed gets no code from them. A set ADTexture
 * marks the loading as done. Requests may outlive the ad: the claim holds it weakly and the
 * download checks a lifetime token.
 */
#include "core/ads/RuvelAdInfo.h"

#include <cctype>
#include <utility>

#include "base/TextUtil.h"
#include "core/ads/RuvelAds.h"
#include "core/links/PlayerLinks.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::core {

using runtime::Log;

namespace {

// The host of an http(s) address, lower case; empty when there is none.
std::string HostOf(const std::string& url, size_t schemeEnd) {
  // Given "u@LocalHost:80/x" after the scheme, this cuts the path, then "u@", then ":80", and
  // returns "localhost".
  std::string authority = url.substr(schemeEnd);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // A bracketed IPv6 host contains colons itself, so it is handled before the port is cut; without
  // the closing bracket there is no host.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    return close == std::string::npos ? std::string()
                                      : base::ToLowerAscii(authority.substr(0, close + 1));
  }
  return base::ToLowerAscii(authority.substr(0, authority.find(':')));
}

}  // namespace

RuvelAdInfo::RuvelAdInfo(const json::JObject& data) {
  ID = data["id"]->OptInt(0);
  // Only 2 means View; a missing type or any other number becomes Install.
  ADType = data["type"]->OptInt(1) == 2 ? RuvelAdType::View : RuvelAdType::Install;
  ADUrl = data["url"]->OptString();
  ImageUrl = data["img"]->OptString();
  IsRewarded = data["rewarded"]->OptBool(false);
  texturePath = runtime::ResManager::Ins().paths().persistentDataDir + "/" + kImageFolder + "/" +
                std::to_string(ID);
}

// Writes the keys the constructor reads, so the result can be parsed back into an equal ad.
json::JObjectPtr RuvelAdInfo::ToJson() const {
  json::JObjectPtr j = json::JObject::New();
  j->Add("id", ID);
  j->Add("type", static_cast<int>(ADType));
  j->Add("url", ADUrl);
  j->Add("img", ImageUrl);
  j->Add("rewarded", IsRewarded);
  return j;
}

bool RuvelAdInfo::ImageUrlAllowed(const std::string& url) {
  const size_t scheme = base::WebSchemeLength(url);
  if (scheme == 8) return !HostOf(url, 8).empty();
  if (scheme != 7) return false;
  const std::string host = HostOf(url, 7);
  // Compared as a whole, so a longer name that merely starts with "localhost" is refused.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void RuvelAdInfo::GetReward(std::function<void(bool)> onDone) {
  runtime::WebForm form = RuvelAds::BaseForm();
  form.emplace_back("adv_id", std::to_string(ID));
  // The answer may come after the ad was replaced; onDone is called all the same, only the mark on
  // the ad is skipped.
  std::weak_ptr<RuvelAdInfo> weak = weak_from_this();
  RuvelAds::RequestAPI(
      form, RuvelAds::BaseUrl() + RuvelAds::kGetRewardPath,
      [weak, onDone = std::move(onDone)](bool ok, json::JTokenPtr data, const std::string& error) {
        if (!ok) {
          PlayerLinks::ShowTip(error);
          if (onDone) onDone(false);
          return;
        }
        if (auto self = weak.lock()) self->IsRewarded = true;
        const bool reward = data && data["reward"]->OptBool(false);
        if (onDone) onDone(reward);
      });
}

void RuvelAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
  // Here and on a refused address onDone runs before this method returns, so callers must have
  // their state ready before calling.
  if (ADTexture || ImageUrl.empty()) {
    if (onDone) onDone();
    return;
  }
  if (!ImageUrlAllowed(ImageUrl)) {
    Log::Error("Download Texture Fail! Error:house-ad pictures are fetched over https only");
    if (onDone) onDone();
    return;
  }
  // Kept as a member because the download continues after this method returns.
  download_ = std::make_unique<framework::DownloadTexture>(texturePath + "/", ImageUrl);
  download_->LoadAsync([this, alive = life_.Token(), onDone = std::move(onDone)] {
    if (alive.expired()) return;
    if (download_) SetPic(*download_);
    if (onDone) onDone();
  });
}

void RuvelAdInfo::LoadADTexture() {
  if (ADTexture || ImageUrl.empty()) return;
  if (!ImageUrlAllowed(ImageUrl)) {
    Log::Error("Download Texture Fail! Error:house-ad pictures are fetched over https only");
    return;
  }
  framework::DownloadTexture download(texturePath + "/", ImageUrl);
  download.Load();
  SetPic(download);
}

// On failure ADTexture stays unset, so a later load call tries again.
void RuvelAdInfo::SetPic(const framework::DownloadTexture& download) {
  // The downloader has logged why and cached a success.
  if (!download.Pic || !download.Pic->Picture()) {
    Log::Error("Download Texture Fail! Error:no picture from " + download.URL);
    return;
  }
  ADTexture = download.Pic;
  MergeQRCode();
}

void RuvelAdInfo::MergeQRCode() {
  if (ADUrl.empty()) return;
  QRCodeTexture = framework::QRGenerator::EncodeString(ADUrl, {0, 0, 0, 255}, {255, 255, 255, 255});
}

}  // namespace xq::core
