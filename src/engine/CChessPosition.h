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
// in check after it. Entry 0 is the sentinel of the set-up position.
struct PlyRecord {
  int mv = 0;
  int pc = 0;
  int key = 0;
  bool chk = false;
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
  void changeSide();
  // Whether a move played now could leave the own king attacked; false only
  // when the king is known to be safe and the move touches none of its lines.
  bool mayExposeKing(int src, int dst) const;
  // After a move from src to dst, whether it may have put the side now to
  // move in check; false only when no line, leg or direct attack is possible.
  bool mayGiveCheck(int src, int dst) const;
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

}  // namespace xq::engine
