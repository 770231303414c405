#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/SpriteSheet.h"

namespace xq::framework {

// A named set of sprites: parallel arrays of sprites and names, looked up
// through Dics, which Rebuild makes after loading.
class Atlas {
 public:
  std::shared_ptr<const runtime::SpriteSheet> SpriteAtlas;
  std::vector<runtime::Sprite> Sprites;
  std::vector<std::string> SpriteNames;
  std::map<std::string, runtime::Sprite> Dics;

  // A missing sprite is logged and skipped; for a repeated name the first wins.
  void Rebuild();
  // The sprite of that name, or null.
  const runtime::Sprite* GetSprite(const std::string& spriteName) const;
  // Every sprite of a loaded atlas, in name order.
  static Atlas FromAtlas(std::shared_ptr<const runtime::SpriteSheet> atlas);
};

// Answers the images' late atlas requests from the current language's
// resources: atlas "UI/Atlas/Common" is read from <lang>/UI/Atlas/Common.json.
class AtlasLoader {
 public:
  static void Init();
};

}  // namespace xq::framework
