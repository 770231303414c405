/*
 * Resolves avatar values to pictures and shows them on images. GetAvatar answers numbers from the
 * atlas, looks addresses up in the two caches and downloads the rest. SetAvatarForImage wraps it
 * with a request number per image, so that a late answer cannot cover a newer one, and Put draws
 * the result. The caches and the request table are static and shared by all callers.
 */
#include "game/board/AvatarManager.h"

#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/TextUtil.h"
#include "framework/platform/DownloadTexture.h"
#include "framework/platform/HttpManager.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/SurfaceTexture.h"
#include "runtime/core/Log.h"

namespace xq::game {

using runtime::Log;

std::map<std::string, AvatarPicture> AvatarManager::keepAvatars;
std::map<std::string, AvatarPicture> AvatarManager::cleanableAvatars;

namespace {

// The request each image last asked for; a late picture for an earlier one
// is dropped (a list cell recycled for another player).
std::map<const runtime::Image*, uint64_t>& ImageRequests() {
  // The key is compared but never dereferenced, so an entry may outlive its image.
  static std::map<const runtime::Image*, uint64_t> requests;
  return requests;
}
uint64_t nextRequest = 0;

}  // namespace

AvatarPicture AvatarManager::AtlasPicture(const std::string& name) {
  AvatarPicture pic;
  pic.sprite = runtime::SpriteSheetLibrary::GetSprite(kAtlas, name);
  return pic;
}

bool AvatarManager::IsWebAddress(const std::string& url) {
  return base::StartsWithNoCase(url, "http://") || base::StartsWithNoCase(url, "https://");
}

const AvatarPicture* AvatarManager::TryGetAvatar(const std::string& url) {
  if (auto it = keepAvatars.find(url); it != keepAvatars.end()) return &it->second;
  if (auto it = cleanableAvatars.find(url); it != cleanableAvatars.end()) return &it->second;
  return nullptr;
}

void AvatarManager::cleanAvatars() {
  // Textures are released before the map is cleared, because the entries hold the references
  // needed to release them.
  for (auto& [url, pic] : cleanableAvatars)
    if (pic.texture.valid()) framework::UiTextures::Release(pic.texture);
  cleanableAvatars.clear();
}

void AvatarManager::Reset() {
  cleanAvatars();
  for (auto& [url, pic] : keepAvatars)
    if (pic.texture.valid()) framework::UiTextures::Release(pic.texture);
  keepAvatars.clear();
  // A download still under way then finds no request for its image and leaves it alone, though its
  // picture is still cached.
  ImageRequests().clear();
}

void AvatarManager::GetAvatar(const json::JTokenPtr& urlOrNum, Callback callback, bool keep) {
  // The number 7 becomes the sprite "7", and the callback runs before GetAvatar returns.
  if (urlOrNum && urlOrNum->IsNumber()) {
    const AvatarPicture pic = AtlasPicture(std::to_string(urlOrNum->AsLong()));
    if (callback) callback(pic);
    return;
  }
  if (!urlOrNum || !urlOrNum->IsString()) {
    Log::Error(std::string(kBadValue) + (urlOrNum ? urlOrNum->ToString() : std::string("null")));
    return;
  }
  const std::string url = urlOrNum->AsString();
  // The keep flag matters only for a download: a cached address stays in whichever map already
  // holds it.
  if (const AvatarPicture* cached = TryGetAvatar(url)) {
    if (callback) callback(*cached);
    return;
  }
  if (!IsWebAddress(url)) {
    Log::Error("[Avatar] only http and https addresses are fetched: " + url);
    if (callback) callback(AtlasPicture(kPlaceholder));
    return;
  }
  framework::HttpManager::Ins().Get(
      url,
      [url, keep, callback](const std::optional<std::string>& error,
                            const runtime::WebTransfer& www) {
        // The checks run from transfer error to size to decoding, and the first failure sets the
        // reason. Success is judged by pic.picture alone, since the texture may be invalid without
        // a renderer.
        std::string why;
        AvatarPicture pic;
        if (error) {
          why = *error;
        } else if (www.Text().size() > framework::DownloadTexture::kMaxBytes) {
          why = "answer over the size limit";
        } else {
          auto asset = std::make_shared<runtime::Asset>(runtime::AssetType::Picture, url,
                                                        std::string(), www.Text());
          if (!asset->Picture()) {
            why = "not a picture";
          } else {
            pic.picture = asset;
            pic.texture = framework::UploadSurface(asset->Picture());
          }
        }
        if (!pic.picture) {
          Log::Error("[Avatar] " + url + " failed: " + why);
          if (callback) callback(AtlasPicture(kPlaceholder));
          return;
        }
        auto& cache = keep ? keepAvatars : cleanableAvatars;
        // Two downloads of one address can overlap, so an entry may already exist when the later
        // one arrives.
        if (auto it = cache.find(url); it != cache.end() && it->second.texture.valid())
          framework::UiTextures::Release(it->second.texture);
        cache[url] = pic;
        if (callback) callback(pic);
      },
      {}, framework::DownloadTexture::kTimeoutSeconds, framework::DownloadTexture::kMaxBytes);
}

bool AvatarManager::ShowsDownloaded(const runtime::Image& image) {
  const runtime::RectTransform* child = image.transform().Find(kWebChild);
  return child && child->gameObject().activeSelf();
}

void AvatarManager::Put(runtime::Image& image, const AvatarPicture& pic) {
  runtime::RectTransform* child = image.transform().Find(kWebChild);
  // The web child is switched off rather than destroyed, so the next downloaded picture can reuse
  // it.
  if (!pic.IsDownloaded()) {
    image.SetSprite(pic.sprite);
    if (child) child->gameObject().SetActive(false);
    return;
  }
  if (!child) {
    runtime::GameObject* web = runtime::GameObject::Create(kWebChild, &image.gameObject());
    child = &web->transform();
    // Anchors from 0 to 1 with no size delta stretch the child over the whole image, and without a
    // raycast target it does not take the image's clicks.
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({0, 0});
    web->AddComponent<runtime::RawImage>()->SetRaycastTarget(false);
  }
  if (auto* raw = child->gameObject().GetComponent<runtime::RawImage>())
    raw->SetTexture(pic.texture);
  child->gameObject().SetActive(true);
}

void AvatarManager::SetAvatarForImage(runtime::Image* image, const json::JTokenPtr& urlOrNum,
                                      std::function<void()> /*onDone*/, bool keep) {
  if (!image) return;
  Put(*image, AtlasPicture(kPlaceholder));
  const uint64_t request = ++nextRequest;
  // A value that is never answered leaves no request behind.
  const bool answered = urlOrNum && (urlOrNum->IsNumber() || urlOrNum->IsString());
  // The request is recorded before GetAvatar runs, because a number or cached address calls back
  // inside that call and must find its entry.
  if (answered)
    ImageRequests()[image] = request;
  else
    ImageRequests().erase(image);
  runtime::Ref<runtime::Image> target(image);
  GetAvatar(
      urlOrNum,
      [target, request,
       address = static_cast<const runtime::Image*>(image)](const AvatarPicture& pic) {
        auto& requests = ImageRequests();
        auto it = requests.find(address);
        // If the image asked for one avatar as request 5 and another as 6, the answer to 5 finds 6
        // here and stops, leaving the entry for the second answer.
        if (it == requests.end() || it->second != request) return;
        requests.erase(it);
        if (runtime::Image* img = target.get()) Put(*img, pic);
      },
      keep);
}

}  // namespace xq::game
