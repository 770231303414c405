#pragma once

#include <memory>
#include <utility>

#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/links/ModuleFactories.h"
#include "runtime/core/TestDriver.h"

namespace xq::core::test {

// The module list with a stand-in in the network module's place, for tests
// that speak for the network themselves (a fake, or a socket of their own):
// the client's own module would connect, fail and log the player out.
inline ModuleFactories WithoutNetwork(ModuleFactories modules) {
  for (NamedModuleFactory& m : modules) {
    if (m.field == "Network") m.make = [] { return std::make_unique<StandInModule>(); };
  }
  return modules;
}

// Initialises the client and steps the frames in which the native bridge
// answers "init" (refused: there is no host in tests).
inline void InitClient(Client& client, runtime::TestDriver& driver) {
  client.Init({});
  driver.Steps(2);
}

}  // namespace xq::core::test
