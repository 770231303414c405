#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "json/JToken.h"
#include "runtime/res/Asset.h"
#include "runtime/scene/Graphic.h"

namespace xq::game {

// One avatar picture: a sprite of the avatar atlas, or a downloaded picture
// (its decoded bytes and, where a renderer is installed, its texture).
struct AvatarPicture {
  runtime::Sprite sprite;
  runtime::AssetPtr picture;
  runtime::TextureRef texture;
  bool IsDownloaded() const { return picture != nullptr; }
};

// Turns a player's avatar value into a picture: a number names a picture of
// the "Avatars" atlas (0 is the placeholder), a text is the address of a
// picture on the web, downloaded once and cached. Avatar addresses come from
// other players, so only http and https are fetched, with the time-out and
// size cap of the picture downloads, and anything that fails or does not
// decode as a picture leaves the placeholder.
class AvatarManager {
 public:
  static constexpr const char* kAtlas = "art/Avatars";
  static constexpr const char* kPlaceholder = "0";
  static constexpr const char* kBadValue = "参数只能是整数或url:";
  // The child a downloaded picture is drawn on, over the image.
  static constexpr const char* kWebChild = "WebAvatar";

  using Callback = std::function<void(const AvatarPicture&)>;

  // Delivers the picture of an avatar value: at once for a number or a cached
  // address, later for a download (the placeholder when it fails). A value
  // that is neither a number nor a text is logged and never called back.
  static void GetAvatar(const json::JTokenPtr& urlOrNum, Callback callback, bool keep);
  // Puts the placeholder on the image at once, then the avatar's picture when
  // it is ready, unless the image is gone or has since been asked for
  // another avatar. onDone is accepted and not called.
  static void SetAvatarForImage(runtime::Image* image, const json::JTokenPtr& urlOrNum,
                                std::function<void()> onDone, bool keep);
  // The cached picture of an address (kept ones first), or null.
  static const AvatarPicture* TryGetAvatar(const std::string& url);
  // Releases the pictures loaded without keep.
  static void cleanAvatars();
  // Drops both caches (tests).
  static void Reset();

  static AvatarPicture AtlasPicture(const std::string& name);
  // Whether an image shows a downloaded picture now (its web child is on).
  static bool ShowsDownloaded(const runtime::Image& image);

  static std::map<std::string, AvatarPicture> keepAvatars;
  static std::map<std::string, AvatarPicture> cleanableAvatars;

 private:
  static void Put(runtime::Image& image, const AvatarPicture& pic);
  static bool IsWebAddress(const std::string& url);
};

}  // namespace xq::game
