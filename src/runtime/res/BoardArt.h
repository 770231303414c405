#pragma once

namespace xq::runtime {

// Geometry of the board picture "art/Board" (drawn by tools/artgen, placed by
// the app): 9 files by 10 ranks of points, in pixels of the picture, with
// point (0, 0) at the top left.
struct BoardArt {
  static constexpr int kFiles = 9;
  static constexpr int kRanks = 10;
  static constexpr int kCell = 100;   // distance between neighbouring points
  static constexpr int kMargin = 70;  // from the picture's edge to the outer lines
  static constexpr int kWidth = (kFiles - 1) * kCell + 2 * kMargin;
  static constexpr int kHeight = (kRanks - 1) * kCell + 2 * kMargin;

  // The centre of a point, from the picture's left and top edges.
  static constexpr float PointX(int file) { return static_cast<float>(kMargin + file * kCell); }
  static constexpr float PointY(int rank) { return static_cast<float>(kMargin + rank * kCell); }
};

}  // namespace xq::runtime
