// The xiangqi client. Installs the desktop host, loads the menu scene (whose
// UI root creates and starts the client and shows the start board), opens a
// window and runs the frame loop at about 60 frames a second until the window
// is closed, the app quits (or Ctrl-C / SIGTERM), or, with --frames N, for N
// frames. With --screenshot PATH it runs headless on an offscreen surface
// instead, on a fixed 60 Hz clock, and writes the last frame as a PNG.

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assembly/ClientAssembly.h"
#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/network/NetworkModule.h"
#include "core/start/MenuScene.h"
#include "core/start/Services.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/ui/QRGenerator.h"
#include "game/board/LocalSelectBoard.h"
#include "game/online/RequestPraiseDialog.h"
#include "lobby/main/MainBoard.h"
#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/host/DesktopHost.h"
#include "runtime/render/Audio.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SdlWindow.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Scene.h"

// In sanitizer builds: the display and sound libraries that SDL loads keep
// some allocations until the process ends; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libasound.so\nleak:libGLX_mesa.so\n";
}

namespace {

std::atomic<bool> quitRequested{false};
const auto processStart = std::chrono::steady_clock::now();

double msSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
      .count();
}

// The process's peak resident set so far (VmHWM), in MiB; 0 when unknown.
double peakMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024.0;
}

// With XQ_REPORT_LOCAL_GAME set too, the app goes on from the main board into
// a game against the engine (its first opponent), plays the player's first
// legal move and reports the engine's reply, for the memory a local game
// adds.
void driveLocalGame(long frame) {
  static const bool wanted = std::getenv("XQ_REPORT_LOCAL_GAME") != nullptr;
  static int stage = 0;
  if (!wanted) return;
  xq::board::CChess* chess = xq::board::CChess::Ins();
  switch (stage) {
    case 0:
      xq::game::LocalSelectBoard::Show();
      stage = 1;
      break;
    case 1:
      if (auto* choice = xq::game::LocalSelectBoard::Ins()) {
        choice->EnterLocal("0");
        stage = 2;
      }
      break;
    case 2:
      if (!chess || chess->State != xq::engine::GameState::Playing || !chess->AcceptsLocalMove())
        break;
      for (int mv : chess->Pos.GenerateMoves()) {
        if (!chess->Pos.legalMove(mv) || !chess->Pos.makeMove(mv)) continue;
        chess->Pos.UndoMakeMove();
        if (chess->AddMove(mv & 255, mv >> 8, false)) stage = 3;
        break;
      }
      break;
    case 3:
      if (chess && chess->TotalMoves() >= 2 && !chess->Thinking() && !chess->Busy) {
        std::printf(
            "xiangqi: local game engine replied in frame %ld, %.1f ms after main, peak %.1f MiB\n",
            frame + 1, msSinceStart(), peakMiB());
        std::fflush(stdout);
        stage = 4;
      }
      break;
    default:
      break;
  }
}

// With XQ_REPORT_MAIN_BOARD set, a line on standard output after the first
// frame, and one after the first frame that drew the logged-in main board
// (with the peak memory so far), for start-up measurements.
void reportStartup(long frame) {
  static const bool wanted = std::getenv("XQ_REPORT_MAIN_BOARD") != nullptr;
  static bool mainBoardSeen = false;
  if (!wanted) return;
  if (mainBoardSeen) return driveLocalGame(frame);
  const double ms = msSinceStart();
  if (frame == 0) std::printf("xiangqi: first frame drawn, %.1f ms after main\n", ms);
  xq::core::Client* c = xq::core::Client::Ins();
  if (xq::lobby::MainBoard::InMainBoard && c && c->Network && c->Network->IsLogin()) {
    mainBoardSeen = true;
    std::printf("xiangqi: main board drawn in frame %ld, %.1f ms after main, peak %.1f MiB\n",
                frame + 1, ms, peakMiB());
  }
  std::fflush(stdout);
}

void onSignal(int) { quitRequested = true; }

void usage() {
  std::printf(
      "usage: xiangqi [--tv] [--frames N] [--size WxH] [--screenshot PATH]\n"
      "  --tv               television mode (remote-key focus), 1920x1080 unless --size\n"
      "  --frames N         run N frames, then exit\n"
      "  --size WxH         window or screenshot size in pixels (default 540x960)\n"
      "  --screenshot PATH  run headless (N frames, default 1) and write the last frame as PNG\n");
}

bool parseCount(const char* text, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

bool parseSize(const char* text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text, "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

// The scene draws at the window's own pixels; each canvas scales itself
// (canvas scaler, "expand" to the reference resolution of the orientation),
// so backgrounds fill any screen shape, from 4:3 to 20:9 phones and 16:9
// television, and the reference area stays whole inside it.
xq::runtime::RenderOptions optionsFor(int, int) { return {}; }

// The assets folder, found from where the executable lies so that the app
// runs from any working folder: beside it (a portable copy), in the installed
// layout (<prefix>/bin/xiangqi with <prefix>/share/xiangqi/assets), or in the
// source tree the build folder was made from. XQ_ASSETS_DIR, when set, wins.
std::string findAssets() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("XQ_ASSETS_DIR"); env && *env) return env;
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path exe(base);
  SDL_free(base);
  const fs::path candidates[] = {exe / "assets", exe / ".." / "share" / "xiangqi" / "assets",
                                 exe / XQ_BUILD_TREE_ASSETS};
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(c / "art" / "UI.json", ec)) return fs::weakly_canonical(c, ec).string();
  }
  return {};
}

// The window losing focus or being minimised sends the app to the
// background (reminders are handed to the host, preferences written); focus
// back or a restore brings it back. Seen as SDL queues the event, before the
// frame's input handling.
int onWindowEvent(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 0;
  xq::core::Client* client = xq::core::Client::Ins();
  if (!client) return 0;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      xq::core::Services::SaveServices();
      client->SetAppPaused(true);
      xq::game::RequestPraiseDialog::OnAppPause(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      client->SetAppPaused(false);
      xq::game::RequestPraiseDialog::OnAppPause(false);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace xq::runtime;
  long frames = -1;
  int width = 540, height = 960;
  std::string screenshot;
  bool tv = false, sized = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--tv") == 0) {
      tv = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      if (!parseCount(argv[++i], frames)) {
        std::fprintf(stderr, "xiangqi: --frames takes a whole number\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (!parseSize(argv[++i], width, height)) {
        std::fprintf(stderr, "xiangqi: --size takes WIDTHxHEIGHT (16 to 8192 each)\n");
        return 2;
      }
      sized = true;
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "xiangqi: unknown option %s\n", argv[i]);
      usage();
      return 2;
    }
  }

  if (tv) {
    xq::core::ClientConfig::TVModeOverride = true;
    if (!sized) width = 1920, height = 1080;
  }

  // Large pixel buffers (decoded pictures, their converted copies) come from
  // and go back to the system whole, so a picture's short-lived copy leaves
  // no hole in the heap behind it.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  bool headless = !screenshot.empty();
  if (headless) {
    // No display is ever probed for: the frame is drawn by the software
    // renderer into memory, and sound goes nowhere.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (frames < 0) frames = 1;
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "xiangqi: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }

  std::shared_ptr<TestClock> fixedClock;
  if (headless) {
    fixedClock = std::make_shared<TestClock>();
    FrameLoop::Reset(fixedClock);
  }
  FrameLoop& loop = FrameLoop::Ins();

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderBackend> offscreen;
  SdlRenderBackend* backend = nullptr;
  if (headless) {
    offscreen = SdlRenderBackend::CreateOffscreen(width, height, optionsFor(width, height));
    backend = offscreen.get();
  } else {
    window = SdlWindow::Open("象棋 Xiangqi", width, height, optionsFor(width, height));
    if (window) backend = &window->backend();
    SDL_AddEventWatch(onWindowEvent, nullptr);
  }
  // A start that cannot go on lets go of what it opened before SDL itself.
  auto quitEarly = [&](const char* message) {
    std::fprintf(stderr, "xiangqi: %s\n", message);
    if (window) SDL_DelEventWatch(onWindowEvent, nullptr);
    AudioDevice::Ins().Close();
    window.reset();
    offscreen.reset();
    SDL_Quit();
    return 1;
  };
  if (!backend) return quitEarly("no display to draw on (try --screenshot PATH)");

  std::string assets = findAssets();
  if (assets.empty()) return quitEarly("cannot find the assets folder beside the program");
  ResPaths paths = ResPaths::FromEnvironment();
  paths.assetsDir = assets;
  paths.streamingAssetsDir = assets + "/StreamingAssets";
  ResManager::Reset(paths);

  UseResourceSpriteSheets();
  // Pictures made by code (the QR code) become textures of this renderer.
  xq::framework::UiTextures::SetUploader([backend](int w, int h, const std::vector<Color32>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(px.data()), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_RGBA32);
    TextureRef t = backend->AddTexture(s);
    SDL_FreeSurface(s);
    return t;
  });
  Scene& scene = Scene::Ins();
  scene.SetBackend(backend);

  // The host answers the native bridge from the first module's Init on; its
  // quit (and a confirmed quit question) ends the loop.
  auto host = InstallDesktopHost([] { quitRequested = true; });
  // The client put together, the opening book's reader first (before the
  // first position is made).
  xq::assembly::ClientParts parts;
  parts.quitApp = [] { quitRequested = true; };
  xq::assembly::Assemble(parts);
  // Another game server than the configured one (benchmarks, a second server).
  if (const char* url = std::getenv("XQ_SERVER_URL"); url && *url)
    xq::core::MenuScene::SetServerUrl(url);
  scene.LoadScene(xq::core::MenuScene::kSceneName);

  Log::Info("client started");
  const auto frameLength = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  for (long n = 0; !quitRequested && (frames < 0 || n < frames); n++) {
    if (window && !window->PumpEvents(scene.eventSystem())) break;
    if (headless) {
      fixedClock->Advance(1.0 / 60);
      loop.Frame(1.0 / 60);
      reportStartup(n);
      // Replies that follow within a millisecond of each other (a chain of
      // requests on loopback) are handled before the next frame, in frames
      // without drawing and without game time, as in a window.
      const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
      while (FrameLoop::WaitForWork(std::min(until, cap))) {
        loop.Tick();
        until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
      }
      continue;
    }
    loop.Frame();
    reportStartup(n);
    // The sound device (and its libraries) opens after the first frame, beside
    // the frames that follow; music starts with the main board.
    if (n == 0) AudioDevice::Ins().OpenInBackground();
    next += frameLength;
    auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;  // a slow frame does not make the next ones rush
    // A socket message or posted work that arrives before the next frame is
    // handled at once, in a frame without drawing.
    while (FrameLoop::WaitForWork(next)) loop.Tick();
  }

  xq::core::Services::SaveServices();
  int status = 0;
  if (headless) {
    if (offscreen->SavePng(screenshot)) {
      std::printf("xiangqi: wrote %s\n", screenshot.c_str());
    } else {
      status = 1;
    }
  }
  scene.SetBackend(nullptr);
  Scene::Reset();
  xq::framework::UiTextures::SetUploader(nullptr);
  if (window) SDL_DelEventWatch(onWindowEvent, nullptr);
  xq::core::Client::Destroy();
  // The platform service keeps when the app was last alive, and lets go of
  // its component while the frame loop and the preferences still exist.
  xq::framework::OrrinCenter::OnApplicationQuit();
  xq::framework::OrrinCenter::Destroy();
  AudioDevice::Ins().Close();
  window.reset();
  offscreen.reset();
  SDL_Quit();
  Log::Info("client stopped");
  return status;
}
