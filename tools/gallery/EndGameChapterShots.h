#pragma once

#include <vector>

#include "BoardPartShots.h"

namespace xq::gallery {

// The endgame chapter board (locked, open and passed chapters; the daily
// panel for a VIP and for others), both map editions, and the daily
// result after a first pass, a later pass and a failure.
std::vector<BoardPartShot> EndGameChapterShots();

}  // namespace xq::gallery
