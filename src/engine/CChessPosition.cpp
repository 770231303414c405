#include "engine/CChessPosition.h"

#include "engine/CChessBook.h"
#include "engine/RC4.h"

namespace xq::engine {

namespace {

using U = CChessUtil;

constexpr bool ValidPiece(int pc) { return (pc >= 8 && pc <= 14) || (pc >= 16 && pc <= 22); }

}  // namespace

CChessPosition::CChessPosition() {
  history_.reserve(256);
  history_.push_back(PlyRecord{});
  CChessBook::Init();
}

void CChessPosition::clearBoard() {
  sdPlayer_ = 0;
  squares_.fill(0);
  zobristKey_ = zobristLock_ = 0;
  vl_[0] = vl_[1] = 0;
  kingSq_[0] = kingSq_[1] = 0;
  kingCount_[0] = kingCount_[1] = 0;
  for (int i = 0; i < 16; ++i) rankBits_[i] = fileBits_[i] = 0;
  chkKnown_ = false;
}

void CChessPosition::SetIrrev() {
  history_.clear();
  history_.push_back(PlyRecord{0, 0, 0, Checked()});
  distance_ = 0;
  chkKnown_ = true;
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
      if (x <= 10) x = std::min(x + (c - '0'), CChessDef::FILE_RIGHT);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (x > CChessDef::FILE_RIGHT) continue;
      bool black = c >= 'a';
      int type = U::CHAR_TO_PIECE(black ? static_cast<char>(c - 'a' + 'A') : c);
      if (type >= 0) AddPiece(U::COORD_XY(x, y), U::SIDE_TAG(black ? 1 : 0) + type);
      ++x;
    }
  }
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
}

void CChessPosition::putPiece(int sq, int pc) {
  squares_[sq] = pc;
  const int sd = pc >> 4;
  vl_[sd] += kPieceCodeTables.value[pc][sq];
  zobristKey_ ^= kPieceCodeTables.key[pc][sq];
  zobristLock_ ^= kPieceCodeTables.lock[pc][sq];
  rankBits_[U::RANK_Y(sq)] |= static_cast<std::uint16_t>(1u << U::FILE_X(sq));
  fileBits_[U::FILE_X(sq)] |= static_cast<std::uint16_t>(1u << U::RANK_Y(sq));
  if ((pc & 7) == CChessDef::PIECE_KING && ++kingCount_[sd] == 1) kingSq_[sd] = sq;
}

void CChessPosition::delPiece(int sq, int pc) {
  squares_[sq] = 0;
  const int sd = pc >> 4;
  vl_[sd] -= kPieceCodeTables.value[pc][sq];
  zobristKey_ ^= kPieceCodeTables.key[pc][sq];
  zobristLock_ ^= kPieceCodeTables.lock[pc][sq];
  rankBits_[U::RANK_Y(sq)] &= static_cast<std::uint16_t>(~(1u << U::FILE_X(sq)));
  fileBits_[U::FILE_X(sq)] &= static_cast<std::uint16_t>(~(1u << U::RANK_Y(sq)));
  if ((pc & 7) == CChessDef::PIECE_KING && --kingCount_[sd] == 1) kingSq_[sd] = findKing(sd);
}

int CChessPosition::findKing(int sd) const {
  int code = U::SIDE_TAG(sd);
  for (int sq = 0; sq < 256; ++sq) {
    if (squares_[sq] == code) return sq;
  }
  return 0;
}

void CChessPosition::movePieceUnchecked(int mv) {
  const int src = U::SRC(mv), dst = U::DST(mv);
  const int pcCaptured = squares_[dst];
  shiftPiece(src, dst, squares_[src], pcCaptured);
  history_.push_back(PlyRecord{mv, pcCaptured, 0, false});
}

namespace {

constexpr bool IsKing(int pc) { return pc != 0 && (pc & 7) == CChessDef::PIECE_KING; }

}  // namespace

// A captured king, or a king of a side with other than one king, needs the
// king count and search of the general update.
bool CChessPosition::needsGeneralShift(int pc, int pcCaptured) const {
  return IsKing(pcCaptured) || (IsKing(pc) && kingCount_[pc >> 4] != 1);
}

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

// Inlined into makeMove and UndoMakeMove, the hot paths of every search.
[[gnu::always_inline]] inline void CChessPosition::shiftPiece(int src, int dst, int pc,
                                                              int pcCaptured) {
  if (needsGeneralShift(pc, pcCaptured)) {
    shiftPieceGeneral(src, dst, pc, pcCaptured);
    return;
  }
  const int sd = pc >> 4;
  const auto& t = kPieceCodeTables;
  squares_[src] = 0;
  squares_[dst] = pc;
  vl_[sd] += t.value[pc][dst] - t.value[pc][src];
  std::int32_t key = t.key[pc][src] ^ t.key[pc][dst];
  std::int32_t lock = t.lock[pc][src] ^ t.lock[pc][dst];
  if (pcCaptured != 0) {
    vl_[pcCaptured >> 4] -= t.value[pcCaptured][dst];
    key ^= t.key[pcCaptured][dst];
    lock ^= t.lock[pcCaptured][dst];
  } else {
    rankBits_[U::RANK_Y(dst)] |= static_cast<std::uint16_t>(1u << U::FILE_X(dst));
    fileBits_[U::FILE_X(dst)] |= static_cast<std::uint16_t>(1u << U::RANK_Y(dst));
  }
  rankBits_[U::RANK_Y(src)] &= static_cast<std::uint16_t>(~(1u << U::FILE_X(src)));
  fileBits_[U::FILE_X(src)] &= static_cast<std::uint16_t>(~(1u << U::RANK_Y(src)));
  zobristKey_ ^= key;
  zobristLock_ ^= lock;
  if ((pc & 7) == CChessDef::PIECE_KING) kingSq_[sd] = dst;
}

[[gnu::always_inline]] inline void CChessPosition::unshiftPiece(int src, int dst, int pcCaptured) {
  const int pc = squares_[dst];
  if (needsGeneralShift(pc, pcCaptured)) {
    unshiftPieceGeneral(src, dst, pcCaptured);
    return;
  }
  squares_[src] = pc;
  squares_[dst] = pcCaptured;
  rankBits_[U::RANK_Y(src)] |= static_cast<std::uint16_t>(1u << U::FILE_X(src));
  fileBits_[U::FILE_X(src)] |= static_cast<std::uint16_t>(1u << U::RANK_Y(src));
  if (pcCaptured == 0) {
    rankBits_[U::RANK_Y(dst)] &= static_cast<std::uint16_t>(~(1u << U::FILE_X(dst)));
    fileBits_[U::FILE_X(dst)] &= static_cast<std::uint16_t>(~(1u << U::RANK_Y(dst)));
  }
  if ((pc & 7) == CChessDef::PIECE_KING) kingSq_[pc >> 4] = src;
}

[[gnu::always_inline]] inline void CChessPosition::restorePly() {
  const PlyRecord& rec = history_.back();
  if (rec.mv != 0) unshiftPiece(U::SRC(rec.mv), U::DST(rec.mv), rec.pc);
  zobristKey_ = rec.key;
  zobristLock_ = rec.lock;
  vl_[0] = rec.vl[0];
  vl_[1] = rec.vl[1];
  history_.pop_back();
}

void CChessPosition::movePiece(int mv) {
  if (!U::MOVE_IN_BOARD(mv) || !ValidPiece(squares_[U::SRC(mv)])) return;
  chkKnown_ = false;
  movePieceUnchecked(mv);
}

void CChessPosition::undoMovePiece() {
  if (history_.size() <= 1) return;
  chkKnown_ = false;
  undoMovePieceUnchecked();
}

void CChessPosition::undoMovePieceUnchecked() {
  PlyRecord rec = history_.back();
  history_.pop_back();
  if (rec.mv == 0) return;
  int src = U::SRC(rec.mv), dst = U::DST(rec.mv);
  const int pc = squares_[dst];
  delPiece(dst, pc);
  putPiece(src, pc);
  if (rec.pc > 0) putPiece(dst, rec.pc);
}

[[gnu::always_inline]] inline bool CChessPosition::givesCheck(int src, int dst, int pc) const {
  const int king = kingSq_[sdPlayer_];
  switch (pc & 7) {
    case CChessDef::PIECE_KNIGHT: {
      const int leg = U::KNIGHT_PIN(dst, king);
      if (leg != dst && squares_[leg] == 0) return true;
      break;
    }
    case CChessDef::PIECE_PAWN:
      if (dst == U::SQUARE_FORWARD(king, sdPlayer_) || dst == king - 1 || dst == king + 1) {
        return true;
      }
      break;
    default:
      break;
  }
  return exposedAfter(king, src, dst);
}

bool CChessPosition::makeMove(int mv) {
  // Moves come from generation, the hash table, the book, records and the
  // server: refuse anything that does not move an own piece on the board.
  if (!U::MOVE_IN_BOARD(mv)) return false;
  const int src = U::SRC(mv), dst = U::DST(mv);
  const int sd = sdPlayer_;
  const int own = U::SIDE_TAG(sd);
  const int pc = squares_[src], pcCaptured = squares_[dst];
  if ((pc & own) == 0 || (pcCaptured & own) != 0) return false;
  // With both kings known to be safe before the move, only what the move
  // changes needs testing: the lines through its two squares, the knight leg
  // it vacates, and the moved piece's own attack.
  const bool selfSafe = knownSafe();
  const bool oppSafe =
      oppKnownSafe() && (pcCaptured == 0 || (pcCaptured & 7) != CChessDef::PIECE_KING);
  history_.push_back(PlyRecord{mv, pcCaptured, zobristKey_, false, zobristLock_, {vl_[0], vl_[1]}});
  shiftPiece(src, dst, pc, pcCaptured);
  bool exposed;
  if (!selfSafe) {
    exposed = Checked();
  } else if ((pc & 7) == CChessDef::PIECE_KING) {
    exposed = kingAttacked(dst);
  } else {
    exposed = exposedAfter(kingSq_[sd], src, dst);
  }
  if (exposed) {
    restorePly();
    return false;
  }
  changeSide();
  history_.back().chk = oppSafe ? givesCheck(src, dst, pc) : Checked();
  ++distance_;
  return true;
}

void CChessPosition::UndoMakeMove() {
  if (&history_.back() == history_.data()) return;
  --distance_;
  // Once the board was changed by hand, the records' saved values may no
  // longer fit: recompute instead.
  if (!chkKnown_) {
    changeSide();
    undoMovePieceUnchecked();
    return;
  }
  sdPlayer_ = 1 - sdPlayer_;
  restorePly();
}

void CChessPosition::ChangeSide() {
  chkKnown_ = false;
  changeSide();
}

void CChessPosition::changeSide() {
  sdPlayer_ = 1 - sdPlayer_;
  zobristKey_ ^= kZobrist.keyPlayer;
  zobristLock_ ^= kZobrist.lockPlayer;
}

void CChessPosition::nullMove() {
  history_.push_back(PlyRecord{0, 0, zobristKey_, false, zobristLock_, {vl_[0], vl_[1]}});
  changeSide();
  ++distance_;
}

void CChessPosition::undoNullMove() {
  if (history_.size() <= 1) return;
  --distance_;
  changeSide();
  history_.pop_back();
}

CChessPosition CChessPosition::mirror() const {
  CChessPosition pos;
  pos.clearBoard();
  for (int sq = 0; sq < 256; ++sq) {
    if (squares_[sq] != 0) pos.putPiece(U::MIRROR_SQUARE(sq), squares_[sq]);
  }
  if (sdPlayer_ == 1) pos.changeSide();
  return pos;
}

}  // namespace xq::engine
