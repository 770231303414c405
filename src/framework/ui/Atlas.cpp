/*
 * Builds a lookup from sprite name to sprite, and gives the sprite sheet library a loader that
 * reads a sheet by its tag. FromAtlas fills the parallel arrays from a loaded sheet and finishes
 * with Rebuild. GetSprite sees only Dics, so a change to the arrays shows after the next Rebuild.
 */
#include "framework/ui/Atlas.h"

#include "framework/localisation/LResources.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Graphic.h"

namespace xq::framework {

using runtime::Log;

void Atlas::Rebuild() {
  Dics.clear();
  // Entries beyond the shorter array have no partner and are left out: 3 sprites with 2 names give
  // at most 2 entries.
  size_t n = std::min(Sprites.size(), SpriteNames.size());
  for (size_t i = 0; i < n; i++) {
    const std::string& name = SpriteNames[i];
    if (!Sprites[i].valid()) {
      Log::Error("null sprite for " + name);
      continue;
    }
    Dics.emplace(name, Sprites[i]);  // keeps the first of a repeated name
  }
}

// The pointer leads into Dics, so it must not be kept across a Rebuild or beyond the atlas's life.
const runtime::Sprite* Atlas::GetSprite(const std::string& spriteName) const {
  auto it = Dics.find(spriteName);
  return it == Dics.end() ? nullptr : &it->second;
}

Atlas Atlas::FromAtlas(std::shared_ptr<const runtime::SpriteSheet> atlas) {
  Atlas out;
  out.SpriteAtlas = atlas;
  if (atlas) {
    for (const auto& [name, rect] : atlas->sprites()) {
      out.Sprites.push_back(runtime::Sprite{atlas, name, rect});
      out.SpriteNames.push_back(name);
    }
  }
  out.Rebuild();
  return out;
}

void AtlasLoader::Init() {
  runtime::SpriteSheetLibrary::SetLoader(
      [](const std::string& tag) -> std::shared_ptr<const runtime::SpriteSheet> {
        Log::Info("请求图集" + tag);
        runtime::AssetPtr asset = LResources::Load(tag, runtime::AssetType::Text);
        if (!asset) {
          Log::Error("[UI] no atlas at " + tag);
          return nullptr;
        }
        return runtime::ParseSpriteSheet(tag, std::string(asset->text()), asset->file());
      });
}

}  // namespace xq::framework
