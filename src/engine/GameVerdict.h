#pragma once

#include "engine/CChessPosition.h"
#include "engine/GameEnums.h"

// The end-of-game rules after a ply: mate, no attacking pieces, the 100-ply
// rule, repetition draws and forbidden perpetual checks, each by game mode.

namespace xq::engine {

struct RepVerdict {
  // 0 no verdict, 1 one-sided perpetual check, 2 draw by repetition.
  int code = 0;
  // For code 1 the side that gave every check, else SIDE_NONE.
  int culprit = SIDE_NONE;
};

struct GameVerdict {
  GameResult result = GameResult::None;
  // For a GiveUp by perpetual check the side that loses, else SIDE_NONE.
  int culprit = SIDE_NONE;
};

// Whether the current position stands for the third time in the reversible
// stretch, and who is to blame. Reads the position only.
RepVerdict CheckRep(const CChessPosition& pos, GameMode mode);

// The result of the position after the last ply. The mate test makes and
// takes back moves; the position is left as it was.
GameVerdict CheckResult(CChessPosition& pos, GameMode mode);

}  // namespace xq::engine
