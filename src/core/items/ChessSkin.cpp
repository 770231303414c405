/*
 * Passes each use to SendSkinUse without amount or arguments.
 */
#include "core/items/ChessSkin.h"

#include <utility>

namespace xq::core {

void ChessSkin::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  SendSkinUse("Item.UseSkin", std::move(onDone));
}

}  // namespace xq::core
