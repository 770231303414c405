/*
 * Carries one loaded resource and turns picture bytes into a surface on demand. The destructor
 * frees that surface, so a pointer from Picture() must not outlive the asset.
 */
#include "runtime/res/Asset.h"

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/core/Log.h"

namespace xq::runtime {

const char* AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Text:
      return "text";
    case AssetType::Bytes:
      return "bytes";
    case AssetType::Layout:
      return "layout";
    case AssetType::Picture:
      return "picture";
    case AssetType::Font:
      return "font";
    case AssetType::Audio:
      return "audio";
  }
  return "?";
}

Asset::Asset(AssetType type, std::string path, std::string file, std::string bytes)
    : type_(type), path_(std::move(path)), file_(std::move(file)), bytes_(std::move(bytes)) {}

Asset::~Asset() {
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* Asset::Picture() {
  if (decodeTried_) return surface_;
  // Set before the attempt, so a failure is remembered too: later calls return null without
  // decoding or logging again.
  decodeTried_ = true;
  if (bytes_.empty()) {
    Log::Error("[Res] picture " + path_ + " is empty");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 tells IMG_Load_RW to close rw itself, even when decoding fails.
  if (rw) surface_ = IMG_Load_RW(rw, 1);
  if (!surface_) Log::Error("[Res] picture " + path_ + " cannot be decoded: " + IMG_GetError());
  return surface_;
}

}  // namespace xq::runtime
