#pragma once

// The kinds of game, online match, game ending and board state. Their numbers
// travel in JSON to and from the server, so the values are fixed.

namespace xq::engine {

enum class GameMode {
  LocalAi = 0,
  LocalPvp = 1,
  LocalEndGame = 2,
  OnlinePvp = 3,
  ViewRecord = 4,
  DailyEndGame = 5,
  StallGame = 6,
  DailyEndGameSnapShot = 99,
};

enum class OnlineGameMode {
  Rank = 1,
  Normal5 = 2,
  Normal10 = 3,
  Normal20 = 4,
  Friend = 5,
  SeasonMatch = 6,
  StallGame = 7,
};

enum class GameResult {
  None = 0,
  Mate = 1,
  Draw = 2,
  Timeout = 3,
  GiveUp = 4,
  Leave = 5,
};

enum class GameState {
  Prepare = 1,
  Playing = 2,
  End = 3,
};

// Sides are ints: red moves first.
constexpr int SIDE_RED = 0;
constexpr int SIDE_BLACK = 1;
constexpr int SIDE_NONE = -1;

}  // namespace xq::engine
