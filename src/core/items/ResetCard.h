#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// The reset card: clears the player's game record. A use asks the server, which
// answers with the count left.
class ResetCard final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
