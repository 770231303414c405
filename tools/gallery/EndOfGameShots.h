#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// The local result dialog with each banner, with and without the next
// button and after a video; the undo button greyed and with its badge.
std::vector<BoardPartShot> EndOfGameShots();

}  // namespace xq::gallery
