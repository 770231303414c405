/*
 * Only stores the factories: a module is built when its factory runs, a new one each time.
 */
#include "lobby/LobbyModules.h"

#include <memory>

#include "lobby/rank/RankModel.h"
#include "lobby/rank/SeasonModule.h"

namespace xq::lobby {

void AddLobbyModules(core::NeighbourFactories& factories) {
  factories.Season = [] { return std::make_unique<SeasonModule>(); };
  factories.Rank = [] { return std::make_unique<RankModel>(); };
}

}  // namespace xq::lobby
