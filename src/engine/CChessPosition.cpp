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
  vlWhite_ = vlBlack_ = 0;
  kingSq_[0] = kingSq_[1] = 0;
  kingCount_[0] = kingCount_[1] = 0;
  for (int i = 0; i < 16; ++i) rankBits_[i] = fileBits_[i] = 0;
}

void CChessPosition::SetIrrev() {
  history_.clear();
  history_.push_back(PlyRecord{0, 0, 0, Checked()});
  distance_ = 0;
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
  addPieceUnchecked(sq, pc, bDel);
}

void CChessPosition::addPieceUnchecked(int sq, int pc, bool bDel) {
  squares_[sq] = bDel ? 0 : pc;
  const int x = U::FILE_X(sq), y = U::RANK_Y(sq);
  if (bDel) {
    rankBits_[y] &= static_cast<std::uint16_t>(~(1u << x));
    fileBits_[x] &= static_cast<std::uint16_t>(~(1u << y));
  } else {
    rankBits_[y] |= static_cast<std::uint16_t>(1u << x);
    fileBits_[x] |= static_cast<std::uint16_t>(1u << y);
  }
  int index;
  int sd;
  if (pc < 16) {
    sd = 0;
    index = pc - 8;
    int v = CChessDef::PIECE_VALUE[index][sq];
    vlWhite_ += bDel ? -v : v;
  } else {
    sd = 1;
    int t = pc - 16;
    int v = CChessDef::PIECE_VALUE[t][U::SQUARE_FLIP(sq)];
    vlBlack_ += bDel ? -v : v;
    index = t + 7;
  }
  zobristKey_ ^= kZobrist.keyTable[index][sq];
  zobristLock_ ^= kZobrist.lockTable[index][sq];
  if ((pc & 7) == CChessDef::PIECE_KING) {
    if (bDel) {
      if (--kingCount_[sd] == 1) kingSq_[sd] = findKing(sd);
    } else if (++kingCount_[sd] == 1) {
      kingSq_[sd] = sq;
    }
  }
}

int CChessPosition::findKing(int sd) const {
  int code = U::SIDE_TAG(sd);
  for (int sq = 0; sq < 256; ++sq) {
    if (squares_[sq] == code) return sq;
  }
  return 0;
}

void CChessPosition::movePieceUnchecked(int mv) {
  int src = U::SRC(mv), dst = U::DST(mv);
  int pcCaptured = squares_[dst];
  if (pcCaptured > 0) addPieceUnchecked(dst, pcCaptured, CChessDef::DEL_PIECE);
  int pc = squares_[src];
  addPieceUnchecked(src, pc, CChessDef::DEL_PIECE);
  addPieceUnchecked(dst, pc, CChessDef::ADD_PIECE);
  history_.push_back(PlyRecord{mv, pcCaptured, 0, false});
}

void CChessPosition::movePiece(int mv) {
  if (!U::MOVE_IN_BOARD(mv) || !ValidPiece(squares_[U::SRC(mv)])) return;
  movePieceUnchecked(mv);
}

void CChessPosition::undoMovePiece() {
  if (history_.size() <= 1) return;
  PlyRecord rec = history_.back();
  history_.pop_back();
  if (rec.mv == 0) return;
  int src = U::SRC(rec.mv), dst = U::DST(rec.mv);
  int pc = squares_[dst];
  addPieceUnchecked(dst, pc, CChessDef::DEL_PIECE);
  addPieceUnchecked(src, pc, CChessDef::ADD_PIECE);
  if (rec.pc > 0) addPieceUnchecked(dst, rec.pc, CChessDef::ADD_PIECE);
}

bool CChessPosition::makeMove(int mv) {
  // Moves come from generation, the hash table, the book, records and the
  // server: refuse anything that does not move an own piece on the board.
  if (!U::MOVE_IN_BOARD(mv)) return false;
  int own = U::SIDE_TAG(sdPlayer_);
  int pc = squares_[U::SRC(mv)];
  if ((pc & own) == 0 || (squares_[U::DST(mv)] & own) != 0) return false;
  int key = zobristKey_;
  movePieceUnchecked(mv);
  if (Checked()) {
    undoMovePiece();
    return false;
  }
  history_.back().key = key;
  ChangeSide();
  history_.back().chk = Checked();
  ++distance_;
  return true;
}

void CChessPosition::UndoMakeMove() {
  if (history_.size() <= 1) return;
  --distance_;
  ChangeSide();
  undoMovePiece();
}

void CChessPosition::ChangeSide() {
  sdPlayer_ = 1 - sdPlayer_;
  zobristKey_ ^= kZobrist.keyPlayer;
  zobristLock_ ^= kZobrist.lockPlayer;
}

void CChessPosition::nullMove() {
  history_.push_back(PlyRecord{0, 0, zobristKey_, false});
  ChangeSide();
  ++distance_;
}

void CChessPosition::undoNullMove() {
  if (history_.size() <= 1) return;
  --distance_;
  ChangeSide();
  history_.pop_back();
}

CChessPosition CChessPosition::mirror() const {
  CChessPosition pos;
  pos.clearBoard();
  for (int sq = 0; sq < 256; ++sq) {
    if (squares_[sq] != 0) pos.addPieceUnchecked(U::MIRROR_SQUARE(sq), squares_[sq], false);
  }
  if (sdPlayer_ == 1) pos.ChangeSide();
  return pos;
}

}  // namespace xq::engine
