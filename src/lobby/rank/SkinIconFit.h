#pragma once

#include "core/items/ItemType.h"

namespace xq::runtime {
class Image;
}

namespace xq::lobby {

// Shows a skin on the pair of pictures within the box the layout gave the
// picture: the skin module sizes a sprite to its own size, which may be
// larger than the slot, so a larger one is scaled down to fit.
void ShowSkinFitted(runtime::Image* icon, runtime::Image* boardIcon, core::ItemType type,
                    int skinId);

}  // namespace xq::lobby
