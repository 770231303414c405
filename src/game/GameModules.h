#pragma once

#include "core/links/ModuleFactories.h"

namespace xq::game {

// Fills the factories of this layer's client modules (EndGame, WatchGame).
void AddGameModules(core::NeighbourFactories& factories);

}  // namespace xq::game
