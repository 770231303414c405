#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// The game board in its modes: a puzzle's title, a replay with its collect
// button, the daily panel, a waiting desk with both countdowns, a running
// desk with clocks, the red turn ring and the final countdown, the chat
// bubble with the wait tip, and a stall desk with its rule dialog.
std::vector<BoardPartShot> BoardModeShots();

}  // namespace xq::gallery
