/*
 * Passes each use to SendSkinUse, ignoring amount and arguments.
 */
#include "core/items/BackgroundSkin.h"

#include <utility>

namespace xq::core {

void BackgroundSkin::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  SendSkinUse("Item.UseSkin", std::move(onDone));
}

}  // namespace xq::core
