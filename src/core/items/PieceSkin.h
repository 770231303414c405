#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// A piece skin. A use puts it on through the server, which decides
// whether the player may; the skin module then takes it as the one in use.
class PieceSkin final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
