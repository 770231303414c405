#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace xq::artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
Rgba Mix(Rgba a, Rgba b, float t);

// A float RGBA picture with straight alpha that shapes are painted onto with
// "over" blending. Shapes are anti-aliased by their exact pixel coverage,
// worked out from a signed distance, so the art is smooth at any size.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }

  void Blend(int x, int y, Rgba c, float coverage);
  Rgba At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Set(int x, int y, Rgba c) { px_[static_cast<size_t>(y) * w_ + x] = c; }

  // Paints every pixel of a bounding box whose centre lies at signed distance
  // d (negative inside) from a shape: coverage is clamp(0.5 - d).
  // `colour` may vary with the position.
  void FillSdf(float x0, float y0, float x1, float y1,
               const std::function<float(float, float)>& sdf,
               const std::function<Rgba(float, float)>& colour);
  void FillCircle(float cx, float cy, float r, Rgba c);
  void Ring(float cx, float cy, float r, float width, Rgba c);
  void Line(float x0, float y0, float x1, float y1, float width, Rgba c);
  void FillRoundRect(float x, float y, float w, float h, float r, Rgba c);
  void RoundRectOutline(float x, float y, float w, float h, float r, float width, Rgba c);
  // Draws UTF-8 text centred on (cx, cy) by its inked pixels.
  void Text(TTF_Font* font, const std::string& utf8, float cx, float cy, Rgba c);
  // Copies another canvas in at (x, y), replacing the pixels.
  void Put(const Canvas& src, int x, int y);

  // An ARGB8888 surface of the picture; the caller frees it.
  SDL_Surface* ToSurface() const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// Signed distance from a point to a rounded rectangle (negative inside).
float RoundRectSdf(float px, float py, float x, float y, float w, float h, float r);

// A repeatable pseudo-random value in [0, 1) for a lattice point.
float Hash(int x, int y, int seed);
// Smooth value noise in [0, 1).
float Noise(float x, float y, int seed);

}  // namespace xq::artgen
