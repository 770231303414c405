#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"

namespace xq::board {

// The board's geometry: engine squares (16x16 numbering, files 3..11, ranks
// 3..12) to points of the board's local plane (y upwards) and back, seen
// from red's side or, with Flip, from black's.
class CChessBoard : public runtime::ComponentOf<CChessBoard> {
 public:
  static constexpr const char* kTypeName = "CChessBoard";

  // Markers on the bottom-left and top-right grid points; when both are set
  // the grid is taken from them when the board wakes.
  runtime::Ref<runtime::RectTransform> LeftBottom;
  runtime::Ref<runtime::RectTransform> RightTop;
  bool Flip = false;
  float squareLeft = 0, squareTop = 0, squareSizeX = 1, squareSizeY = 1;

  // The grid from the local points of its bottom-left and top-right corners.
  void SetCorners(runtime::Vector2 leftBottom, runtime::Vector2 rightTop);

  runtime::Vector2 SqToPos(int sq) const;
  // The nearest point's square, halves to the even index. No range test: a
  // point off the grid gives a square off the board.
  int PosToSq(float x, float y) const;
  int WorldPosToSq(runtime::Vector2 world) const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::board
