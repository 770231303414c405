#pragma once

#include "core/player/PlayerInfo.h"

namespace xq::board {

// The game data carries the client core's player card.
using core::PlayerInfo;

// A seated player of a server desk: the player's card and the seat's state.
struct DeskPlayerInfo : PlayerInfo {
  int Side = 0;  // 0 red, 1 black
  bool Ready = false;
  bool Online = false;
  bool Robot = false;
  int Score = 0;
  int Coin = 0;
  int TimeUsed = 0;  // seconds of the player's total time used
  int StepUsed = 0;  // milliseconds spent in the player's running move

  // The most seconds a seat's clock may have used (one week).
  static constexpr int kMaxTimeUsed = 7 * 24 * 3600;

  DeskPlayerInfo() = default;
  // Throws json::JInvalidTypeException for a "side" other than 0 or 1, or a
  // "timeUsed" (seconds) or "stepUsed" (milliseconds) outside
  // [0, kMaxTimeUsed] seconds.
  explicit DeskPlayerInfo(const json::JToken& json);
};

}  // namespace xq::board
