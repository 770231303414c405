#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// The online lobby's tabs (counts, live rows, the filter open, the empty
// list's footer) and its field choice and coin shortage dialogs.
std::vector<BoardPartShot> OnlineLobbyShots();

}  // namespace xq::gallery
