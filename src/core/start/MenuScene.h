#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/links/ModuleFactories.h"

namespace xq::core {

class ModMenu;
class NetworkModule;

// The app's menu scene and its module list. The scene "Menu" holds the root
// screen stack (ModMenu, which starts everything when the scene starts), the
// loading view and the tip stack; a restart reloads it.
class MenuScene {
 public:
  static constexpr const char* kSceneName = "Menu";

  // The client's modules: the core's own list with the neighbours' modules in
  // their places, and the network module wired to the start-up screens: a
  // login closes the disconnect dialog, a logout or a kill goes back to the
  // start board (the login module gives the login data).
  static ModuleFactories Modules(const NeighbourFactories& neighbours);
  // Replaces the server address of the network modules made from now on
  // (tests, benchmarks); empty: the configured one.
  static void SetServerUrl(std::string url) { serverUrl_ = std::move(url); }

  // Makes the start-up components known to layouts, hands the module list to
  // the UI root and registers the scene builder.
  static void Register(const NeighbourFactories& neighbours);
  // Builds the scene's objects for a screen of that shape; the UI root.
  static ModMenu* Build(bool landscape);

 private:
  static void WireNetwork(NetworkModule& net);

  static inline std::string serverUrl_;
};

}  // namespace xq::core
