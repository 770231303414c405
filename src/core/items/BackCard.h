#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// The undo card: pays for taking back a move. A use asks the server, which
// answers with the count left.
class BackCard final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
