// Move generation, move legality and the attack test of CChessPosition.

#include <bit>

#include "engine/CChessPosition.h"

namespace xq::engine {

namespace {

using D = CChessDef;
using U = CChessUtil;

// The moves of the piece pc of side sd on sqSrc. With kCaptures only
// captures are listed, each with its ordering value. The border mark around
// the board is neither side's piece and not empty, so a look at a square's
// content also tells whether it is on the board.
template <bool kCaptures>
[[gnu::always_inline]] inline int PieceMoves(const int* sq, int sd, int sqSrc, int pc, int* mvs,
                                             int* vls) {
  const int own = U::SIDE_TAG(sd), opp = U::OPP_SIDE_TAG(sd);
  int n = 0;
  // A destination holding no own piece and not off the board; in capture
  // mode one holding an enemy piece.
  auto add = [&](int dst, int pcDst, int lva) {
    if constexpr (kCaptures) {
      if ((pcDst & opp) != 0) {
        mvs[n] = U::MOVE(sqSrc, dst);
        vls[n] = U::MVV_LVA(pcDst, lva);
        ++n;
      }
    } else {
      if ((pcDst & (own | D::BORDER)) == 0) mvs[n++] = U::MOVE(sqSrc, dst);
    }
  };
  switch (pc - own) {
    case D::PIECE_KING:
      for (int d : D::KING_DELTA) {
        const int dst = sqSrc + d;
        if (U::IN_FORT(dst)) add(dst, sq[dst], D::LVA_VALUE[D::PIECE_KING]);
      }
      break;
    case D::PIECE_ADVISOR:
      for (int d : D::ADVISOR_DELTA) {
        const int dst = sqSrc + d;
        if (U::IN_FORT(dst)) add(dst, sq[dst], D::LVA_VALUE[D::PIECE_ADVISOR]);
      }
      break;
    case D::PIECE_BISHOP:
      for (int d : D::ADVISOR_DELTA) {
        const int eye = sqSrc + d;
        if (sq[eye] != 0 || !U::HOME_HALF(eye, sd)) continue;
        // A bishop set up off its usual points must still stay on the board
        // and on its own half.
        const int dst = eye + d;
        if (U::HOME_HALF(dst, sd)) add(dst, sq[dst], D::LVA_VALUE[D::PIECE_BISHOP]);
      }
      break;
    case D::PIECE_KNIGHT:
      for (int i = 0; i < 4; ++i) {
        if (sq[sqSrc + D::KING_DELTA[i]] != 0) continue;
        for (int j = 0; j < 2; ++j) {
          const int dst = sqSrc + D::KNIGHT_DELTA[i][j];
          add(dst, sq[dst], D::LVA_VALUE[D::PIECE_KNIGHT]);
        }
      }
      break;
    case D::PIECE_ROOK:
      for (int d : D::KING_DELTA) {
        int dst = sqSrc + d;
        for (; sq[dst] == 0; dst += d) {
          if constexpr (!kCaptures) mvs[n++] = U::MOVE(sqSrc, dst);
        }
        if ((sq[dst] & opp) != 0) add(dst, sq[dst], D::LVA_VALUE[D::PIECE_ROOK]);
      }
      break;
    case D::PIECE_CANNON:
      for (int d : D::KING_DELTA) {
        int dst = sqSrc + d;
        for (; sq[dst] == 0; dst += d) {
          if constexpr (!kCaptures) mvs[n++] = U::MOVE(sqSrc, dst);
        }
        if (sq[dst] == D::BORDER) continue;
        for (dst += d; sq[dst] == 0; dst += d) {
        }
        if ((sq[dst] & opp) != 0) add(dst, sq[dst], D::LVA_VALUE[D::PIECE_CANNON]);
      }
      break;
    case D::PIECE_PAWN: {
      int dst = U::SQUARE_FORWARD(sqSrc, sd);
      add(dst, sq[dst], D::LVA_VALUE[D::PIECE_PAWN]);
      if (U::AWAY_HALF(sqSrc, sd)) {
        add(sqSrc - 1, sq[sqSrc - 1], D::LVA_VALUE[D::PIECE_PAWN]);
        add(sqSrc + 1, sq[sqSrc + 1], D::LVA_VALUE[D::PIECE_PAWN]);
      }
      break;
    }
    default:
      break;
  }
  return n;
}

template <bool kCaptures>
int AllMoves(const int* sq, int sd, const std::uint64_t (&occupied)[4], int* mvs, int* vls) {
  int n = 0;
  for (int w = 0; w < 4; ++w) {
    for (std::uint64_t bits = occupied[w]; bits != 0; bits &= bits - 1) {
      // Only a position set up with far more pieces than a real game could
      // reach this; the list stays within its buffer.
      if (n > D::MAX_GEN_MOVES - D::MAX_PIECE_MOVES) return n;
      const int src = (w << 6) + std::countr_zero(bits);
      n += PieceMoves<kCaptures>(sq, sd, src, sq[src], mvs + n, kCaptures ? vls + n : nullptr);
    }
  }
  return n;
}

}  // namespace

int CChessPosition::GeneratePieceMove(int sqSrc, int* mvs, int* vls) const {
  if (!U::IN_BOARD(sqSrc)) return 0;
  const int pc = squares_[sqSrc];
  if ((pc & U::SIDE_TAG(sdPlayer_)) == 0) return 0;
  return vls == nullptr ? PieceMoves<false>(squares_.data(), sdPlayer_, sqSrc, pc, mvs, nullptr)
                        : PieceMoves<true>(squares_.data(), sdPlayer_, sqSrc, pc, mvs, vls);
}

int CChessPosition::GenerateMoves(int* mvs, int* vls) const {
  const auto& occupied = occupied_[sdPlayer_];
  return vls == nullptr ? AllMoves<false>(squares_.data(), sdPlayer_, occupied, mvs, nullptr)
                        : AllMoves<true>(squares_.data(), sdPlayer_, occupied, mvs, vls);
}

std::vector<int> CChessPosition::GeneratePieceMove(int sqSrc) const {
  int mvs[D::MAX_GEN_MOVES];
  int n = GeneratePieceMove(sqSrc, mvs);
  return std::vector<int>(mvs, mvs + n);
}

std::vector<int> CChessPosition::GenerateMoves() const {
  int mvs[D::MAX_GEN_MOVES];
  int n = GenerateMoves(mvs);
  return std::vector<int>(mvs, mvs + n);
}

bool CChessPosition::legalMove(int mv) const {
  if (!U::MOVE_IN_BOARD(mv)) return false;
  const int src = U::SRC(mv), dst = U::DST(mv);
  const int own = U::SIDE_TAG(sdPlayer_);
  const int pc = squares_[src];
  if ((pc & own) == 0) return false;
  const int type = pc - own;
  if (type < 0 || type > 6) return false;
  if ((squares_[dst] & own) != 0) return false;
  switch (type) {
    case D::PIECE_KING:
      return U::IN_FORT(dst) && U::KING_SPAN(src, dst);
    case D::PIECE_ADVISOR:
      return U::IN_FORT(dst) && U::ADVISOR_SPAN(src, dst);
    case D::PIECE_BISHOP:
      return U::SAME_HALF(src, dst) && U::BISHOP_SPAN(src, dst) &&
             squares_[U::BISHOP_PIN(src, dst)] == 0;
    case D::PIECE_KNIGHT: {
      int pin = U::KNIGHT_PIN(src, dst);
      return pin != src && squares_[pin] == 0;
    }
    case D::PIECE_PAWN:
      if (U::AWAY_HALF(dst, sdPlayer_) && (dst == src - 1 || dst == src + 1)) return true;
      return dst == U::SQUARE_FORWARD(src, sdPlayer_);
    default: {
      int step;
      if (U::SAME_RANK(src, dst)) {
        step = dst < src ? -1 : 1;
      } else if (U::SAME_FILE(src, dst)) {
        step = dst < src ? -16 : 16;
      } else {
        return false;
      }
      int sq = src + step;
      while (sq != dst && squares_[sq] == 0) sq += step;
      if (sq == dst) return squares_[dst] == 0 || type == D::PIECE_ROOK;
      if (squares_[dst] == 0 || type != D::PIECE_CANNON) return false;
      sq += step;
      while (sq != dst && squares_[sq] == 0) sq += step;
      return sq == dst;
    }
  }
}

int CChessPosition::ownKing() const {
  if (kingCount_[sdPlayer_] == 0) return -1;
  if (kingCount_[sdPlayer_] == 1) return kingSq_[sdPlayer_];
  return findKing(sdPlayer_);
}

bool CChessPosition::Checked() const {
  int king = ownKing();
  return king >= 0 && kingAttacked(king);
}

bool CChessPosition::isMate() {
  int mvs[D::MAX_GEN_MOVES];
  int n = GenerateMoves(mvs);
  for (int i = 0; i < n; ++i) {
    if (makeMove(mvs[i])) {
      UndoMakeMove();
      return false;
    }
  }
  return true;
}

int CChessPosition::CountLegalMoves() {
  int mvs[D::MAX_GEN_MOVES];
  const int n = GenerateMoves(mvs);
  const int king = ownKing();
  if (king < 0) return n;
  if (kingCount_[sdPlayer_] != 1 || kingAttacked(king)) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      if (makeMove(mvs[i])) {
        UndoMakeMove();
        ++count;
      }
    }
    return count;
  }
  // Not in check: a move other than the king's can expose it only through
  // the lines and leg points exposureLines names. Other moves are safe
  // without playing them.
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int src = U::SRC(mvs[i]), dst = U::DST(mvs[i]);
    if (src != king && exposureLines(king, src, dst) == 0) {
      ++count;
      continue;
    }
    // Play the move on the board only, then put it back.
    const int pcSrc = squares_[src], pcDst = squares_[dst];
    squares_[dst] = pcSrc;
    squares_[src] = 0;
    const bool attacked = src == king ? kingAttacked(dst) : exposedAfter(king, src, dst);
    squares_[src] = pcSrc;
    squares_[dst] = pcDst;
    if (!attacked) ++count;
  }
  return count;
}

}  // namespace xq::engine
