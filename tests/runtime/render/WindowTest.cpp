#include <SDL2/SDL.h>

#include "runtime/render/RenderFixture.h"
#include "runtime/render/SdlWindow.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::runtime {
namespace {

// Windows on SDL's dummy video driver live in memory, with no display.
TEST(SdlWindow, FollowsResizesDeliversInputAndClosesOnRequest) {
  UiTestDriver ui(200, 100);
  // The dummy driver loads no GL libraries, whose allocations would stay in
  // the leak report.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  auto w = SdlWindow::Open("test", 200, 100);
  ASSERT_NE(w, nullptr);
  Scene::Ins().SetBackend(&w->backend());
  EXPECT_EQ(w->backend().ScreenWidth(), 200);

  SDL_SetWindowSize(w->window(), 320, 160);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&key);
  EXPECT_TRUE(w->PumpEvents(ui.events()));
  ui.Step();
  EXPECT_TRUE(ui.events().GetKeyDown(KeyCode::Return));
  EXPECT_EQ(w->backend().ScreenWidth(), 320);
  EXPECT_EQ(Scene::Ins().ScreenHeight(), 160);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(w->PumpEvents(ui.events()));
  Scene::Ins().SetBackend(nullptr);
  w.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace xq::runtime
