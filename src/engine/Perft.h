#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/CChessPosition.h"

// Node counts of the legal-move tree, the standard check of move generation.
// The last ply is counted in bulk (its moves are tested, not played).

namespace xq::engine {

std::uint64_t Perft(CChessPosition& pos, int depth);

// The count below each legal root move, in generation order.
std::vector<std::pair<int, std::uint64_t>> PerftDivide(CChessPosition& pos, int depth);

}  // namespace xq::engine
