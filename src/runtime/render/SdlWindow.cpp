/*
 * Opens a desktop window with its renderer and input, then feeds SDL's event queue to the scene
 * and passes size changes to the renderer. Open builds the object in steps; when a required one
 * fails it returns nullptr, and the destructor undoes only what had started.
 */
#include "runtime/render/SdlWindow.h"

#include <SDL2/SDL.h>

#include "runtime/core/Log.h"
#include "runtime/scene/EventSystem.h"

namespace xq::runtime {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           RenderOptions options) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("[Render] no display: ") + SDL_GetError());
    return nullptr;
  }
  w->videoStarted_ = true;
  // Pads are optional: without the subsystem the keyboard and pointer still work.
  w->padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_RESIZABLE);
  if (!w->window_) {
    Log::Error(std::string("[Render] cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  w->backend_ = SdlRenderBackend::CreateForWindow(w->window_, std::move(options));
  if (!w->backend_) return nullptr;
  SDL_StartTextInput();
  return w;
}

SdlWindow::~SdlWindow() {
  // The backend draws through this window's renderer, so it goes while the window and SDL's video
  // still exist.
  backend_.reset();
  input_.reset();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents(EventSystem& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    input_->Handle(e, events, backend_->mapping());
    int w = 0, h = 0;
    if (input_->TakeResize(w, h)) {
      // The renderer's output size in pixels replaces the values from TakeResize.
      SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &w, &h);
      backend_->SetOutputSize(w, h);
    }
  }
  // A quit request does not cut the loop short: events queued behind it are still handled.
  return !input_->quitRequested();
}

}  // namespace xq::runtime
