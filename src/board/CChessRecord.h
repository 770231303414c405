#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameEnums.h"

namespace xq::json {
class JToken;
}

namespace xq::board {

// A game as the system keeps it: a start position and the moves played from
// it. The board controller asks it for the next move when it replays, hints or
// answers as the engine in a puzzle.
class CChessRecord {
 public:
  // The plies played on the current board (the controller's move list
  // without its sentinel), or none when no board controller exists. The
  // controller registers it; until then the record sees no board.
  using PlayedMoves = std::function<std::optional<std::vector<int>>()>;

  CChessRecord() = default;
  CChessRecord(std::string fen, std::optional<std::vector<int>> moveList, engine::GameResult result,
               int winner);
  virtual ~CChessRecord() = default;

  std::string FEN;                           // empty: the standard start position
  std::optional<std::vector<int>> MoveList;  // none: the record came without moves
  engine::GameResult Result = engine::GameResult::None;
  int Winner = engine::SIDE_NONE;
  int RecordID = 0;

  // The record's move after the played plies, or none (also for the move 0
  // that marks a puzzle without a solution).
  virtual std::optional<int> NextMove(const std::vector<int>& played);
  // Whether the played plies follow the record.
  virtual bool CheckInMove(const std::vector<int>& played) const;

  // The same on the current board controller's plies.
  std::optional<int> NextMove();
  bool CheckInMove() const;

  static void SetPlayedMovesSource(PlayedMoves source);

  // The start position text, the standard one for an empty FEN.
  std::string StartFen() const;

  // One move text "ff-tt" (file tens digit, rank units digit, source then
  // destination) as a move int. Throws json::JsonException "Move list format
  // error: <text>" when it is not two parts or a square is off the board, and
  // json::JInvalidTypeException when a part is not a decimal int.
  static int DecodeMove(std::string_view text);
  // Move ints from a "moveList" array of {"v": text}; none for a token that is
  // no array. Throws as DecodeMove, and the invalid-type error for an entry
  // without a "v" text.
  static std::optional<std::vector<int>> DecodeMoveList(const json::JToken& array);

  // Plays the moves from the position: every move on the board and legal.
  // Empty when they are; else the reason.
  static std::string CheckMoves(std::string_view fen, const std::vector<int>& moves);
};

}  // namespace xq::board
