/*
 * Sends the number of cards to spend, without an id, and puts the count from the reply into the
 * bag.
 */
#include "core/items/TipCard.h"

#include <utility>

namespace xq::core {

void TipCard::OnUse(int amount, const ItemArgs&, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("amount", amount);
  SendUse(
      "Item.UseTipCard", param,
      [](const json::JTokenPtr& result) { ApplyAmount(core::ItemType::TipCard, result); },
      std::move(onDone));
}

}  // namespace xq::core
