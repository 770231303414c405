/*
 * Asks the server for a new name, then on the reply stores the name, saves the player's info,
 * applies the card count and triggers the change event, in that order.
 */
#include "core/items/ChangeNameCard.h"

#include <utility>

#include "core/client/Client.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"

namespace xq::core {

void ChangeNameCard::OnUse(int, const ItemArgs& args, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("name", args.empty() ? std::string() : args.front());
  SendUse(
      "Item.UseChangeName", param,
      [](const json::JTokenPtr& result) {
        // Looked up when the reply arrives, since the client or player module may be gone by then.
        Client* client = Client::Ins();
        PlayerModule* player = client ? client->Player : nullptr;
        // The name is in place before anyone hears of the change.
        if (player && player->Me() && result && result->IsObject()) {
          if (auto name = result->Item("name")->GetString()) player->Me()->Name = *name;
          player->SaveMyInfo();
        }
        ApplyAmount(core::ItemType::ChangeNameCard, result);
        PlayerModule::EventChangeName.Trigger();
      },
      std::move(onDone));
}

}  // namespace xq::core
