#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/endgame/EndGameSolver.h"

namespace xq::engine {
class CChessPosition;
}

namespace xq::board {

// Checks that a puzzle position could arise in a game and can be played: one
// king per side inside its own palace, the kings not facing each other, every
// piece on a point its kind can reach, no more pieces of a kind than a side
// owns, red to move and black not in check. An empty reason means valid.
class EndGameValidator {
 public:
  static std::string CheckPosition(const engine::CChessPosition& pos);
  static std::string CheckFen(std::string_view fen);

  // Plays the list from the position (every move in range and legal) and
  // checks that it ends with black to move and no legal reply. Empty when so.
  static std::string CheckMateLine(std::string_view fen, const std::vector<int>& moves);

  // Everything a shipped level must pass: a valid position, its move list
  // (when present) legal and ending in mate, and a bounded search that finds
  // the mate. Empty when it passes; else every failure, joined by "; ".
  static std::string CheckLevel(std::string_view fen, const std::optional<std::vector<int>>& moves,
                                const EndGameSolver::Limits& limits,
                                EndGameSolver::Clock clock = {});
};

}  // namespace xq::board
