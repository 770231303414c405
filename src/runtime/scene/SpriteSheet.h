#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/scene/DrawList.h"

namespace xq::runtime {

// A named rectangle inside an atlas image, in atlas pixels (origin top-left).
// border (left, top, right, bottom) marks the nine-slice margins, all 0 when
// the sprite stretches as a whole.
struct SpriteRect {
  RectF rect;
  float borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
};

// An atlas is a PNG plus a JSON of named rectangles. An atlas is named by its
// resource path without extension ("UI/Atlas/Common" for Common.png and
// Common.json); draw commands carry that name and the backend loads the PNG.
// The scene only needs names and rectangles.
class SpriteSheet {
 public:
  SpriteSheet() = default;
  explicit SpriteSheet(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void Add(const std::string& sprite, SpriteRect r) { sprites_[sprite] = r; }
  // nullptr when the atlas has no such sprite.
  const SpriteRect* Find(const std::string& sprite) const {
    auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, SpriteRect>& sprites() const { return sprites_; }

 private:
  std::string name_;
  std::map<std::string, SpriteRect> sprites_;
};

// A reference from a widget to one sprite of one atlas. Empty when unset.
struct Sprite {
  std::shared_ptr<const SpriteSheet> atlas;
  std::string name;
  SpriteRect rect;
  bool valid() const { return atlas != nullptr; }
};

}  // namespace xq::runtime
