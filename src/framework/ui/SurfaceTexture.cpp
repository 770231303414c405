/*
 * Copies an SDL surface of whatever pixel format into tightly packed colours and uploads them.
 */
#include "framework/ui/SurfaceTexture.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "framework/ui/QRGenerator.h"

namespace xq::framework {

runtime::TextureRef UploadSurface(SDL_Surface* surface) {
  if (!surface) return {};
  // RGBA32 fixes the byte order in memory on every platform, which reading p[0] to p[3] below
  // relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  std::vector<runtime::Color32> pixels(static_cast<size_t>(rgba->w) * rgba->h);
  for (int y = 0; y < rgba->h; y++) {
    // Rows are pitch bytes apart, which may be more than w * 4.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; x++) {
      const uint8_t* p = row + x * 4;
      pixels[static_cast<size_t>(y) * rgba->w + x] = {p[0], p[1], p[2], p[3]};
    }
  }
  // Read before the surface is freed.
  const int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return UiTextures::Upload(w, h, pixels);
}

}  // namespace xq::framework
