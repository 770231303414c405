#pragma once

#include <string>

#include "engine/CChessPosition.h"

// Small helpers shared by the engine tests.

namespace xq::engine::test {

inline int Sq(int x, int y) { return CChessUtil::COORD_XY(x, y); }
inline int Mv(int x0, int y0, int x1, int y1) { return CChessUtil::MOVE(Sq(x0, y0), Sq(x1, y1)); }

inline CChessPosition FromFen(const std::string& fen) {
  CChessPosition pos;
  pos.ParseFen(fen);
  return pos;
}

// The book shipped in assets/, as the app would read it.
std::string RepoBookPath();

}  // namespace xq::engine::test
