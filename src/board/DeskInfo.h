#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/DeskPlayerInfo.h"
#include "core/player/PlayerInfo.h"
#include "engine/GameEnums.h"

namespace xq::board {

// A desk of the game server as it describes it: state, kind of match, seats,
// the moves played so far and the watchers. Built once from JSON.
struct DeskInfo {
  int id = 0;
  engine::GameState state = engine::GameState::Prepare;
  engine::OnlineGameMode mode = engine::OnlineGameMode::Normal10;
  int watcher = 0;
  std::shared_ptr<DeskPlayerInfo> myPlayer;   // null when the member is no object
  std::shared_ptr<DeskPlayerInfo> oppPlayer;  // null when the member is no object
  std::optional<std::vector<int>> moveList;   // none when the member is no array
  std::vector<PlayerInfo> watcherInfo;
  engine::GameResult result = engine::GameResult::None;
  int winner = engine::SIDE_NONE;
  int recordID = 0;

  DeskInfo() = default;
  // Throws json::JInvalidTypeException for a missing or non-numeric "id",
  // "state", "mode" or "watcher", a move that is no number, off the board or
  // illegal from the start position, a watcher that is no object, and for a
  // "state", "mode", "side" or "winner" outside its values.
  explicit DeskInfo(const json::JToken& json);

  // The same at the edge: null and a logged reason instead of an exception.
  static std::shared_ptr<DeskInfo> FromJson(const json::JToken& json);
};

}  // namespace xq::board
