#pragma once

#include <map>

#include "core/items/SpriteData.h"
#include "core/links/BaseModule.h"

namespace xq::core {

// The icon table ("Icon"), read once at start-up before the item table. Each
// row's atlas is loaded then, so whether an icon can be drawn is known before
// any screen opens.
class IconModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  // The row of the id, or the empty icon (never none).
  const SpriteData& Item(int id) const;

  // ID 0, empty names, not valid.
  static const SpriteData NullIcon;

  std::map<int, SpriteData> spriteDic;
};

}  // namespace xq::core
