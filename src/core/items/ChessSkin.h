#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// A board skin. A use puts it on through the server, which decides
// whether the player may; the skin module then takes it as the one in use.
class ChessSkin final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
