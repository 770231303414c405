#pragma once

#include <functional>
#include <string>

namespace xq::assembly {

// What goes into the client. The app takes everything; the gallery, the
// benchmarks and the whole-client tests leave out what they replace.
struct ClientParts {
  // The engine reads its opening book through the resource loader. Set before
  // the first position is made: every position's constructor loads the book.
  bool book = true;
  // The menu scene: its start-up components, its module list and the scene
  // builder. Off: the caller sets up the start-up links itself.
  bool menuScene = true;
  // The game, lobby, stall and shop modules in their places in the module
  // list (off: the core's own modules only).
  bool neighbourModules = true;
  // The screens and components that layouts name: the lobby's screens, the
  // game board, the mall and the battle dialog.
  bool screens = true;
  // The audio manager and the components that play clicks and show the
  // network state.
  bool audio = true;
  // The resource cache is cleared one frame after each load of the current
  // scene (a test that resets the scene assembles again afterwards).
  bool followSceneLoads = true;
  // The game server for the network modules made from now on; empty: the
  // configured one.
  std::string serverUrl;
  // Ends the app: a confirmed quit question. Empty: the start-up links keep
  // what they have.
  std::function<void()> quitApp;
};

// Puts the client together: registers what the parts name and sets the links
// the core's modules call upwards through. Call once the resources, the host
// and the scene exist, before the menu scene loads.
void Assemble(const ClientParts& parts = {});

// Undoes what Assemble set in the core's links (tests, a second assembly).
void Disassemble();

}  // namespace xq::assembly
