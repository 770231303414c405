/*
 * Feeds hand-made SDL events to SdlInput and checks what comes out. Key and controller mappings
 * are tested as plain functions. The scene tests send events through SdlInput::Handle, which uses
 * the backend's mapping to turn window positions into scene positions for the UI's event system.
 * Clicks, keys and text are checked after ui.Step(), while resize and close requests are read from
 * SdlInput directly.
 */
#include <SDL2/SDL.h>

#include "runtime/render/RenderFixture.h"
#include "runtime/render/SdlInput.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {
namespace {

SDL_Event KeyEvent(SDL_Keycode k, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The position is in window pixels. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Touch positions are fractions of the window, so (0.25, 0.5) on a 400x400 window is pixel (100,
// 200).
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Several keys may share one code, such as Return and keypad Enter, or Escape and the Android back
// key. Keys outside the mapping give None.
TEST(SdlInput, KeysMapToTheRemoteCodes) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode want;
  } cases[] = {
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_DOWN, KeyCode::DownArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_PAUSE, KeyCode::Pause},
      {SDLK_MENU, KeyCode::Menu},
      {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_HOME, KeyCode::Home},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_a, KeyCode::None},
      {SDLK_F5, KeyCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.want) << SDL_GetKeyName(c.sdl);

  struct Pad {
    SDL_GameControllerButton button;
    KeyCode want;
  } pads[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
      {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButton0},
      {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickButton1},
      {SDL_CONTROLLER_BUTTON_X, KeyCode::JoystickButton2},
      {SDL_CONTROLLER_BUTTON_BACK, KeyCode::JoystickButton10},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::JoystickButton11},
      {SDL_CONTROLLER_BUTTON_Y, KeyCode::None},
  };
  for (const auto& p : pads) EXPECT_EQ(KeyFromControllerButton(p.button), p.want) << p.button;
}

class SdlInputScene : public ::testing::Test {
 protected:
  SdlInputScene() {
    RenderOptions o;
    o.logicalWidth = 200;
    o.logicalHeight = 100;
    backend =
        SdlRenderBackend::CreateOffscreen(400, 400, o);  // scale 2, bars of 100 above and below
    Scene::Ins().SetBackend(backend.get());
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Left", canvas);
    // Anchors 0..0.5 across with no extra size make the button the left half of the scene: scene x
    // 0..100, or window x 0..200 and y 100..300.
    b->transform().SetAnchorMin({0, 0});
    b->transform().SetAnchorMax({0.5f, 1});
    b->transform().SetSizeDelta({0, 0});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([this] { clicks++; });
    ui.Step();  // lays the scene out
  }
  // The scene holds a plain pointer to the backend, so it is cleared before the members are
  // destroyed.
  ~SdlInputScene() override { Scene::Ins().SetBackend(nullptr); }

  void Send(const SDL_Event& e) { input.Handle(e, ui.events(), backend->mapping()); }

  // The driver's size equals the backend's logical size, so mapped points and layout share one
  // coordinate space.
  UiTestDriver ui{200, 100};
  std::unique_ptr<SdlRenderBackend> backend;
  SdlInput input;
  int clicks = 0;
};

TEST_F(SdlInputScene, MouseAndTouchClickThroughTheLetterbox) {
  // Window (100, 200) maps to scene (50, 50), inside the button: 100 / 2 across and (200 - 100) /
  // 2 down.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 200));
  ui.Step();
  EXPECT_EQ(clicks, 1);
  // The right half of the scene, and the bar above it, are not the button.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 200));
  Send(Mouse(SDL_MOUSEBUTTONUP, 300, 200));
  ui.Step();
  EXPECT_EQ(clicks, 1);

  // The finger events and SDL's mouse copies hit the same spot. Handling both would bring the
  // count to 3.
  Send(Finger(SDL_FINGERDOWN, 0.25f, 0.5f, 77));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
  Send(Finger(SDL_FINGERUP, 0.25f, 0.5f, 77));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 200, SDL_TOUCH_MOUSEID));
  ui.Step();
  EXPECT_EQ(clicks, 2) << "one click per touch";
}

TEST_F(SdlInputScene, KeysTextAndWindowEvents) {
  Send(KeyEvent(SDLK_ESCAPE, true));
  ui.Step();
  EXPECT_TRUE(ui.events().GetKeyDown(KeyCode::Escape));
  Send(KeyEvent(SDLK_ESCAPE, true, true));
  ui.Step();
  EXPECT_FALSE(ui.events().GetKeyDown(KeyCode::Escape)) << "a held remote key is one press";
  Send(KeyEvent(SDLK_ESCAPE, false));
  ui.Step();
  EXPECT_TRUE(ui.events().GetKeyUp(KeyCode::Escape));
  // Repeats are dropped for Escape but let through for Backspace, so this event gives a key-down
  // although no first press was sent.
  Send(KeyEvent(SDLK_BACKSPACE, true, true));
  ui.Step();
  EXPECT_TRUE(ui.events().GetKeyDown(KeyCode::Backspace)) << "held backspace keeps deleting";

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  Send(pad);
  ui.Step();
  EXPECT_TRUE(ui.events().GetKeyDown(KeyCode::JoystickButton1));

  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The event's text is a fixed array; snprintf keeps the copy within it and ends it with a zero.
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "象a");
  Send(t);
  ui.Step();
  EXPECT_EQ(ui.events().inputString(), "象a");

  SDL_Event r{};
  r.type = SDL_WINDOWEVENT;
  r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  r.window.data1 = 640;
  r.window.data2 = 480;
  Send(r);
  int w = 0, h = 0;
  // Taking the size also clears it, so the second call returns false until another resize arrives.
  ASSERT_TRUE(input.TakeResize(w, h));
  EXPECT_EQ(w, 640);
  EXPECT_FALSE(input.TakeResize(w, h));

  EXPECT_FALSE(input.quitRequested());
  SDL_Event c{};
  c.type = SDL_WINDOWEVENT;
  c.window.event = SDL_WINDOWEVENT_CLOSE;
  Send(c);
  EXPECT_TRUE(input.quitRequested());
}

}  // namespace
}  // namespace xq::runtime
