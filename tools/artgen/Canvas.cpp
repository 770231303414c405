/*
 * Rasterises shapes, text and noise into a float picture and converts the result to an SDL
 * surface. Shape methods describe themselves as a signed distance and go through FillSdf, which
 * turns the distance into coverage and calls Blend for the pixels touched; Text takes its coverage
 * from rendered glyphs and calls Blend directly. Put bypasses blending and overwrites pixels.
 * Paint order matters, since every call works on what earlier calls left in the pixel buffer.
 */
#include "Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace xq::artgen {

// Alpha is mixed like the colours, and t is not clamped: values outside 0 to 1 go beyond the two
// colours.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Points outside the picture are ignored, so callers may paint shapes that hang over the border.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
  // alpha. Half coverage of pure red on an empty pixel gives sa = oa = 0.5 and r = 0.5 / 0.5 = 1:
  // full red at half alpha, with no dark fringe.
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::FillSdf(float x0, float y0, float x1, float y1,
                     const std::function<float(float, float)>& sdf,
                     const std::function<Rgba(float, float)>& colour) {
  // The box grows by one pixel on each side so that partly covered edge pixels are not lost, and
  // is then clipped to the picture.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
      iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1),
      iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; y++)
    for (int x = ix0; x < ix1; x++) {
      float fx = x + 0.5f, fy = y + 0.5f;
      // A pixel centre exactly on the edge gets coverage 0.5; half a pixel further in gives 1 and
      // half a pixel further out gives 0. The colour function is called only for pixels with some
      // coverage.
      float cov = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, colour(fx, fy), cov);
    }
}

void Canvas::FillCircle(float cx, float cy, float r, Rgba c) {
  FillSdf(
      cx - r, cy - r, cx + r, cy + r,
      [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
      [=](float, float) { return c; });
}

void Canvas::Ring(float cx, float cy, float r, float width, Rgba c) {
  float o = r + width / 2;
  FillSdf(
      cx - o, cy - o, cx + o, cy + o,
      [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; },
      [=](float, float) { return c; });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Rgba c) {
  float hw = width / 2;
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  FillSdf(
      std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw,
      [=](float x, float y) {
        // t is the nearest point along the segment, held to its ends, which makes the ends round.
        // A segment of length zero would divide by zero, so it uses t = 0 and becomes a dot.
        float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - hw;
      },
      [=](float, float) { return c; });
}

float RoundRectSdf(float px, float py, float x, float y, float w, float h, float r) {
  float cx = x + w / 2, cy = y + h / 2;
  // The point is folded into one quadrant and measured from the centre of the corner arc. For a 10
  // by 10 box at (0, 0) with r = 2, the point (5, 5) gives q = (-3, -3) and the result -3 - 2 =
  // -5; (12, 5) gives qx = 4 and the result 4 - 2 = 2. r should not exceed half the shorter side.
  float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float r, Rgba c) {
  FillSdf(
      x, y, x + w, y + h, [=](float px, float py) { return RoundRectSdf(px, py, x, y, w, h, r); },
      [=](float, float) { return c; });
}

void Canvas::RoundRectOutline(float x, float y, float w, float h, float r, float width, Rgba c) {
  // The stroke is centred on the rectangle's edge, half inside and half outside, so the box must
  // reach beyond the rectangle.
  FillSdf(
      x - width, y - width, x + w + width, y + h + width,
      [=](float px, float py) {
        return std::fabs(RoundRectSdf(px, py, x, y, w, h, r)) - width / 2;
      },
      [=](float, float) { return c; });
}

void Canvas::Text(TTF_Font* font, const std::string& utf8, float cx, float cy, Rgba c) {
  // The glyphs are rendered white because only their alpha is used; the colour comes from c. If
  // rendering or conversion fails, nothing is drawn.
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return;
  // alphaAt takes the top byte of a 32-bit pixel as alpha, which holds only for this format.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return;
  auto alphaAt = [&](int x, int y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  y * argb->pitch);
    return static_cast<float>(row[x] >> 24) / 255.0f;
  };
  // Centre the inked part, not the line box, so every glyph sits in the middle.
  int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
  for (int y = 0; y < argb->h; y++)
    for (int x = 0; x < argb->w; x++)
      if (alphaAt(x, y) > 0.02f) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX >= 0) {
    // With ink in columns 3 to 12 and cx = 50, the ink's middle is 8 and ox is 42, so the ink
    // lands on columns 45 to 54, centred on 50.
    int ox = static_cast<int>(std::lround(cx - (minX + maxX + 1) / 2.0f));
    int oy = static_cast<int>(std::lround(cy - (minY + maxY + 1) / 2.0f));
    for (int y = minY; y <= maxY; y++)
      for (int x = minX; x <= maxX; x++) Blend(ox + x, oy + y, c, alphaAt(x, y));
  }
  SDL_FreeSurface(argb);
}

// Set does not check its range, so the test here is what keeps an overhanging source from writing
// outside the buffer. Transparent source pixels also replace what was there.
void Canvas::Put(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h_; j++)
    for (int i = 0; i < src.w_; i++)
      if (x + i >= 0 && y + j >= 0 && x + i < w_ && y + j < h_) Set(x + i, y + j, src.At(i, j));
}

SDL_Surface* Canvas::ToSurface() const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < h_; y++) {
    // Rows are found through the pitch, since a surface row may be longer than its pixels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w_; x++) {
      const Rgba& p = px_[static_cast<size_t>(y) * w_ + x];
      auto ch = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      // Fully transparent pixels are stored black so the file compresses well.
      row[x] = p.a <= 0 ? 0 : (ch(p.a) << 24) | (ch(p.r) << 16) | (ch(p.g) << 8) | ch(p.b);
    }
  }
  return s;
}

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic makes overflow and negative coordinates wrap in a defined way, so the same
  // inputs give the same value.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Only 24 bits are kept: a float holds them exactly, so the quotient cannot round up to 1.
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float Noise(float x, float y, int seed) {
  // floor rather than a plain cast keeps fx and fy in range for negative coordinates too.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // The weights have zero slope at both ends, so neighbouring cells join without visible creases;
  // fx = 0.25 gives about 0.156.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace xq::artgen
