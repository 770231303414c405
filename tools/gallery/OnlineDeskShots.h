#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// A coin-field desk between games with its panel: alone while an opponent
// is matched, and ready with the opponent's ready countdown running; a
// stall guest's own ready box.
std::vector<BoardPartShot> OnlineDeskShots();

}  // namespace xq::gallery
