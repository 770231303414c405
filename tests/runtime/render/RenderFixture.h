#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/render/SdlRenderBackend.h"

namespace xq::runtime::testing {

// Owns the pixels of one read-back frame.
struct Pixels {
  SDL_Surface* s = nullptr;
  explicit Pixels(SDL_Surface* surface) : s(surface) {}
  ~Pixels() {
    if (s) SDL_FreeSurface(s);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  Color32 At(int x, int y) const {
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    uint32_t p = row[x];
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
  }
  // Pixels inside [x0,x1) x [y0,y1) whose colour differs from `c`.
  int CountNot(Color32 c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += At(x, y) == c ? 0 : 1;
    return n;
  }
};

inline std::string Str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// A folder under the system temp folder, removed when the test ends.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("xq_render_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A plain surface of one colour (for textures and atlas fixtures).
inline SDL_Surface* SolidSurface(int w, int h, Color32 c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  return s;
}

}  // namespace xq::runtime::testing
