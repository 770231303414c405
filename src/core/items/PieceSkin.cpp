/*
 * Wears a piece skin through the shared SendSkinUse; the amount is ignored.
 */
#include "core/items/PieceSkin.h"

#include <utility>

namespace xq::core {

void PieceSkin::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  SendSkinUse("Item.UseSkin", std::move(onDone));
}

}  // namespace xq::core
