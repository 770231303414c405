#pragma once

#include "core/links/ClientEvent.h"
#include "core/links/ModuleFactories.h"

namespace xq::stall {

// Fills the factory of this layer's client module (Stall). evtConnect is the
// network module's event after every successful login, which the stall module
// listens to; it must outlive the modules made.
void AddStallModules(core::NeighbourFactories& factories, const core::ClientEvent* evtConnect);

}  // namespace xq::stall
