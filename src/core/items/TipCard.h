#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// The hint card: pays for a move hint. A use asks the server, which
// answers with the count left.
class TipCard final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
