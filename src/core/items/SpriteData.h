#pragma once

#include <string>

namespace xq::core {

// One row of the "Icon" table: a sprite of an atlas that items and offers
// refer to by ID. IsValid is fixed when the row is read: the atlas loads and
// holds a sprite of that name. Screens draw an icon only when it is valid.
struct SpriteData {
  int ID = 0;
  std::string AtlasName;
  std::string SpriteName;
  bool IsValid = false;
};

}  // namespace xq::core
