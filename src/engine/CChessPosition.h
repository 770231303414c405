#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CChessDef.h"
#include "engine/CChessEval.h"
#include "engine/CChessUtil.h"
#include "engine/RC4.h"

namespace xq::engine {

class CChessBook;
class RandomSource;

// The hash key and lock and the two material sums: what every ply changes,
// kept together so that a ply's record saves and restores them in one copy.
// Key and lock share a word (key low), as do vlWhite and vlBlack (red low);
// both sums are never negative, so the halves of a sum of entries stay exact.
struct PositionSums {
  std::uint64_t keyLock = 0;
  std::uint64_t values = 0;

  int key() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(keyLock)); }
  int lock() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(keyLock >> 32)); }
  int vl(int sd) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(values >> (32 * sd)));
  }
  // Puts a piece entry on or takes it off.
  void add(const PieceSquareCode& c) {
    keyLock ^= c.keyLock;
    values += c.values;
  }
  void remove(const PieceSquareCode& c) {
    keyLock ^= c.keyLock;
    values -= c.values;
  }
  // Moves piece pc from src to dst over pcCaptured (0 for none), or takes
  // that back. Entries of code 0 are zero: no test for an empty destination.
  void shift(int pc, int src, int dst, int pcCaptured) {
    const PieceSquareCode &from = kPieceCodeTables.at[pc][src], &to = kPieceCodeTables.at[pc][dst];
    const PieceSquareCode& taken = kPieceCodeTables.at[pcCaptured][dst];
    keyLock ^= from.keyLock ^ to.keyLock ^ taken.keyLock;
    values += to.values - from.values - taken.values;
  }
  void unshift(int pc, int src, int dst, int pcCaptured) {
    const PieceSquareCode &from = kPieceCodeTables.at[pc][src], &to = kPieceCodeTables.at[pc][dst];
    const PieceSquareCode& taken = kPieceCodeTables.at[pcCaptured][dst];
    keyLock ^= from.keyLock ^ to.keyLock ^ taken.keyLock;
    values += from.values - to.values + taken.values;
  }
};

// One ply of the position's history: the sums before it (the hash key is the
// key list's entry; the sentinel's are 0), the move (0 for a null move), the
// piece it captured (0 none), and whether the side to move was in check after
// it. Entry 0 is the sentinel of the set-up position. The flags tell what is
// known of both kings after the ply, so that the next move can test only what
// it changes, and whether taking it back needs the general path.
struct PlyRecord {
  PositionSums before;
  std::uint16_t mv = 0;
  std::uint8_t pc = 0;
  bool chk = false;
  std::uint8_t flags = 0;

  // The side to move after the ply is not attacked.
  static constexpr std::uint8_t SELF_SAFE = 1;
  // The side that is not to move is not attacked.
  static constexpr std::uint8_t OPP_SAFE = 2;
  // The sentinel, a null move, a king move or a king capture: taken back by
  // the general path.
  static constexpr std::uint8_t GENERAL = 4;
};

class CChessPosition {
 public:
  CChessPosition();

  // Board state.
  int sdPlayer() const { return sdPlayer_; }
  int squares(int sq) const { return CChessUtil::IN_BOARD(sq) ? squares_[sq] : 0; }
  int zobristKey() const { return sums_.key(); }
  int zobristLock() const { return sums_.lock(); }
  int vlWhite() const { return sums_.vl(0); }
  int vlBlack() const { return sums_.vl(1); }
  int distance() const { return distance_; }
  void setDistance(int d) { distance_ = d; }

  // History lists, all of the same length (1 + plies since the last SetIrrev).
  int listSize() const { return ply_ + 1; }
  int mvList(int i) const { return history_[i].mv; }
  int pcList(int i) const { return history_[i].pc; }
  int keyList(int i) const { return history_[i].before.key(); }
  bool chkList(int i) const { return history_[i].chk; }
  // Plies played since the position was set.
  int moveCount() const { return listSize() - 1; }
  // Makes room for this many more plies so that a search allocates nothing.
  void reserveHistory(int extra) { ensureHistory(ply_ + 1 + extra); }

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
  bool captured() const { return history_[ply_].pc > 0; }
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
  bool inCheck() const { return history_[ply_].chk; }
  bool isMate();
  // Number of generated moves that makeMove would accept (perft's last ply).
  int CountLegalMoves();

  // Repetition look-back and its value for the side to move.
  int repStatus(int recur) const;
  int repValue(int vlRep) const;

  // Evaluation, from the side to move's point of view.
  int evaluate() const {
    return CChessEval::Evaluate(sums_.vl(sdPlayer_), sums_.vl(1 - sdPlayer_), drawValue());
  }
  int drawValue() const {
    return (distance_ & 1) == 0 ? -CChessDef::DRAW_VALUE : CChessDef::DRAW_VALUE;
  }
  int mateValue() const { return distance_ - CChessDef::MATE_VALUE; }
  int banValue() const { return distance_ - CChessDef::BAN_VALUE; }
  bool nullOkay() const { return sums_.vl(sdPlayer_) > CChessEval::NULL_OKAY_MARGIN; }
  bool nullSafe() const { return sums_.vl(sdPlayer_) > CChessEval::NULL_SAFE_MARGIN; }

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
  [[gnu::noinline]] void movePieceGeneral(int mv);
  [[gnu::noinline]] void undoMovePieceGeneral();
  void movePieceUnchecked(int mv);
  void undoMovePieceUnchecked();
  // The board, hash and value update of moving pc from src to dst over
  // pcCaptured (0 for none), and its reverse; neither touches the history.
  void shiftPiece(int src, int dst, int pc, int pcCaptured);
  void unshiftPiece(int src, int dst, int pcCaptured);
  bool needsGeneralShift(int pc, int pcCaptured) const;
  void shiftPieceGeneral(int src, int dst, int pc, int pcCaptured);
  void unshiftPieceGeneral(int src, int dst, int pcCaptured);
  // makeMove and UndoMakeMove for what their fast paths leave out: a king
  // that moves or is taken, a side in check or not known to be safe, a board
  // changed by hand.
  [[gnu::noinline]] bool makeMoveGeneral(int mv);
  [[gnu::noinline]] void undoMakeMoveGeneral();
  // Takes back the last ply of makeMove or nullMove from its record.
  void restorePly();
  void changeSide();
  // The next history entry, growing the storage when it is full.
  [[gnu::always_inline]] PlyRecord& pushPly() {
    if (++ply_ == historyCap_) ensureHistory(2 * historyCap_);
    return history_[ply_];
  }
  void ensureHistory(int size);
  // Keeps occupied_ in step with a piece of side sd leaving src for dst,
  // over a piece of code pcCaptured (0 none), and with taking that back.
  static constexpr std::uint64_t Bit(int sq) { return std::uint64_t{1} << (sq & 63); }
  // A captured piece may be of either side (a bare move may land on an own
  // piece): it comes off before the mover lands, and back after it leaves.
  void occupyMove(int sd, int src, int dst, int pcCaptured) {
    occupied_[(pcCaptured >> 4) & 1][dst >> 6] &= ~(pcCaptured != 0 ? Bit(dst) : 0);
    occupied_[sd][src >> 6] &= ~Bit(src);
    occupied_[sd][dst >> 6] |= Bit(dst);
  }
  void occupyUndo(int sd, int src, int dst, int pcCaptured) {
    occupied_[sd][dst >> 6] &= ~Bit(dst);
    occupied_[sd][src >> 6] |= Bit(src);
    occupied_[(pcCaptured >> 4) & 1][dst >> 6] |= pcCaptured != 0 ? Bit(dst) : 0;
  }
  // Called whenever chkKnown_ or a king count changes.
  void refreshFast() { fast_ = chkKnown_ && kingCount_[0] == 1 && kingCount_[1] == 1; }
  // Attack tests on the king of the side to move standing on sqKing, each for
  // one kind of attacker; kingAttacked is all of them.
  bool pawnAttack(int sqKing) const;
  bool knightAttack(int sqKing) const;
  // A knight attacking through the empty leg point sqKing + d (d diagonal).
  bool knightLegAttack(int sqKing, int d) const;
  // Attacks along the king's file or rank, from the side of lower squares
  // (sides bit 0), of higher ones (bit 1) or both.
  bool fileAttack(int sqKing, unsigned sides) const;
  bool rankAttack(int sqKing, unsigned sides) const;
  bool lineAttack(int sqKing, int step) const;
  // With the board already showing a move from src to dst that left the king
  // on sqKing in place, whether it is attacked now, given that it was not
  // before the move: only lines through src or dst and the knight leg at src
  // can have changed.
  bool exposedAfter(int sqKing, int src, int dst) const;
  // Whether a move from src to dst, not of the king on sqKing, changes
  // anything an attack on that king depends on: a line through src, or any
  // attacking spot, leg point or line at dst.
  static bool touchesKingLines(int sqKing, int src, int dst) {
    namespace kl = detail::king_line;
    const auto& lines = kKingLines[sqKing];
    return (lines[src] & (kl::LINES | kl::LEG)) != 0 || lines[dst] != 0;
  }
  // The king_line bits through which a move from src to dst, not of the
  // king on sqKing, can expose that king; 0 when it cannot.
  static unsigned exposureLines(int sqKing, int src, int dst);
  // After a move from src to dst of the piece pc, with the other side now to
  // move and known to have been safe before it: whether it is in check now.
  bool givesCheck(int src, int dst, int pc) const;
  // The detailed test behind both, for the king_line bits r of src and dst.
  bool attackedThrough(int sqKing, int src, int dst, unsigned r) const;
  bool kingAttacked(int sqKing) const;
  int findKing(int sd) const;
  int ownKing() const;

  // Squares around the board hold this mark instead of 0, so that a walk
  // along a line stops at the edge without a bounds test. It carries neither
  // side's tag.
  static constexpr int BORDER = CChessDef::BORDER;
  static constexpr std::array<int, 256> EmptyBoard() {
    std::array<int, 256> t{};
    for (int sq = 0; sq < 256; ++sq) t[sq] = CChessUtil::IN_BOARD(sq) ? 0 : BORDER;
    return t;
  }

  int sdPlayer_ = 0;
  std::array<int, 256> squares_ = EmptyBoard();
  // The squares each side's pieces stand on, one bit per square: move
  // generation visits the pieces in ascending square order without scanning
  // the board, however many pieces there are.
  std::uint64_t occupied_[2][4] = {};
  PositionSums sums_;
  int distance_ = 0;
  // King square per side and how many kings each side has; with exactly one
  // king the attack test needs no board scan.
  int kingSq_[2] = {0, 0};
  int kingCount_[2] = {0, 0};
  // Entries 0..ply_ are the history; the rest is room to grow into.
  std::vector<PlyRecord> history_;
  int ply_ = 0;
  int historyCap_ = 0;
  // True while every history entry's check flag and safety flags are known to
  // be right: from SetIrrev on, as long as only whole plies are made and
  // taken back.
  bool chkKnown_ = true;
  // chkKnown_ and one king per side: makeMove may use its fast path.
  bool fast_ = false;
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

// Along a line from the king, the first piece attacks as a rook or facing
// king, the second as a cannon. The border mark stops the walk.
inline bool CChessPosition::lineAttack(int sqKing, int step) const {
  const int opp = CChessUtil::OPP_SIDE_TAG(sdPlayer_);
  int sq = sqKing + step;
  while (squares_[sq] == 0) sq += step;
  const int pc = squares_[sq] - opp;
  if (pc == CChessDef::PIECE_ROOK || pc == CChessDef::PIECE_KING) return true;
  if (squares_[sq] == BORDER) return false;
  sq += step;
  while (squares_[sq] == 0) sq += step;
  return squares_[sq] == opp + CChessDef::PIECE_CANNON;
}

inline bool CChessPosition::fileAttack(int sqKing, unsigned sides) const {
  return ((sides & 1) != 0 && lineAttack(sqKing, -16)) ||
         ((sides & 2) != 0 && lineAttack(sqKing, 16));
}

inline bool CChessPosition::rankAttack(int sqKing, unsigned sides) const {
  return ((sides & 1) != 0 && lineAttack(sqKing, -1)) ||
         ((sides & 2) != 0 && lineAttack(sqKing, 1));
}

inline bool CChessPosition::kingAttacked(int sqKing) const {
  return pawnAttack(sqKing) || knightAttack(sqKing) || fileAttack(sqKing, 3) ||
         rankAttack(sqKing, 3);
}

[[gnu::always_inline]] inline bool CChessPosition::exposedAfter(int sqKing, int src,
                                                                int dst) const {
  // Pawns cannot come nearer by another piece's move, and a knight's attack
  // opens only when its leg point is vacated; along the king's file and rank
  // only the side that holds src or dst can have changed. Most moves touch
  // none of that.
  const unsigned r = exposureLines(sqKing, src, dst);
  return r != 0 && attackedThrough(sqKing, src, dst, r);
}

inline unsigned CChessPosition::exposureLines(int sqKing, int src, int dst) {
  namespace kl = detail::king_line;
  const auto& lines = kKingLines[sqKing];
  return (lines[src] & (kl::LINES | kl::LEG)) | (lines[dst] & kl::LINES);
}

[[gnu::always_inline]] inline bool CChessPosition::givesCheck(int src, int dst, int pc) const {
  // As exposedAfter for the other king, and the moved piece's own attack:
  // a rook, cannon or king on the king's line is found by the line test.
  namespace kl = detail::king_line;
  const int king = kingSq_[sdPlayer_];
  const auto& lines = kKingLines[king];
  const unsigned r = (lines[src] & (kl::LINES | kl::LEG)) |
                     (lines[dst] & (kl::LINES | CChessDef::DIRECT_SPOTS[pc]));
  return r != 0 && attackedThrough(king, src, dst, r);
}

inline bool CChessPosition::attackedThrough(int sqKing, int src, int dst, unsigned r) const {
  namespace kl = detail::king_line;
  if ((r & kl::KNIGHT_SPOT) != 0 && squares_[CChessUtil::KNIGHT_PIN(dst, sqKing)] == 0) return true;
  if ((r & (kl::RED_PAWN_SPOT | kl::BLACK_PAWN_SPOT)) != 0) return true;
  if ((r & kl::LEG) != 0 && knightLegAttack(sqKing, src - sqKing)) return true;
  if ((r & (kl::FILE_BEFORE | kl::FILE_AFTER)) != 0 && fileAttack(sqKing, r & 3)) return true;
  return (r & (kl::RANK_BEFORE | kl::RANK_AFTER)) != 0 && rankAttack(sqKing, (r >> 2) & 3);
}

// movePiece and undoMovePiece are inline too: a piece that is not a king
// moves with one update of the board and the sums.
[[gnu::always_inline]] inline void CChessPosition::movePiece(int mv) {
  const int src = CChessUtil::SRC(mv), dst = CChessUtil::DST(mv) & 255;
  const int pc = squares_[src], pcCaptured = squares_[dst];
  // Off-board squares hold the border mark, which is no piece; a king needs
  // the general path's king count.
  if (static_cast<unsigned>(mv) > 0xFFFF ||
      (CChessDef::PLAIN_MOVER[pc] & CChessDef::PLAIN_TARGET[pcCaptured]) == 0 ||
      ply_ + 1 == historyCap_) {
    movePieceGeneral(mv);
    return;
  }
  chkKnown_ = false;
  fast_ = false;
  squares_[src] = 0;
  squares_[dst] = pc;
  occupyMove(pc >> 4, src, dst, pcCaptured);
  sums_.shift(pc, src, dst, pcCaptured);
  history_[++ply_] = PlyRecord{{},
                               static_cast<std::uint16_t>(mv),
                               static_cast<std::uint8_t>(pcCaptured),
                               false,
                               PlyRecord::GENERAL};
}

[[gnu::always_inline]] inline void CChessPosition::undoMovePiece() {
  const PlyRecord& rec = history_[ply_];
  const int src = CChessUtil::SRC(rec.mv), dst = CChessUtil::DST(rec.mv);
  const int pc = squares_[dst], pcCaptured = rec.pc;
  // The sentinel and null moves have move 0 (the border square 0 is no
  // piece); a board changed by hand since may hold anything on the squares.
  if (squares_[src] != 0 ||
      (CChessDef::PLAIN_MOVER[pc] & CChessDef::PLAIN_TARGET[pcCaptured]) == 0) {
    undoMovePieceGeneral();
    return;
  }
  chkKnown_ = false;
  fast_ = false;
  squares_[src] = pc;
  squares_[dst] = pcCaptured;
  occupyUndo(pc >> 4, src, dst, pcCaptured);
  sums_.unshift(pc, src, dst, pcCaptured);
  --ply_;
}

// makeMove and UndoMakeMove are inline: their fast paths are the inner loop
// of every search and of perft.
[[gnu::always_inline]] inline bool CChessPosition::makeMove(int mv) {
  // Moves come from generation, the hash table, the book, records and the
  // server: anything that does not move an own piece on the board is refused
  // (by the general path, which looks at everything the fast one does not).
  if (static_cast<unsigned>(mv) > 0xFFFF) return false;
  const int src = CChessUtil::SRC(mv), dst = CChessUtil::DST(mv);
  const int sd = sdPlayer_;
  const int pc = squares_[src], pcCaptured = squares_[dst];
  // The fast path: an own piece other than a king moving to an empty point or
  // taking an enemy piece other than the king, the other king known to be
  // safe before the move, and room in the history. When the own king was
  // safe too, only what the move changes needs testing: the lines through
  // its two squares and the knight leg it vacates; in check the whole attack
  // test runs. Then the moved piece's own attack decides the check it gives.
  const std::uint8_t known = history_[ply_].flags;
  if ((CChessDef::SIDE_MOVER[sd][pc] & CChessDef::SIDE_TARGET[sd][pcCaptured]) == 0 || !fast_ ||
      (known & PlyRecord::OPP_SAFE) == 0 || ply_ + 1 == historyCap_) {
    return makeMoveGeneral(mv);
  }
  constexpr std::uint8_t kBothSafe = PlyRecord::SELF_SAFE | PlyRecord::OPP_SAFE;
  const int king = kingSq_[sd];
  // In check, a move that neither leaves nor reaches a square through which
  // the king can be attacked changes no attack on it: the check stands.
  if ((known & PlyRecord::SELF_SAFE) == 0 && history_[ply_].chk &&
      !touchesKingLines(king, src, dst)) {
    return false;
  }
  squares_[src] = 0;
  squares_[dst] = pc;
  if ((known & PlyRecord::SELF_SAFE) != 0 ? exposedAfter(king, src, dst) : kingAttacked(king)) {
    squares_[src] = pc;
    squares_[dst] = pcCaptured;
    return false;
  }
  occupyMove(sd, src, dst, pcCaptured);
  PlyRecord& rec = history_[++ply_];
  rec.before = sums_;
  rec.mv = static_cast<std::uint16_t>(mv);
  rec.pc = static_cast<std::uint8_t>(pcCaptured);
  sums_.shift(pc, src, dst, pcCaptured);
  sums_.keyLock ^= kPieceCodeTables.playerKeyLock;
  sdPlayer_ = 1 - sd;
  const bool chk = givesCheck(src, dst, pc);
  rec.chk = chk;
  rec.flags = chk ? PlyRecord::OPP_SAFE : kBothSafe;
  ++distance_;
  return true;
}

[[gnu::always_inline]] inline void CChessPosition::UndoMakeMove() {
  const PlyRecord& rec = history_[ply_];
  // The sentinel is marked for the general path, which refuses it.
  if (!fast_ || (rec.flags & PlyRecord::GENERAL) != 0) {
    undoMakeMoveGeneral();
    return;
  }
  // The fast path: no king involved, so the board and the saved sums are all
  // there is to put back.
  --distance_;
  sdPlayer_ = 1 - sdPlayer_;
  const int src = CChessUtil::SRC(rec.mv), dst = CChessUtil::DST(rec.mv);
  occupyUndo(sdPlayer_, src, dst, rec.pc);
  squares_[src] = squares_[dst];
  squares_[dst] = rec.pc;
  sums_ = rec.before;
  --ply_;
}

}  // namespace xq::engine
