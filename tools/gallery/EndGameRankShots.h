#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// Both tabs of the daily endgame's rank dialog with sample ranks.
std::vector<BoardPartShot> EndGameRankShots();

}  // namespace xq::gallery
