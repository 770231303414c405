#pragma once

#include "core/items/ItemData.h"

namespace xq::core {

// The rename card: the server sets the nickname given as the first argument
// and answers with the name it stored and the count of cards left.
class ChangeNameCard final : public ItemData {
 public:
  using ItemData::ItemData;
  void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone) override;
};

}  // namespace xq::core
