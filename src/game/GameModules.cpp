#include "game/GameModules.h"

#include <memory>

#include "game/EndGameModel.h"
#include "game/WatchGameModel.h"

namespace xq::game {

void AddGameModules(core::NeighbourFactories& factories) {
  factories.EndGame = [] { return std::make_unique<EndGameModel>(); };
  factories.WatchGame = [] { return std::make_unique<WatchGameModel>(); };
}

}  // namespace xq::game
