/*
 * Supplies the factory that makes a new stall module around the given connect event.
 */
#include "stall/StallModules.h"

#include <memory>

#include "stall/StallModel.h"

namespace xq::stall {

void AddStallModules(core::NeighbourFactories& factories, const core::ClientEvent* evtConnect) {
  factories.Stall = [evtConnect] { return std::make_unique<StallModel>(evtConnect); };
}

}  // namespace xq::stall
