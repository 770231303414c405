#pragma once

#include "engine/CChessDef.h"

// Square and move helpers. A square is x + 16 * y on the 16 x 16 grid; a move
// is src + 256 * dst. Every function is safe for any int: out-of-range squares
// read as off the board.

namespace xq::engine {

struct CChessUtil {
  static constexpr int SRC(int mv) { return mv & 255; }
  static constexpr int DST(int mv) { return mv >> 8; }
  static constexpr int MOVE(int src, int dst) { return src + dst * 256; }

  static constexpr bool IN_BOARD(int sq) {
    return sq >= 0 && sq < 256 && CChessDef::IN_BOARD_[sq] != 0;
  }
  static constexpr bool IN_FORT(int sq) {
    return sq >= 0 && sq < 256 && CChessDef::IN_FORT_[sq] != 0;
  }
  // True when both squares of the move lie on the board.
  static constexpr bool MOVE_IN_BOARD(int mv) {
    return mv > 0 && mv <= 0xFFFF && IN_BOARD(SRC(mv)) && IN_BOARD(DST(mv));
  }

  static constexpr int FILE_X(int sq) { return sq & 15; }
  static constexpr int RANK_Y(int sq) { return sq >> 4; }
  static constexpr int COORD_XY(int x, int y) { return x + (y << 4); }

  static constexpr int SQUARE_FLIP(int sq) { return 254 - sq; }
  static constexpr int FILE_FLIP(int x) { return 14 - x; }
  static constexpr int RANK_FLIP(int y) { return 15 - y; }
  static constexpr int MIRROR_SQUARE(int sq) { return (sq & 0xF0) + 14 - (sq & 15); }
  static constexpr int MIRROR_MOVE(int mv) {
    return MOVE(MIRROR_SQUARE(SRC(mv)), MIRROR_SQUARE(DST(mv)));
  }

  static constexpr int SIDE_TAG(int sd) { return 8 + (sd << 3); }
  static constexpr int OPP_SIDE_TAG(int sd) { return 16 - (sd << 3); }

  static constexpr bool HOME_HALF(int sq, int sd) { return (sq & 0x80) != (sd << 7); }
  static constexpr bool AWAY_HALF(int sq, int sd) { return (sq & 0x80) == (sd << 7); }
  static constexpr bool SAME_HALF(int a, int b) { return ((a ^ b) & 0x80) == 0; }
  static constexpr bool SAME_RANK(int a, int b) { return ((a ^ b) & 0xF0) == 0; }
  static constexpr bool SAME_FILE(int a, int b) { return ((a ^ b) & 0x0F) == 0; }
  static constexpr int SQUARE_FORWARD(int sq, int sd) { return sq - 16 + (sd << 5); }

  // Move-shape tests; src and dst must be squares 0..255.
  static constexpr bool KING_SPAN(int src, int dst) {
    return CChessDef::LEGAL_SPAN[dst - src + 256] == 1;
  }
  static constexpr bool ADVISOR_SPAN(int src, int dst) {
    return CChessDef::LEGAL_SPAN[dst - src + 256] == 2;
  }
  static constexpr bool BISHOP_SPAN(int src, int dst) {
    return CChessDef::LEGAL_SPAN[dst - src + 256] == 3;
  }
  static constexpr int BISHOP_PIN(int src, int dst) { return (src + dst) >> 1; }
  static constexpr int KNIGHT_PIN(int src, int dst) {
    return src + CChessDef::KNIGHT_PIN_[dst - src + 256];
  }

  static constexpr int MVV_LVA(int pc, int lva) { return CChessDef::MVV_VALUE[pc & 7] - lva; }

  // Red letter of a piece type; character 0 for other values.
  static constexpr char PIECE_TO_CHAR(int type) {
    return type >= 0 && type < 7 ? "KABNRCP"[type] : '\0';
  }
  // Type of an upper-case piece letter; -1 for any other character.
  static constexpr int CHAR_TO_PIECE(char c) {
    switch (c) {
      case 'K':
        return CChessDef::PIECE_KING;
      case 'A':
        return CChessDef::PIECE_ADVISOR;
      case 'B':
      case 'E':
        return CChessDef::PIECE_BISHOP;
      case 'N':
      case 'H':
        return CChessDef::PIECE_KNIGHT;
      case 'R':
        return CChessDef::PIECE_ROOK;
      case 'C':
        return CChessDef::PIECE_CANNON;
      case 'P':
        return CChessDef::PIECE_PAWN;
      default:
        return -1;
    }
  }
  static constexpr char CHR(int n) { return static_cast<char>(n); }
  static constexpr int ASC(char c) { return static_cast<unsigned char>(c); }
};

}  // namespace xq::engine
