#pragma once

#include <memory>
#include <string>

#include "runtime/render/SdlInput.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/scene/EventSystem.h"

struct SDL_Window;

namespace xq::runtime {

// A desktop window with its renderer and input. Opening starts SDL's video
// with whatever driver the environment names (X11 under Xvfb, for example).
class SdlWindow {
 public:
  // nullptr (logged) when there is no display or no renderer.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                         RenderOptions options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SdlRenderBackend& backend() { return *backend_; }
  SDL_Window* window() const { return window_; }
  // Reads every waiting SDL event into the scene's input and follows window
  // resizes. False once the window was asked to close.
  bool PumpEvents(EventSystem& events);

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  std::unique_ptr<SdlInput> input_ = std::make_unique<SdlInput>();
  bool videoStarted_ = false;
  bool padsStarted_ = false;
};

}  // namespace xq::runtime
