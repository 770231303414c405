#pragma once

#include <memory>

#include "core/ModuleFactories.h"
#include "json/JToken.h"

namespace xq::core {

class ModMenu;

// The app's menu scene and its module list. The scene "Menu" holds the root
// screen stack (ModMenu, which starts everything when the scene starts), the
// loading view and the tip stack; a restart reloads it.
class MenuScene {
 public:
  static constexpr const char* kSceneName = "Menu";

  // The client's modules: the core's own list with the real native bridge,
  // whose init answer and configuration events are merged into the client
  // configuration, and the neighbours' modules in their places.
  static ModuleFactories Modules(const NeighbourFactories& neighbours);
  // The login data the host handed over with its init answer (null: none).
  static json::JObjectPtr HostLoginData();

  // Makes the start-up components known to layouts, hands the module list to
  // the UI root and registers the scene builder.
  static void Register(const NeighbourFactories& neighbours);
  // Builds the scene's objects for a screen of that shape; the UI root.
  static ModMenu* Build(bool landscape);

 private:
  static std::shared_ptr<json::JObjectPtr> hostLoginData_;
};

}  // namespace xq::core
