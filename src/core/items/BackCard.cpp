/*
 * Sends the amount with the undo request and passes the reply to ApplyAmount; no count is changed
 * here beforehand.
 */
#include "core/items/BackCard.h"

#include <utility>

namespace xq::core {

void BackCard::OnUse(int amount, const ItemArgs&, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("amount", amount);
  SendUse(
      "Item.UseUndo", param,
      [](const json::JTokenPtr& result) { ApplyAmount(core::ItemType::BackCard, result); },
      std::move(onDone));
}

}  // namespace xq::core
