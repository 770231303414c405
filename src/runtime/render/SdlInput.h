#pragma once

#include <cstdint>
#include <map>

#include "runtime/render/SdlRenderBackend.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Input.h"

union SDL_Event;

namespace xq::runtime {

// The key code the scene uses for an SDL key (a keyboard standing in for the
// remote: arrows, Enter, Escape as back, Menu, Home, ...); None for keys the
// scene does not read.
KeyCode KeyFromSdl(int32_t sdlKey);
// The same for a game controller's buttons (a television box's pad): the
// direction pad is the arrows, A and X confirm, B and Back go back, Start
// confirms; None for the rest.
KeyCode KeyFromControllerButton(int button);

// Turns SDL events into the scene's input: the mouse is pointer 0, each touch
// finger a pointer of its own from 1 up, keys go through KeyFromSdl, typed
// text (UTF-8) to the selected input field; game controllers that are
// plugged in are opened and their buttons read as keys. Positions are mapped from the
// output to scene pixels, so letterbox bars fall outside the scene.
class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Handles one event. Returns false for events it does not take.
  bool Handle(const SDL_Event& e, EventSystem& events, const ViewMapping& view);
  // A quit or window-close event was seen.
  bool quitRequested() const { return quit_; }
  // True, with the new window size, once after each resize event.
  bool TakeResize(int& width, int& height);

 private:
  int FingerPointer(int64_t fingerId);
  void OpenController(int deviceIndex);
  void CloseController(int32_t instanceId);

  bool quit_ = false;
  bool resized_ = false;
  int width_ = 0, height_ = 0;
  std::map<int64_t, int> fingers_;
  std::map<int32_t, void*> controllers_;  // instance id -> SDL_GameController
};

}  // namespace xq::runtime
