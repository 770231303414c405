/*
 * Translates SDL events into pointer, scroll, key and text input for an EventSystem. Handle takes
 * one event at a time, maps its position through the view and injects it at once; keys and
 * controller buttons first pass through the two lookup functions. Quit and resize are not injected
 * but held as flags for the owner to poll. The object also keeps the table of fingers now touching
 * and the handles of opened controllers, which later events refer back to.
 */
#include "runtime/render/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace xq::runtime {

KeyCode KeyFromSdl(int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
    case SDLK_SELECT:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return KeyCode::Menu;
    case SDLK_HOME:
    case SDLK_AC_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    default:
      return KeyCode::None;
  }
}

KeyCode KeyFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::JoystickButton10;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::JoystickButton11;
    default:
      return KeyCode::None;
  }
}

SdlInput::~SdlInput() {
  // The handles are held as void pointers, so they are cast back to be closed. SDL's controller
  // subsystem must still be running at this point.
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

void SdlInput::OpenController(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL counts opens of the same device, so the extra handle is closed again and one open stays
  // per controller.
  if (controllers_.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  controllers_[id] = c;
}

void SdlInput::CloseController(int32_t instanceId) {
  auto it = controllers_.find(instanceId);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  controllers_.erase(it);
}

int SdlInput::FingerPointer(int64_t fingerId) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  // Takes the lowest number no touching finger holds. With fingers 1 and 2 down, lifting the first
  // frees 1, and the next new finger gets 1 while the other stays 2. Number 0 is left to the
  // mouse.
  int id = 1;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
    id++;
  fingers_[fingerId] = id;
  return id;
}

bool SdlInput::TakeResize(int& width, int& height) {
  if (!resized_) return false;
  // Reading clears the flag. Several resizes between two calls are reported once, with the last
  // size.
  resized_ = false;
  width = width_;
  height = height_;
  return true;
}

bool SdlInput::Handle(const SDL_Event& e, EventSystem& events, const ViewMapping& view) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        resized_ = true;
        width_ = e.window.data1;
        height_ = e.window.data2;
      } else {
        return false;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        events.InjectPointerDown(view.ToSceneX(static_cast<float>(e.button.x)),
                                 view.ToSceneY(static_cast<float>(e.button.y)), 0);
      else
        events.InjectPointerUp(view.ToSceneX(static_cast<float>(e.button.x)),
                               view.ToSceneY(static_cast<float>(e.button.y)), 0);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Moves are passed on whether or not a button is held.
      events.InjectPointerMove(view.ToSceneX(static_cast<float>(e.motion.x)),
                               view.ToSceneY(static_cast<float>(e.motion.y)), 0);
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      int mx = 0, my = 0;
      // The wheel event is read for its amounts only, so the pointer position is asked from SDL.
      SDL_GetMouseState(&mx, &my);
      float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
      // A flipped wheel reports both axes with the opposite sign; negating them gives the scene
      // one direction convention.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      events.InjectScroll(view.ToSceneX(static_cast<float>(mx)),
                          view.ToSceneY(static_cast<float>(my)), {dx, dy});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // SDL gives finger positions as fractions of the window, so 0.5 on an output 1920 wide
      // becomes 960 before the mapping to scene pixels.
      float x = view.ToSceneX(e.tfinger.x * static_cast<float>(view.outWidth));
      float y = view.ToSceneY(e.tfinger.y * static_cast<float>(view.outHeight));
      int id = FingerPointer(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        events.InjectPointerDown(x, y, id);
      } else if (e.type == SDL_FINGERMOTION) {
        events.InjectPointerMove(x, y, id);
      } else {
        events.InjectPointerUp(x, y, id);
        // The number is given up only after the release was injected, so the release carries the
        // same pointer as the press.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return false;
      // Held keys repeat only where that edits text; a remote key is one press.
      if (e.key.repeat && k != KeyCode::Backspace && k != KeyCode::Delete) return true;
      events.InjectKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL passes a device index, but for a removed one an instance id. That
      // is why controllers_ is keyed by instance id.
      OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode k = KeyFromControllerButton(e.cbutton.button);
      if (k == KeyCode::None) return false;
      events.InjectKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_TEXTINPUT:
      // An empty text event is taken without injecting anything.
      if (e.text.text[0] != '\0') events.InjectText(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace xq::runtime
