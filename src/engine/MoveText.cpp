/*
 * Turns a packed move into four characters by subtracting the board's margins: square 170 (x 10, y
 * 10) becomes h2.
 */
#include "engine/MoveText.h"

#include "engine/CChessUtil.h"

namespace xq::engine {

std::string MoveText(int mv) {
  auto square = [](int sq) {
    std::string s;
    s += static_cast<char>('a' + CChessUtil::FILE_X(sq) - 3);
    s += static_cast<char>('0' + 12 - CChessUtil::RANK_Y(sq));
    return s;
  };
  return square(CChessUtil::SRC(mv)) + square(CChessUtil::DST(mv));
}

}  // namespace xq::engine
