/*
 * Sets an image's sprite from the saved names, either through a language-converted atlas path or
 * by wrapping a single picture in an atlas of its own. Awake runs ReAssign, which can be called
 * again after the names change.
 */
#include "framework/rebind/ImageSpriteReassign.h"

#include <SDL.h>

#include <memory>

#include "framework/localisation/LResources.h"

namespace xq::framework {

namespace {

// A picture shown whole: an atlas named after the picture's resource path
// (which is what the renderer loads) holding one sprite that covers it.
runtime::Sprite WholePicture(const std::string& path, const std::string& name) {
  runtime::AssetPtr picture = LResources::Load(path, runtime::AssetType::Picture);
  SDL_Surface* surface = picture ? picture->Picture() : nullptr;
  if (!surface) return {};
  // The sheet takes the path the picture was actually loaded from, which may differ from the
  // requested one because the lookup depends on the language.
  auto atlas = std::make_shared<runtime::SpriteSheet>(picture->path());
  runtime::SpriteRect rect;
  rect.rect = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
  atlas->Add(name, rect);
  runtime::Sprite sprite;
  sprite.atlas = std::move(atlas);
  sprite.name = name;
  sprite.rect = rect;
  return sprite;
}

}  // namespace

void ImageSpriteReassign::ReAssign() {
  if (!image) image = GetComponent<runtime::Image>();
  if (!image) return;
  if (!atlasPath.empty()) {
    image->SetSprite(Localization::ConvertAssetPath(atlasPath), spriteName);
  } else {
    if (spriteName.empty()) return;
    runtime::Sprite sprite = WholePicture(spriteName, spriteName);
    // Returning here also skips the resize, so the image keeps both its sprite and its size.
    if (!sprite.valid()) return;
    image->SetSprite(std::move(sprite));
  }
  // Comes after SetSprite because the native size is that of the new sprite.
  if (autoResize) image->SetNativeSize();
}

void ImageSpriteReassign::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.String("atlasPath", atlasPath);
  v.String("spriteName", spriteName);
  v.Bool("autoResize", autoResize);
  v.Reference("image", runtime::SlotFor(image));
}

}  // namespace xq::framework
