/*
 * Converts engine squares to points of the board's local plane and back, using the grid origin and
 * spacing that SetCorners derives from two corner points. SqToPos and PosToSq must stay inverses,
 * with Flip as without.
 */
#include "board/CChessBoard.h"

#include <cmath>

namespace xq::board {

using runtime::Vector2;

void CChessBoard::SetCorners(Vector2 leftBottom, Vector2 rightTop) {
  squareLeft = leftBottom.x;
  squareTop = rightTop.y;
  // Nine files span eight gaps and ten ranks span nine.
  squareSizeX = (rightTop.x - leftBottom.x) / 8;
  squareSizeY = (rightTop.y - leftBottom.y) / 9;
}

void CChessBoard::Awake() {
  if (LeftBottom && RightTop) {
    auto lb = LeftBottom->localPosition(), rt = RightTop->localPosition();
    SetCorners({lb.x, lb.y}, {rt.x, rt.y});
  }
}

Vector2 CChessBoard::SqToPos(int sq) const {
  // Half a turn maps square 51 to 203 and back, matching the 203 in PosToSq.
  if (Flip) sq = 254 - sq;
  int x = (sq & 15) - 3, y = (sq >> 4) - 3;
  return {squareLeft + x * squareSizeX, squareTop - y * squareSizeY};
}

int CChessBoard::PosToSq(float px, float py) const {
  int x = static_cast<int>(std::nearbyint((px - squareLeft) / squareSizeX));
  int y = static_cast<int>(std::nearbyint((squareTop - py) / squareSizeY));
  return Flip ? 203 - x - 16 * y : x + 16 * y + 51;
}

int CChessBoard::WorldPosToSq(Vector2 world) const {
  Vector2 local = transform().InverseTransformPoint(world);
  return PosToSq(local.x, local.y);
}

void CChessBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf<CChessBoard>::Fields(v);
  v.Reference("LeftBottom", runtime::SlotFor(LeftBottom));
  v.Reference("RightTop", runtime::SlotFor(RightTop));
  v.Bool("Flip", Flip);
}

}  // namespace xq::board
