/*
 * Like PieceSkin, but rings have their own action, "Item.UseRing".
 */
#include "core/items/RingSkin.h"

#include <utility>

namespace xq::core {

void RingSkin::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  SendSkinUse("Item.UseRing", std::move(onDone));
}

}  // namespace xq::core
