#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CChessDef.h"
#include "engine/CChessUtil.h"

namespace xq::engine {

class CChessBook;
class RandomSource;

// One ply of the position's history: the move (0 for a null move), the piece it
// captured (0 none), the hash key before it, and whether the side to move was
// in check after it. Entry 0 is the sentinel of the set-up position. Plies of
// makeMove and nullMove also keep the lock and values from before them, so
// that taking them back restores instead of recomputing.
struct PlyRecord {
  int mv = 0;
  int pc = 0;
  int key = 0;
  bool chk = false;
  int lock = 0;
  int vl[2] = {0, 0};
};

// The board, the side to move, the incrementally kept hash values and
// material sums, and the history that makes every ply undoable. Squares and
// moves taken from callers may be any int: out-of-range values are refused.
class CChessPosition {
 public:
  CChessPosition();

  // Board state.
  int sdPlayer() const { return sdPlayer_; }
  int squares(int sq) const { return sq >= 0 && sq < 256 ? squares_[sq] : 0; }
  int zobristKey() const { return zobristKey_; }
  int zobristLock() const { return zobristLock_; }
  int vlWhite() const { return vl_[0]; }
  int vlBlack() const { return vl_[1]; }
  int distance() const { return distance_; }
  void setDistance(int d) { distance_ = d; }

  // History lists, all of the same length (1 + plies since the last SetIrrev).
  int listSize() const { return static_cast<int>(history_.size()); }
  int mvList(int i) const { return history_[i].mv; }
  int pcList(int i) const { return history_[i].pc; }
  int keyList(int i) const { return history_[i].key; }
  bool chkList(int i) const { return history_[i].chk; }
  // Plies played since the position was set.
  int moveCount() const { return listSize() - 1; }
  // Makes room for this many more plies so that a search allocates nothing.
  void reserveHistory(int extra) { history_.reserve(history_.size() + extra); }

  void clearBoard();
  void ParseFen(std::string_view fen);
  std::string GenerateFen() const;
  void SetIrrev();

  void AddPiece(int sq, int pc, bool bDel = CChessDef::ADD_PIECE);
  void movePiece(int mv);
  void undoMovePiece();
  bool makeMove(int mv);
  void UndoMakeMove();
  void ChangeSide();
  void nullMove();
  void undoNullMove();
  bool captured() const { return history_.back().pc > 0; }
  CChessPosition mirror() const;

  // Move generation and check. The array forms fill caller buffers of at least
  // CChessDef::MAX_GEN_MOVES entries and return the count; with vls given only
  // captures are listed, each with its MVV_LVA ordering value.
  int GeneratePieceMove(int sqSrc, int* mvs, int* vls = nullptr) const;
  int GenerateMoves(int* mvs, int* vls = nullptr) const;
  std::vector<int> GeneratePieceMove(int sqSrc) const;
  std::vector<int> GenerateMoves() const;
  bool legalMove(int mv) const;
  bool Checked() const;
  bool inCheck() const { return history_.back().chk; }
  bool isMate();
  // Number of generated moves that makeMove would accept (perft's last ply).
  int CountLegalMoves();

  // Repetition look-back and its value for the side to move.
  int repStatus(int recur) const;
  int repValue(int vlRep) const;

  // Evaluation, from the side to move's point of view.
  int evaluate() const {
    int v = (vl_[sdPlayer_] - vl_[1 - sdPlayer_]) + CChessDef::ADVANCED_VALUE;
    return v == drawValue() ? v - 1 : v;
  }
  int drawValue() const {
    return (distance_ & 1) == 0 ? -CChessDef::DRAW_VALUE : CChessDef::DRAW_VALUE;
  }
  int mateValue() const { return distance_ - CChessDef::MATE_VALUE; }
  int banValue() const { return distance_ - CChessDef::BAN_VALUE; }
  bool nullOkay() const { return vl_[sdPlayer_] > CChessDef::NULL_OKAY_MARGIN; }
  bool nullSafe() const { return vl_[sdPlayer_] > CChessDef::NULL_SAFE_MARGIN; }

  // Opening book: a book move for the side to move, or 0. Without a book
  // argument the program's shared book is used.
  int bookMove(RandomSource& rnd) const;
  int bookMove(const CChessBook& book, RandomSource& rnd) const;

  // Index into the search's history table of a move from this position.
  int historyIndex(int mv) const {
    return ((squares_[CChessUtil::SRC(mv)] - 8) << 8) + CChessUtil::DST(mv);
  }

 private:
  // Fast piece placement for known-good square and piece codes.
  void addPieceUnchecked(int sq, int pc, bool bDel) {
    if (bDel) {
      delPiece(sq, pc);
    } else {
      putPiece(sq, pc);
    }
  }
  void putPiece(int sq, int pc);
  void delPiece(int sq, int pc);
  void movePieceUnchecked(int mv);
  void undoMovePieceUnchecked();
  // The board, hash and value update of moving pc from src to dst over
  // pcCaptured (0 for none), and its reverse; neither touches the history.
  void shiftPiece(int src, int dst, int pc, int pcCaptured);
  void unshiftPiece(int src, int dst, int pcCaptured);
  bool needsGeneralShift(int pc, int pcCaptured) const;
  void shiftPieceGeneral(int src, int dst, int pc, int pcCaptured);
  void unshiftPieceGeneral(int src, int dst, int pcCaptured);
  // Takes back the last ply of makeMove or nullMove from its record.
  void restorePly();
  void changeSide();
  // Attack tests on the king of the side to move standing on sqKing, each for
  // one kind of attacker; kingAttacked is all of them.
  bool pawnAttack(int sqKing) const;
  bool knightAttack(int sqKing) const;
  // A knight attacking through the empty leg point sqKing + d (d diagonal).
  bool knightLegAttack(int sqKing, int d) const;
  bool fileAttack(int sqKing) const;
  bool rankAttack(int sqKing) const;
  bool lineAttack(unsigned bits, int pos, int base, int stride) const;
  // With the board already showing a move from src to dst that left the king
  // on sqKing in place, whether it is attacked now, given that it was not
  // before the move: only lines through src or dst and the knight leg at src
  // can have changed.
  bool exposedAfter(int sqKing, int src, int dst) const;
  // Whether the side to move's king was safe before the last ply, known from
  // the history's check flags without a test.
  bool knownSafe() const;
  // Whether the side not to move has exactly one king and it is known to be
  // safe (the last ply was its own move, checked by makeMove).
  bool oppKnownSafe() const;
  // After a move from src to dst of the piece pc, with the other side now to
  // move and known to have been safe before it: whether it is in check now.
  bool givesCheck(int src, int dst, int pc) const;
  bool kingAttacked(int sqKing) const;
  int findKing(int sd) const;
  int ownKing() const;

  int sdPlayer_ = 0;
  std::array<int, 256> squares_{};
  std::int32_t zobristKey_ = 0;
  std::int32_t zobristLock_ = 0;
  // vlWhite and vlBlack.
  int vl_[2] = {0, 0};
  int distance_ = 0;
  // King square per side and how many kings each side has; with exactly one
  // king the attack test needs no board scan.
  int kingSq_[2] = {0, 0};
  int kingCount_[2] = {0, 0};
  // Occupancy bits per rank (bit x) and per file (bit y): the attack test
  // finds the first and second piece along a line without walking it.
  std::uint16_t rankBits_[16] = {};
  std::uint16_t fileBits_[16] = {};
  std::vector<PlyRecord> history_;
  // True while every history entry's check flag is known to be right: from
  // SetIrrev on, as long as only whole plies are made and taken back.
  bool chkKnown_ = true;
};

// The attack tests are inline: makeMove and the legal-move count run them
// for nearly every move.

inline bool CChessPosition::pawnAttack(int sqKing) const {
  const int pawn = CChessUtil::OPP_SIDE_TAG(sdPlayer_) + CChessDef::PIECE_PAWN;
  return squares_[CChessUtil::SQUARE_FORWARD(sqKing, sdPlayer_)] == pawn ||
         squares_[sqKing - 1] == pawn || squares_[sqKing + 1] == pawn;
}

inline bool CChessPosition::knightLegAttack(int sqKing, int d) const {
  // The two knights that use this leg stand one step past it, vertically
  // and horizontally.
  const int knight = CChessUtil::OPP_SIDE_TAG(sdPlayer_) + CChessDef::PIECE_KNIGHT;
  const int leg = sqKing + d, v = d > 0 ? 16 : -16;
  return squares_[leg + v] == knight || squares_[leg + d - v] == knight;
}

inline bool CChessPosition::knightAttack(int sqKing) const {
  for (int d : CChessDef::ADVISOR_DELTA) {
    if (squares_[sqKing + d] == 0 && knightLegAttack(sqKing, d)) return true;
  }
  return false;
}

// The first piece along a line attacks as a rook or facing king, the second
// as a cannon. Bits below the king's coordinate lie up or left.
inline bool CChessPosition::lineAttack(unsigned bits, int pos, int base, int stride) const {
  const int opp = CChessUtil::OPP_SIDE_TAG(sdPlayer_);
  const int rook = opp + CChessDef::PIECE_ROOK, king = opp + CChessDef::PIECE_KING;
  const int cannon = opp + CChessDef::PIECE_CANNON;
  unsigned low = bits & ((1u << pos) - 1);
  if (low != 0) {
    int p = 31 - __builtin_clz(low);
    int pc = squares_[base + p * stride];
    if (pc == rook || pc == king) return true;
    low &= ~(1u << p);
    if (low != 0 && squares_[base + (31 - __builtin_clz(low)) * stride] == cannon) return true;
  }
  unsigned high = bits & ~((2u << pos) - 1);
  if (high != 0) {
    int p = __builtin_ctz(high);
    int pc = squares_[base + p * stride];
    if (pc == rook || pc == king) return true;
    high &= high - 1;
    if (high != 0 && squares_[base + __builtin_ctz(high) * stride] == cannon) return true;
  }
  return false;
}

inline bool CChessPosition::fileAttack(int sqKing) const {
  const int x = CChessUtil::FILE_X(sqKing);
  return lineAttack(fileBits_[x], CChessUtil::RANK_Y(sqKing), x, 16);
}

inline bool CChessPosition::rankAttack(int sqKing) const {
  const int y = CChessUtil::RANK_Y(sqKing);
  return lineAttack(rankBits_[y], CChessUtil::FILE_X(sqKing), y << 4, 1);
}

inline bool CChessPosition::kingAttacked(int sqKing) const {
  return pawnAttack(sqKing) || knightAttack(sqKing) || fileAttack(sqKing) || rankAttack(sqKing);
}

inline bool CChessPosition::exposedAfter(int sqKing, int src, int dst) const {
  // Pawns cannot come nearer by another piece's move, and a knight's attack
  // opens only when its leg point is vacated.
  const int d = src - sqKing;
  if ((d == -17 || d == -15 || d == 15 || d == 17) && knightLegAttack(sqKing, d)) return true;
  if ((CChessUtil::SAME_FILE(src, sqKing) || CChessUtil::SAME_FILE(dst, sqKing)) &&
      fileAttack(sqKing)) {
    return true;
  }
  return (CChessUtil::SAME_RANK(src, sqKing) || CChessUtil::SAME_RANK(dst, sqKing)) &&
         rankAttack(sqKing);
}

inline bool CChessPosition::knownSafe() const {
  if (!chkKnown_ || kingCount_[sdPlayer_] != 1) return false;
  const PlyRecord* last = &history_.back();
  if (last->mv != 0 || last == history_.data()) return !last->chk;
  // After a null move the flag says nothing; the king is safe when the ply
  // before it was this side's own move.
  return last[-1].mv != 0;
}

inline bool CChessPosition::oppKnownSafe() const {
  if (!chkKnown_ || kingCount_[1 - sdPlayer_] != 1) return false;
  const PlyRecord* last = &history_.back();
  if (last->mv != 0) return true;
  if (last == history_.data()) return false;
  // After its null move the other side stands as before it: the flag of the
  // ply before tells, unless that was a null move too.
  const PlyRecord* prev = last - 1;
  return (prev->mv != 0 || prev == history_.data()) && !prev->chk;
}

}  // namespace xq::engine
