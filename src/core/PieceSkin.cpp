/*
 * Sends the skin's ID with a use request; the success callback holds the skin weakly and skips the
 * hook if it is gone.
 */
#include "core/PieceSkin.h"

#include <utility>

#include "core/PlayerHooks.h"

namespace xq::core {

void PieceSkin::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", ID);
  std::weak_ptr<ItemData> self = weak_from_this();
  SendUse(
      "Item.UseSkin", param,
      [self](const json::JTokenPtr&) {
        if (auto skin = self.lock()) PlayerHooks::SkinUseSuccess(*skin);
      },
      std::move(onDone));
}

}  // namespace xq::core
