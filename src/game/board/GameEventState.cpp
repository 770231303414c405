/*
 * Two local modes share one hook class and two endgame modes another; any other mode gets the
 * do-nothing base object, so the result isn't null.
 */
#include "game/board/GameEventState.h"

namespace xq::game {

std::unique_ptr<GameEventState> GameEventState::ForMode(engine::GameMode mode) {
  switch (mode) {
    case engine::GameMode::LocalAi:
    case engine::GameMode::LocalPvp:
      return std::make_unique<LocalGameEventState>();
    case engine::GameMode::LocalEndGame:
    case engine::GameMode::DailyEndGame:
      return std::make_unique<EndGameEventState>();
    default:
      return std::make_unique<GameEventState>();
  }
}

}  // namespace xq::game
