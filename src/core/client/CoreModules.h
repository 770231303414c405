#pragma once

#include "core/links/ModuleFactories.h"

namespace xq::core {

// The client's full factory list in creation order: the core's own modules
// with the app's neighbour modules in their places. A neighbour factory left empty makes a
// module that only starts, logged once at creation.
ModuleFactories CoreModules(const NeighbourFactories& neighbours);

}  // namespace xq::core
