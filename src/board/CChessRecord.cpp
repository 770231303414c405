/*
 * Turns move text into move ints, replays move lists to check them, and compares a record with the
 * plies on the live board. The plies come from one shared source behind a mutex. The overloads
 * without arguments fetch them and hand them to the virtual ones, so an override applies there
 * too.
 */
#include "board/CChessRecord.h"

#include <charconv>
#include <mutex>

#include "engine/CChessDef.h"
#include "engine/CChessPosition.h"
#include "engine/CChessUtil.h"
#include "json/JToken.h"
#include "json/JsonException.h"

namespace xq::board {

using engine::CChessUtil;

namespace {

// Built on first use, so a source can be registered even while other statics are still being
// initialised.
std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}

CChessRecord::PlayedMoves& Source() {
  static CChessRecord::PlayedMoves source;
  return source;
}

std::optional<std::vector<int>> CurrentPlayed() {
  CChessRecord::PlayedMoves source;
  {
    // Only the copy is made under the lock. The source runs after it is released, so it may itself
    // register another source without deadlocking.
    std::lock_guard lock(SourceMutex());
    source = Source();
  }
  if (!source) return std::nullopt;
  return source();
}

// A decimal square number: tens digit the file, units digit the rank.
int ParseSquare(std::string_view part, std::string_view whole) {
  int value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part must be consumed: "4x", an empty part and a number too big for int all fail
  // here.
  if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
    throw json::JInvalidTypeException("Move text part is not a decimal int: " + std::string(whole));
  }
  if (value < 0 || value > 89) {
    throw json::JsonException("Move list format error: " + std::string(whole));
  }
  // For example, 74 gives file 7 and rank 4, each counted from the board's left and top edges.
  return CChessUtil::COORD_XY(value / 10 + engine::CChessDef::FILE_LEFT,
                              value % 10 + engine::CChessDef::RANK_TOP);
}

}  // namespace

CChessRecord::CChessRecord(std::string fen, std::optional<std::vector<int>> moveList,
                           engine::GameResult result, int winner)
    : FEN(std::move(fen)), MoveList(std::move(moveList)), Result(result), Winner(winner) {}

std::optional<int> CChessRecord::NextMove(const std::vector<int>& played) {
  if (!MoveList) return std::nullopt;
  size_t n = played.size();
  // The played plies must be a prefix of the list. With moves {a, b, c} and {a, b} played, n is 2
  // and c is returned; after all three there is nothing left.
  if (n >= MoveList->size() || !CheckInMove(played)) return std::nullopt;
  int mv = (*MoveList)[n];
  if (mv == 0) return std::nullopt;
  return mv;
}

bool CChessRecord::CheckInMove(const std::vector<int>& played) const {
  if (!MoveList) return true;
  if (played.size() > MoveList->size()) return false;
  for (size_t k = 0; k < played.size(); ++k) {
    if (played[k] != (*MoveList)[k]) return false;
  }
  return true;
}

std::optional<int> CChessRecord::NextMove() {
  auto played = CurrentPlayed();
  if (!played) return std::nullopt;
  return NextMove(*played);
}

bool CChessRecord::CheckInMove() const {
  // Without a list there is nothing to deviate from, so this is true even with no board.
  if (!MoveList) return true;
  auto played = CurrentPlayed();
  if (!played) return false;
  return CheckInMove(*played);
}

void CChessRecord::SetPlayedMovesSource(PlayedMoves source) {
  std::lock_guard lock(SourceMutex());
  Source() = std::move(source);
}

std::string CChessRecord::StartFen() const {
  return FEN.empty() ? std::string(engine::CChessDef::START_FEN) : FEN;
}

int CChessRecord::DecodeMove(std::string_view text) {
  size_t dash = text.find('-');
  // Exactly one dash is allowed, so each side of it is one square.
  if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) {
    throw json::JsonException("Move list format error: " + std::string(text));
  }
  int src = ParseSquare(text.substr(0, dash), text);
  int dst = ParseSquare(text.substr(dash + 1), text);
  int mv = CChessUtil::MOVE(src, dst);
  if (!CChessUtil::MOVE_IN_BOARD(mv) || src == dst) {
    throw json::JsonException("Move list format error: " + std::string(text));
  }
  return mv;
}

std::optional<std::vector<int>> CChessRecord::DecodeMoveList(const json::JToken& array) {
  if (!array.IsArray()) return std::nullopt;
  std::vector<int> moves;
  for (const auto& item : *array.AsArray()) moves.push_back(DecodeMove((*item)["v"]->AsString()));
  return moves;
}

std::string CChessRecord::CheckMoves(std::string_view fen, const std::vector<int>& moves) {
  engine::CChessPosition pos;
  pos.ParseFen(fen.empty() ? std::string_view(engine::CChessDef::START_FEN) : fen);
  for (size_t i = 0; i < moves.size(); ++i) {
    int mv = moves[i];
    // The board test comes first so that legalMove only sees squares on the board. makeMove
    // advances pos, so each move is judged after those before it; the reported number counts from
    // 1.
    if (!CChessUtil::MOVE_IN_BOARD(mv) || !pos.legalMove(mv) || !pos.makeMove(mv)) {
      return "move " + std::to_string(i + 1) + " (" + std::to_string(mv) + ") is not legal";
    }
  }
  return {};
}

}  // namespace xq::board
