#pragma once

#include <array>
#include <cstdint>

// The engine's constants and fixed tables. Every table is built at compile
// time, so positions and searches on any thread share them read-only.

namespace xq::engine {

namespace detail {

constexpr std::array<std::uint8_t, 256> MakeInBoard() {
  std::array<std::uint8_t, 256> t{};
  for (int sq = 0; sq < 256; ++sq) {
    int x = sq & 15, y = sq >> 4;
    t[sq] = (x >= 3 && x <= 11 && y >= 3 && y <= 12) ? 1 : 0;
  }
  return t;
}

constexpr std::array<std::uint8_t, 256> MakeInFort() {
  std::array<std::uint8_t, 256> t{};
  for (int sq = 0; sq < 256; ++sq) {
    int x = sq & 15, y = sq >> 4;
    t[sq] = (x >= 6 && x <= 8 && ((y >= 3 && y <= 5) || (y >= 10 && y <= 12))) ? 1 : 0;
  }
  return t;
}

constexpr std::array<std::int8_t, 512> MakeLegalSpan() {
  std::array<std::int8_t, 512> t{};
  for (int d : {1, 16}) t[256 + d] = t[256 - d] = 1;
  for (int d : {15, 17}) t[256 + d] = t[256 - d] = 2;
  for (int d : {30, 34}) t[256 + d] = t[256 - d] = 3;
  return t;
}

constexpr std::array<std::int8_t, 512> MakeKnightPin() {
  std::array<std::int8_t, 512> t{};
  t[256 - 33] = -16;
  t[256 - 31] = -16;
  t[256 - 18] = -1;
  t[256 - 14] = 1;
  t[256 + 14] = -1;
  t[256 + 18] = 1;
  t[256 + 31] = 16;
  t[256 + 33] = 16;
  return t;
}

// How a square stands to a king's square, for the attack tests after a move.
namespace king_line {
inline constexpr std::uint8_t FILE_BEFORE = 0x01;  // on the king's file, lower index
inline constexpr std::uint8_t FILE_AFTER = 0x02;   // on the king's file, higher index
inline constexpr std::uint8_t RANK_BEFORE = 0x04;
inline constexpr std::uint8_t RANK_AFTER = 0x08;
inline constexpr std::uint8_t LINES = 0x0F;
inline constexpr std::uint8_t LEG = 0x10;  // a diagonal neighbour: a knight's leg point
// A knight there attacks the king when its leg point is empty.
inline constexpr std::uint8_t KNIGHT_SPOT = 0x20;
// A red or a black pawn there attacks the king.
inline constexpr std::uint8_t RED_PAWN_SPOT = 0x40;
inline constexpr std::uint8_t BLACK_PAWN_SPOT = 0x80;
}  // namespace king_line

// The spot bits through which each piece code attacks directly; rooks,
// cannons and kings attack along the lines, advisors and bishops never.
constexpr std::array<std::uint8_t, 24> MakeDirectSpots() {
  std::array<std::uint8_t, 24> t{};
  t[8 + 3] = t[16 + 3] = king_line::KNIGHT_SPOT;
  t[8 + 6] = king_line::RED_PAWN_SPOT;
  t[16 + 6] = king_line::BLACK_PAWN_SPOT;
  return t;
}

// By square content, the border mark (32) included: 1 for a piece other
// than a king, and, with orEmpty, also for an empty point.
constexpr std::array<std::uint8_t, 33> MakePieceClass(bool orEmpty) {
  std::array<std::uint8_t, 33> t{};
  for (int pc = 8; pc < 24; ++pc) t[pc] = (pc & 7) != 0 && (pc & 7) != 7 ? 1 : 0;
  t[0] = orEmpty ? 1 : 0;
  return t;
}

// By square content and side to move: an own piece other than a king, or
// (target) an empty point or an enemy piece other than a king.
constexpr std::array<std::array<std::uint8_t, 33>, 2> MakeSideClass(bool target) {
  std::array<std::array<std::uint8_t, 33>, 2> t{};
  for (int sd = 0; sd < 2; ++sd) {
    const int own = 8 + (sd << 3);
    for (int pc = 8; pc < 24; ++pc) {
      const bool plain = (pc & 7) != 0 && (pc & 7) != 7;
      t[sd][pc] = plain && ((pc & own) != 0) != target ? 1 : 0;
    }
    t[sd][0] = target ? 1 : 0;
  }
  return t;
}

}  // namespace detail

struct CChessDef {
  // Board geometry on the 16 x 16 grid.
  static constexpr int RANK_TOP = 3;
  static constexpr int RANK_BOTTOM = 12;
  static constexpr int FILE_LEFT = 3;
  static constexpr int FILE_RIGHT = 11;

  // Piece types; a piece code is its side tag (8 red, 16 black) plus its type.
  static constexpr int PIECE_KING = 0;
  static constexpr int PIECE_ADVISOR = 1;
  static constexpr int PIECE_BISHOP = 2;
  static constexpr int PIECE_KNIGHT = 3;
  static constexpr int PIECE_ROOK = 4;
  static constexpr int PIECE_CANNON = 5;
  static constexpr int PIECE_PAWN = 6;

  static constexpr bool ADD_PIECE = false;
  static constexpr bool DEL_PIECE = true;

  // Values, from the point of view of the side to move.
  static constexpr int MATE_VALUE = 10000;
  static constexpr int BAN_VALUE = 9900;
  static constexpr int WIN_VALUE = 9800;
  static constexpr int DRAW_VALUE = 20;

  // Generated move lists never exceed this; a rook or cannon has at most 17 moves.
  static constexpr int MAX_GEN_MOVES = 256;
  static constexpr int MAX_PIECE_MOVES = 17;

  static constexpr const char* FEN_PIECE = "        KABNRCP kabnrcp ";
  static constexpr const char* START_FEN =
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

  static constexpr int KING_DELTA[4] = {-16, -1, 1, 16};
  static constexpr int ADVISOR_DELTA[4] = {-17, -15, 15, 17};
  static constexpr int KNIGHT_DELTA[4][2] = {{-33, -31}, {-18, 14}, {-14, 18}, {31, 33}};
  static constexpr int KNIGHT_CHECK_DELTA[4][2] = {{-33, -18}, {-31, -14}, {14, 31}, {18, 33}};
  static constexpr int MVV_VALUE[8] = {50, 10, 10, 30, 40, 30, 20, 0};
  // Capture ordering weight of the moving piece, by type.
  static constexpr int LVA_VALUE[7] = {5, 1, 1, 1, 4, 4, 2};

  static constexpr std::array<std::uint8_t, 256> IN_BOARD_ = detail::MakeInBoard();
  static constexpr std::array<std::uint8_t, 256> IN_FORT_ = detail::MakeInFort();
  // Indexed by dst - src + 256.
  static constexpr std::array<std::int8_t, 512> LEGAL_SPAN = detail::MakeLegalSpan();
  static constexpr std::array<std::int8_t, 512> KNIGHT_PIN_ = detail::MakeKnightPin();
  static constexpr std::array<std::uint8_t, 24> DIRECT_SPOTS = detail::MakeDirectSpots();
  // What a position keeps on the points around the board: no side's tag.
  static constexpr int BORDER = 32;
  // By square content: a piece that moves without the kings' bookkeeping,
  // and that or an empty point.
  static constexpr std::array<std::uint8_t, 33> PLAIN_MOVER = detail::MakePieceClass(false);
  static constexpr std::array<std::uint8_t, 33> PLAIN_TARGET = detail::MakePieceClass(true);
  // The same by side to move: what a move of that side may take along the
  // fast path.
  static constexpr std::array<std::array<std::uint8_t, 33>, 2> SIDE_MOVER =
      detail::MakeSideClass(false);
  static constexpr std::array<std::array<std::uint8_t, 33>, 2> SIDE_TARGET =
      detail::MakeSideClass(true);
};

// kKingLines[king][sq]: the detail::king_line bits of sq seen from king. Built
// once at compile time (in CChessDef.cpp).
extern const std::array<std::array<std::uint8_t, 256>, 256> kKingLines;

}  // namespace xq::engine
