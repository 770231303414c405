// The xiangqi client. Runs the frame loop at about 60 frames a second until a
// quit request (window close, Ctrl-C or SIGTERM) or, with --frames N, for N frames.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace {

std::atomic<bool> quitRequested{false};

void onSignal(int) { quitRequested = true; }

void usage() {
  std::printf(
      "usage: xiangqi [--frames N]\n"
      "  --frames N   run N frames, then exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace xq::runtime;
  long frames = -1;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frames < 0) {
        std::fprintf(stderr, "xiangqi: --frames takes a whole number\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "xiangqi: unknown option %s\n", argv[i]);
      usage();
      return 2;
    }
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  FrameLoop& loop = FrameLoop::Ins();
  Log::Info("client started");
  const auto frameLength = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  for (long n = 0; !quitRequested && (frames < 0 || n < frames); n++) {
    loop.Frame();
    next += frameLength;
    std::this_thread::sleep_until(next);
  }
  Log::Info("client stopped");
  return 0;
}
