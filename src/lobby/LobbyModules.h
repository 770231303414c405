#pragma once

#include "core/links/ModuleFactories.h"

namespace xq::lobby {

// Fills the factories of this layer's client modules (Season, Rank).
void AddLobbyModules(core::NeighbourFactories& factories);

}  // namespace xq::lobby
