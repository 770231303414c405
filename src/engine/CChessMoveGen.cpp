// Move generation, move legality and the attack test of CChessPosition.

#include <bit>

#include "engine/CChessPosition.h"

namespace xq::engine {

namespace {

using D = CChessDef;
using U = CChessUtil;

// Collects destinations of one piece: every move to a point without an own
// piece, or in capture mode only captures with their ordering value.
struct MoveSink {
  int* mvs;
  int* vls;
  int own;
  int opp;
  int n;
  int src;

  void add(int dst, int pcDst, int lva) {
    if (vls == nullptr) {
      if ((pcDst & own) == 0) mvs[n++] = U::MOVE(src, dst);
    } else if ((pcDst & opp) != 0) {
      mvs[n] = U::MOVE(src, dst);
      vls[n] = U::MVV_LVA(pcDst, lva);
      ++n;
    }
  }
};

}  // namespace

int CChessPosition::GeneratePieceMove(int sqSrc, int* mvs, int* vls) const {
  if (!U::IN_BOARD(sqSrc)) return 0;
  const int own = U::SIDE_TAG(sdPlayer_);
  const int pc = squares_[sqSrc];
  if ((pc & own) == 0) return 0;
  MoveSink sink{mvs, vls, own, U::OPP_SIDE_TAG(sdPlayer_), 0, sqSrc};
  const int* sq = squares_.data();
  switch (pc - own) {
    case D::PIECE_KING:
      for (int d : D::KING_DELTA) {
        int dst = sqSrc + d;
        if (U::IN_FORT(dst)) sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_KING]);
      }
      break;
    case D::PIECE_ADVISOR:
      for (int d : D::ADVISOR_DELTA) {
        int dst = sqSrc + d;
        if (U::IN_FORT(dst)) sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_ADVISOR]);
      }
      break;
    case D::PIECE_BISHOP:
      for (int d : D::ADVISOR_DELTA) {
        int eye = sqSrc + d;
        if (!U::IN_BOARD(eye) || !U::HOME_HALF(eye, sdPlayer_) || sq[eye] != 0) continue;
        // A bishop set up off its usual points must still stay on the board
        // and on its own half.
        int dst = eye + d;
        if (U::IN_BOARD(dst) && U::HOME_HALF(dst, sdPlayer_)) {
          sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_BISHOP]);
        }
      }
      break;
    case D::PIECE_KNIGHT:
      for (int i = 0; i < 4; ++i) {
        if (sq[sqSrc + D::KING_DELTA[i]] != 0) continue;
        for (int j = 0; j < 2; ++j) {
          int dst = sqSrc + D::KNIGHT_DELTA[i][j];
          if (U::IN_BOARD(dst)) sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_KNIGHT]);
        }
      }
      break;
    case D::PIECE_ROOK:
      for (int d : D::KING_DELTA) {
        int dst = sqSrc + d;
        while (U::IN_BOARD(dst)) {
          int pcDst = sq[dst];
          if (pcDst == 0) {
            if (vls == nullptr) mvs[sink.n++] = U::MOVE(sqSrc, dst);
          } else {
            if ((pcDst & sink.opp) != 0) sink.add(dst, pcDst, D::LVA_VALUE[D::PIECE_ROOK]);
            break;
          }
          dst += d;
        }
      }
      break;
    case D::PIECE_CANNON:
      for (int d : D::KING_DELTA) {
        int dst = sqSrc + d;
        while (U::IN_BOARD(dst)) {
          if (sq[dst] != 0) break;
          if (vls == nullptr) mvs[sink.n++] = U::MOVE(sqSrc, dst);
          dst += d;
        }
        if (!U::IN_BOARD(dst)) continue;
        dst += d;
        while (U::IN_BOARD(dst)) {
          int pcDst = sq[dst];
          if (pcDst != 0) {
            if ((pcDst & sink.opp) != 0) sink.add(dst, pcDst, D::LVA_VALUE[D::PIECE_CANNON]);
            break;
          }
          dst += d;
        }
      }
      break;
    case D::PIECE_PAWN: {
      int dst = U::SQUARE_FORWARD(sqSrc, sdPlayer_);
      if (U::IN_BOARD(dst)) sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_PAWN]);
      if (U::AWAY_HALF(sqSrc, sdPlayer_)) {
        for (int d : {-1, 1}) {
          dst = sqSrc + d;
          if (U::IN_BOARD(dst)) sink.add(dst, sq[dst], D::LVA_VALUE[D::PIECE_PAWN]);
        }
      }
      break;
    }
    default:
      break;
  }
  return sink.n;
}

int CChessPosition::GenerateMoves(int* mvs, int* vls) const {
  int n = 0;
  for (int w = 0; w < 4; ++w) {
    for (std::uint64_t bits = occupied_[sdPlayer_][w]; bits != 0; bits &= bits - 1) {
      // Only a position set up with far more pieces than a real game could
      // reach this; the list stays within its buffer.
      if (n > D::MAX_GEN_MOVES - D::MAX_PIECE_MOVES) return n;
      const int sq = (w << 6) + std::countr_zero(bits);
      n += GeneratePieceMove(sq, mvs + n, vls == nullptr ? nullptr : vls + n);
    }
  }
  return n;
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
