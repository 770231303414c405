/*
 * Sends the card's id, but not the amount, and puts the count from the reply into the bag.
 */
#include "core/items/ResetCard.h"

#include <utility>

namespace xq::core {

void ResetCard::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", ID);
  SendUse(
      "Item.UseResetGame", param,
      [](const json::JTokenPtr& result) { ApplyAmount(core::ItemType::ResetCard, result); },
      std::move(onDone));
}

}  // namespace xq::core
