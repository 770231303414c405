#pragma once

#include <array>
#include <cstdint>

// The evaluation: a value for each piece type on each square, written from
// red's point of view (black's pieces count as red's on the flipped square).
// A position keeps the sum of its pieces' values for each side as it moves
// (PositionSums), so its score is a subtraction and no walk of the board.

namespace xq::engine {

namespace detail {

// Value tables by rank 3..12 and file 3..11, red's view.
inline constexpr std::int16_t kKingPawnValue[10][9] = {
    {9, 9, 9, 11, 13, 11, 9, 9, 9},       {19, 24, 34, 42, 44, 42, 34, 24, 19},
    {19, 24, 32, 37, 37, 37, 32, 24, 19}, {19, 23, 27, 29, 30, 29, 27, 23, 19},
    {14, 18, 20, 27, 29, 27, 20, 18, 14}, {7, 0, 13, 0, 16, 0, 13, 0, 7},
    {7, 0, 7, 0, 15, 0, 7, 0, 7},         {0, 0, 0, 1, 1, 1, 0, 0, 0},
    {0, 0, 0, 2, 2, 2, 0, 0, 0},          {0, 0, 0, 11, 15, 11, 0, 0, 0}};
inline constexpr std::int16_t kAdvisorBishopValue[10][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 20, 0, 0, 0, 20, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},    {18, 0, 0, 20, 23, 20, 0, 0, 18}, {0, 0, 0, 0, 23, 0, 0, 0, 0},
    {0, 0, 20, 20, 0, 20, 20, 0, 0}};
inline constexpr std::int16_t kKnightValue[10][9] = {
    {90, 90, 90, 96, 90, 96, 90, 90, 90},      {90, 96, 103, 97, 94, 97, 103, 96, 90},
    {92, 98, 99, 103, 99, 103, 99, 98, 92},    {93, 108, 100, 107, 100, 107, 100, 108, 93},
    {90, 100, 99, 103, 104, 103, 99, 100, 90}, {90, 98, 101, 102, 103, 102, 101, 98, 90},
    {92, 94, 98, 95, 98, 95, 98, 94, 92},      {93, 92, 94, 95, 92, 95, 94, 92, 93},
    {85, 90, 92, 93, 78, 93, 92, 90, 85},      {88, 85, 90, 88, 90, 88, 90, 85, 88}};
inline constexpr std::int16_t kRookValue[10][9] = {
    {206, 208, 207, 213, 214, 213, 207, 208, 206}, {206, 212, 209, 216, 233, 216, 209, 212, 206},
    {206, 208, 207, 214, 216, 214, 207, 208, 206}, {206, 213, 213, 216, 216, 216, 213, 213, 206},
    {208, 211, 211, 214, 215, 214, 211, 211, 208}, {208, 212, 212, 214, 215, 214, 212, 212, 208},
    {204, 209, 204, 212, 214, 212, 204, 209, 204}, {198, 208, 204, 212, 212, 212, 204, 208, 198},
    {200, 208, 206, 212, 200, 212, 206, 208, 200}, {194, 206, 204, 212, 200, 212, 204, 206, 194}};
inline constexpr std::int16_t kCannonValue[10][9] = {
    {100, 100, 96, 91, 90, 91, 96, 100, 100}, {98, 98, 96, 92, 89, 92, 96, 98, 98},
    {97, 97, 96, 91, 92, 91, 96, 97, 97},     {96, 99, 99, 98, 100, 98, 99, 99, 96},
    {96, 96, 96, 96, 100, 96, 96, 96, 96},    {95, 96, 99, 96, 100, 96, 99, 96, 95},
    {96, 96, 96, 96, 96, 96, 96, 96, 96},     {97, 96, 100, 99, 101, 99, 100, 96, 97},
    {96, 97, 98, 98, 98, 98, 98, 97, 96},     {96, 96, 97, 99, 99, 99, 97, 96, 96}};

constexpr std::array<std::array<std::int16_t, 256>, 7> MakePieceValue() {
  std::array<std::array<std::int16_t, 256>, 7> t{};
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 9; ++x) {
      int sq = (x + 3) + 16 * (y + 3);
      t[0][sq] = t[6][sq] = kKingPawnValue[y][x];
      t[1][sq] = t[2][sq] = kAdvisorBishopValue[y][x];
      t[3][sq] = kKnightValue[y][x];
      t[4][sq] = kRookValue[y][x];
      t[5][sq] = kCannonValue[y][x];
    }
  }
  return t;
}

}  // namespace detail

struct CChessEval {
  // PIECE_VALUE[type][sq], red's point of view; 0 off the board.
  static constexpr std::array<std::array<std::int16_t, 256>, 7> PIECE_VALUE =
      detail::MakePieceValue();
  // What having the move is worth.
  static constexpr int ADVANCED_VALUE = 3;
  // A null move is tried only while the side to move keeps more than this
  // much material, and its search is trusted without a check above the second.
  static constexpr int NULL_OKAY_MARGIN = 200;
  static constexpr int NULL_SAFE_MARGIN = 400;

  // The score for the side to move from its own and the other side's sums. It
  // never equals the draw value, so that a draw by repetition keeps a score
  // of its own.
  static int Evaluate(int vlOwn, int vlOther, int drawValue) {
    int v = vlOwn - vlOther + ADVANCED_VALUE;
    return v == drawValue ? v - 1 : v;
  }
};

}  // namespace xq::engine
