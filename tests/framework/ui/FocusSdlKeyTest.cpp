/*
 * Drives the focus system with SDL keyboard events on a canvas built by hand. Two focusable
 * buttons stand side by side under a FocusRoot, with a cancel button below them. Key events go
 * through SdlInput into the test driver's event queue, and a frame is stepped after each key. The
 * test then reads the focused item's name and the click counters, so it covers the path from key
 * code to button callback.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/focus/FocusCancelItem.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/render/SdlInput.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {
namespace {

using runtime::GameObject;

// The window's keyboard stands in for the remote: SDL key events pass the
// window's input mapping and reach the focus manager.
TEST(FocusSdlKeys, ArrowsEnterAndEscapeOfTheWindowDriveTheFocus) {
  runtime::UiTestDriver ui;
  FocusManager::Ins().SetEnable(true);
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<runtime::Canvas>();
  auto* root = GameObject::Create("Root", canvas);
  root->AddComponent<FocusRoot>();
  int clicks[2] = {0, 0};
  int back = 0;
  for (int i = 0; i < 2; i++) {
    auto* obj = GameObject::Create("B" + std::to_string(i), root);
    // B0 lands at x = -100 and B1 at -100 + 200 = 100, so B1 is straight to the right of B0.
    obj->transform().SetAnchoredPosition({-100.0f + 200 * i, 0});
    obj->AddComponent<runtime::Image>();
    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    obj->AddComponent<runtime::Button>()->onClick.AddListener([&clicks, i] { clicks[i]++; });
    obj->AddComponent<FocusItem>();
  }
  auto* cancel = GameObject::Create("Close", root);
  cancel->transform().SetAnchoredPosition({0, -400});
  cancel->AddComponent<runtime::Image>();
  cancel->AddComponent<runtime::Button>()->onClick.AddListener([&back] { back++; });
  cancel->AddComponent<FocusCancelItem>();
  ui.Step();

  runtime::SdlInput input;
  runtime::ViewMapping view;
  // Sends the press and the release of one key before stepping a single frame, so a call stands
  // for one full tap and no key stays held into the next.
  auto key = [&](SDL_Keycode sym) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = sym;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      input.Handle(e, ui.events(), view);
    }
    ui.Step();
  };
  ASSERT_EQ(FocusManager::Ins().Current()->name(), "B0");
  key(SDLK_RIGHT);
  EXPECT_EQ(FocusManager::Ins().Current()->name(), "B1");
  key(SDLK_RETURN);
  EXPECT_EQ(clicks[1], 1);
  EXPECT_EQ(clicks[0], 0);
  key(SDLK_ESCAPE);
  EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace xq::framework
