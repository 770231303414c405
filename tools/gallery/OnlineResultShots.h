#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// The online result over a finished desk game (a VIP's win, a loss with the
// add-score offer, a draw, a ranked game) and the store-review prompt.
std::vector<BoardPartShot> OnlineResultShots();

}  // namespace xq::gallery
