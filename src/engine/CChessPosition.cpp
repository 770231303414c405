/*
 * Keeps a chess board, its hash and material sums, per-side occupancy bits, king squares and a ply
 * history in step as pieces are placed, moved and taken back. Whole plies made by makeMove or
 * nullMove store the sums before them, so undoing them can copy those sums back; bare piece moves
 * store none and are undone by recomputing. Edits by hand clear chkKnown_, and only SetIrrev sets
 * it again, so until then every move goes through the general routines with full attack tests.
 */
#include "engine/CChessPosition.h"

#include "engine/CChessBook.h"
#include "engine/RC4.h"

namespace xq::engine {

namespace {

using U = CChessUtil;

constexpr bool ValidPiece(int pc) { return (pc >= 8 && pc <= 14) || (pc >= 16 && pc <= 22); }
// The low three bits hold the kind and the king's kind is 0, so without the zero test an empty
// square would count as a king.
constexpr bool IsKing(int pc) { return pc != 0 && (pc & 7) == CChessDef::PIECE_KING; }

}  // namespace

CChessPosition::CChessPosition() {
  ensureHistory(256);
  history_[0].flags = PlyRecord::GENERAL;
  refreshFast();
  CChessBook::Init();
}

// Only grows. A resize may move the entries, so a PlyRecord reference must not be held across
// pushPly.
void CChessPosition::ensureHistory(int size) {
  if (size <= historyCap_) return;
  history_.resize(static_cast<std::size_t>(size));
  historyCap_ = size;
}

// Leaves the history and distance_ as they are; SetIrrev resets those once the new position is set
// up.
void CChessPosition::clearBoard() {
  sdPlayer_ = 0;
  squares_ = EmptyBoard();
  for (auto& side : occupied_) {
    for (auto& w : side) w = 0;
  }
  sums_ = PositionSums{};
  kingSq_[0] = kingSq_[1] = 0;
  kingCount_[0] = kingCount_[1] = 0;
  chkKnown_ = false;
  refreshFast();
}

// Makes the present board the new root. OPP_SAFE is left out of the sentinel's flags, which sends
// the first makeMove to the general path and its full check test.
void CChessPosition::SetIrrev() {
  const bool chk = Checked();
  // Whether the other side is attacked is not tested: the first move's
  // check test looks at the whole board.
  history_[0] =
      PlyRecord{{},
                0,
                0,
                chk,
                static_cast<std::uint8_t>(PlyRecord::GENERAL | (chk ? 0 : PlyRecord::SELF_SAFE))};
  ply_ = 0;
  distance_ = 0;
  chkKnown_ = true;
  refreshFast();
}

void CChessPosition::ParseFen(std::string_view fen) {
  clearBoard();
  int x = CChessDef::FILE_LEFT;
  int y = CChessDef::RANK_TOP;
  std::size_t i = 0;
  bool stopped = false;
  for (; i < fen.size(); ++i) {
    char c = fen[i];
    if (c == '/') {
      if (++y > CChessDef::RANK_BOTTOM) {
        stopped = true;
        break;
      }
      x = CChessDef::FILE_LEFT;
    } else if (c == ' ') {
      stopped = true;
      break;
    } else if (c >= '1' && c <= '9') {
      // Once x has passed the last file, the test keeps min from pulling it back onto the board.
      if (x <= 10) x = std::min(x + (c - '0'), CChessDef::FILE_RIGHT);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (x > CChessDef::FILE_RIGHT) continue;
      bool black = c >= 'a';
      int type = U::CHAR_TO_PIECE(black ? static_cast<char>(c - 'a' + 'A') : c);
      if (type >= 0) AddPiece(U::COORD_XY(x, y), U::SIDE_TAG(black ? 1 : 0) + type);
      // An unknown letter places nothing but still uses up a file, so the rest of the rank stays
      // aligned.
      ++x;
    }
  }
  // Only the character right after the stopping point counts; anything but 'b', or nothing at all,
  // leaves side 0 to move. This must precede SetIrrev, whose check test depends on the side to
  // move.
  if (stopped && i + 1 < fen.size() && fen[i + 1] == 'b') ChangeSide();
  SetIrrev();
}

std::string CChessPosition::GenerateFen() const {
  std::string fen;
  for (int y = CChessDef::RANK_TOP; y <= CChessDef::RANK_BOTTOM; ++y) {
    int empty = 0;
    for (int x = CChessDef::FILE_LEFT; x <= CChessDef::FILE_RIGHT; ++x) {
      int pc = squares_[U::COORD_XY(x, y)];
      if (pc == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += CChessDef::FEN_PIECE[pc];
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
    fen += '/';
  }
  fen.pop_back();
  fen += sdPlayer_ == 0 ? " w" : " b";
  return fen;
}

void CChessPosition::AddPiece(int sq, int pc, bool bDel) {
  // The border around the board stays empty: generation steps onto it freely.
  if (!U::IN_BOARD(sq) || !ValidPiece(pc)) return;
  // Only an empty point takes a piece, and only the piece there comes off,
  // so the hash values and sums always match the board.
  if (bDel ? squares_[sq] != pc : squares_[sq] != 0) return;
  chkKnown_ = false;
  addPieceUnchecked(sq, pc, bDel);
  refreshFast();
}

void CChessPosition::putPiece(int sq, int pc) {
  squares_[sq] = pc;
  // Codes 8 to 14 give side 0 and 16 to 22 give side 1.
  const int sd = pc >> 4;
  // The high two bits of the square pick the word and the low six the bit: square 200 is bit 8 of
  // word 3.
  occupied_[sd][sq >> 6] |= Bit(sq);
  sums_.add(kPieceCodeTables.at[pc][sq]);
  if (IsKing(pc)) {
    if (++kingCount_[sd] == 1) kingSq_[sd] = sq;
    refreshFast();
  }
}

void CChessPosition::delPiece(int sq, int pc) {
  squares_[sq] = 0;
  const int sd = pc >> 4;
  occupied_[sd][sq >> 6] &= ~Bit(sq);
  sums_.remove(kPieceCodeTables.at[pc][sq]);
  if (IsKing(pc)) {
    // The king left may not be the one kingSq_ names, so it is searched for. The square was
    // cleared above, so the search cannot find the removed king.
    if (--kingCount_[sd] == 1) kingSq_[sd] = findKing(sd);
    refreshFast();
  }
}

int CChessPosition::findKing(int sd) const {
  int code = U::SIDE_TAG(sd);
  for (int sq = 0; sq < 256; ++sq) {
    if (squares_[sq] == code) return sq;
  }
  return 0;
}

// A captured king, or a king of a side with other than one king, needs the
// king count and search of the general update.
bool CChessPosition::needsGeneralShift(int pc, int pcCaptured) const {
  return IsKing(pcCaptured) || (IsKing(pc) && kingCount_[pc >> 4] != 1);
}

// The captured piece comes off first, because putPiece overwrites the square without clearing the
// old piece's bit, sums or king count.
void CChessPosition::shiftPieceGeneral(int src, int dst, int pc, int pcCaptured) {
  if (pcCaptured > 0) delPiece(dst, pcCaptured);
  delPiece(src, pc);
  putPiece(dst, pc);
}

void CChessPosition::unshiftPieceGeneral(int src, int dst, int pcCaptured) {
  const int pc = squares_[dst];
  delPiece(dst, pc);
  putPiece(src, pc);
  if (pcCaptured > 0) putPiece(dst, pcCaptured);
}

void CChessPosition::shiftPiece(int src, int dst, int pc, int pcCaptured) {
  if (needsGeneralShift(pc, pcCaptured)) {
    shiftPieceGeneral(src, dst, pc, pcCaptured);
    return;
  }
  squares_[src] = 0;
  squares_[dst] = pc;
  occupyMove(pc >> 4, src, dst, pcCaptured);
  sums_.shift(pc, src, dst, pcCaptured);
  if ((pc & 7) == CChessDef::PIECE_KING) kingSq_[pc >> 4] = dst;
}

// The plain path leaves sums_ alone, so the caller must restore them afterwards, as restorePly
// does.
void CChessPosition::unshiftPiece(int src, int dst, int pcCaptured) {
  const int pc = squares_[dst];
  if (needsGeneralShift(pc, pcCaptured)) {
    unshiftPieceGeneral(src, dst, pcCaptured);
    return;
  }
  squares_[src] = pc;
  squares_[dst] = pcCaptured;
  occupyUndo(pc >> 4, src, dst, pcCaptured);
  if ((pc & 7) == CChessDef::PIECE_KING) kingSq_[pc >> 4] = src;
}

// Fits only records that saved their sums, not those of bare piece moves. The side to move and
// distance_ are the caller's to put back.
void CChessPosition::restorePly() {
  const PlyRecord& rec = history_[ply_];
  if (rec.mv != 0) unshiftPiece(U::SRC(rec.mv), U::DST(rec.mv), rec.pc);
  sums_ = rec.before;
  --ply_;
}

void CChessPosition::movePieceGeneral(int mv) {
  if (!U::MOVE_IN_BOARD(mv) || !ValidPiece(squares_[U::SRC(mv)])) return;
  chkKnown_ = false;
  refreshFast();
  movePieceUnchecked(mv);
}

// Neither the side to move nor distance_ changes, and the saved sums stay zero because the undo
// does not read them.
void CChessPosition::movePieceUnchecked(int mv) {
  const int src = U::SRC(mv), dst = U::DST(mv);
  const int pcCaptured = squares_[dst];
  shiftPiece(src, dst, squares_[src], pcCaptured);
  pushPly() = PlyRecord{{},
                        static_cast<std::uint16_t>(mv),
                        static_cast<std::uint8_t>(pcCaptured),
                        false,
                        PlyRecord::GENERAL};
}

void CChessPosition::undoMovePieceGeneral() {
  if (ply_ == 0) return;
  chkKnown_ = false;
  refreshFast();
  undoMovePieceUnchecked();
}

void CChessPosition::undoMovePieceUnchecked() {
  const PlyRecord rec = history_[ply_--];
  if (rec.mv == 0) return;
  int src = U::SRC(rec.mv), dst = U::DST(rec.mv);
  // The destination may have been emptied by hand since.
  const int pc = squares_[dst];
  if (pc != 0) {
    delPiece(dst, pc);
    putPiece(src, pc);
  }
  if (rec.pc > 0) putPiece(dst, rec.pc);
}

bool CChessPosition::makeMoveGeneral(int mv) {
  if (!U::MOVE_IN_BOARD(mv)) return false;
  const int src = U::SRC(mv), dst = U::DST(mv);
  const int sd = sdPlayer_;
  const int own = U::SIDE_TAG(sd);
  const int pc = squares_[src], pcCaptured = squares_[dst];
  // The side tags are single bits, 8 and 16, so one mask tells the owner: 22 & 8 is 0, 14 & 8 is
  // not. Empty points and the border carry neither.
  if ((pc & own) == 0 || (pcCaptured & own) != 0) return false;
  // The flags must be read before pushPly advances ply_. When fast_ is off they count as unknown,
  // which forces the full tests below.
  const std::uint8_t known = fast_ ? history_[ply_].flags : std::uint8_t{0};
  const bool selfSafe = (known & PlyRecord::SELF_SAFE) != 0;
  const bool oppSafe = (known & PlyRecord::OPP_SAFE) != 0 && !IsKing(pcCaptured);
  PlyRecord& rec = pushPly();
  rec = PlyRecord{sums_, static_cast<std::uint16_t>(mv), static_cast<std::uint8_t>(pcCaptured),
                  false, 0};
  shiftPiece(src, dst, pc, pcCaptured);
  bool exposed;
  if (!selfSafe) {
    exposed = Checked();
  } else if ((pc & 7) == CChessDef::PIECE_KING) {
    // A king that moved has new lines all round it, so testing only the lines through src and dst
    // would not do.
    exposed = kingAttacked(dst);
  } else {
    exposed = exposedAfter(kingSq_[sd], src, dst);
  }
  if (exposed) {
    restorePly();
    return false;
  }
  changeSide();
  // Must follow changeSide, since the attack tests look at the king of the side to move.
  rec.chk = oppSafe ? givesCheck(src, dst, pc) : Checked();
  // The mover's king has just passed its test, hence OPP_SAFE in every case. A rook move giving
  // check stores 2; a quiet king move without check stores 2 + 1 + 4 = 7.
  rec.flags =
      static_cast<std::uint8_t>(PlyRecord::OPP_SAFE | (rec.chk ? 0 : PlyRecord::SELF_SAFE) |
                                (IsKing(pc) || IsKing(pcCaptured) ? PlyRecord::GENERAL : 0));
  ++distance_;
  return true;
}

void CChessPosition::undoMakeMoveGeneral() {
  if (ply_ == 0) return;
  --distance_;
  // Once the board was changed by hand, the records' saved values may no
  // longer fit: recompute instead.
  if (!chkKnown_) {
    // Here the key must be toggled too, as no saved sums are copied back; below, flipping
    // sdPlayer_ is enough because restorePly brings the old key.
    changeSide();
    undoMovePieceUnchecked();
    return;
  }
  sdPlayer_ = 1 - sdPlayer_;
  restorePly();
}

void CChessPosition::ChangeSide() {
  chkKnown_ = false;
  refreshFast();
  changeSide();
}

// The XOR is its own inverse, so the same call serves for making and taking back.
void CChessPosition::changeSide() {
  sdPlayer_ = 1 - sdPlayer_;
  sums_.keyLock ^= kPieceCodeTables.playerKeyLock;
}

void CChessPosition::nullMove() {
  // The board stays as it is, so what was known of each king carries over
  // with the sides swapped.
  const std::uint8_t known = history_[ply_].flags;
  // For example, flags 2 (mover in check, other side safe) become 1, and 3 stays 3, before GENERAL
  // is added.
  const std::uint8_t swapped =
      static_cast<std::uint8_t>(((known & PlyRecord::SELF_SAFE) != 0 ? PlyRecord::OPP_SAFE : 0) |
                                ((known & PlyRecord::OPP_SAFE) != 0 ? PlyRecord::SELF_SAFE : 0));
  pushPly() =
      PlyRecord{sums_, 0, 0, false, static_cast<std::uint8_t>(swapped | PlyRecord::GENERAL)};
  changeSide();
  ++distance_;
}

void CChessPosition::undoNullMove() {
  if (ply_ == 0) return;
  --distance_;
  changeSide();
  --ply_;
}

// The copy starts with only the sentinel and distance 0, its sums rebuilt piece by piece. SetIrrev
// is not called, so its moves take the general path.
CChessPosition CChessPosition::mirror() const {
  CChessPosition pos;
  pos.clearBoard();
  for (int sq = 0; sq < 256; ++sq) {
    if (U::IN_BOARD(sq) && squares_[sq] != 0) pos.putPiece(U::MIRROR_SQUARE(sq), squares_[sq]);
  }
  if (sdPlayer_ == 1) pos.changeSide();
  return pos;
}

}  // namespace xq::engine
