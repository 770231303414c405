#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xq::runtime {

// A colour with 8-bit channels; alpha 255 is opaque.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

// A colour with float channels in 0..1, as widgets and tweens hold them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  Color32 To32() const;
  // Parses "#RRGGBB" or "#RRGGBBAA"; false (and out untouched) when malformed.
  static bool FromHex(const std::string& text, Color& out);
};

// An axis-aligned rectangle. In draw commands: screen pixels, origin at the
// top-left of the window, y growing downwards.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool Overlaps(const RectF& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Horizontal and vertical placement of text inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class DrawKind {
  FillRect,   // rect filled with color
  RoundRect,  // rect filled with color, corners of `radius`
  Circle,     // circle inscribed in rect, filled with color
  Sprite,     // atlas image `atlas`, source rectangle `src` (atlas pixels), into rect
  Texture,    // whole texture `textureId` (a raw image), uv `src` in 0..1, into rect
  Text,       // `text` laid out in rect with font, fontSize, align, color
  PushClip,   // intersect the clip with rect until the matching PopClip
  PopClip,
};

// One drawing step. Every command but clips carries its final colour: the
// widget colour multiplied by every enclosing canvas group's alpha.
// Geometry: `rect` is the shape's screen rectangle before rotation; `rotation`
// turns it clockwise on screen, in degrees, about the screen point (pivotX,
// pivotY); flipX/flipY mirror the content (negative scale).
struct DrawCommand {
  DrawKind kind = DrawKind::FillRect;
  RectF rect;
  Color color;
  float rotation = 0;
  float pivotX = 0, pivotY = 0;
  bool flipX = false, flipY = false;

  float radius = 0;  // RoundRect

  // Sprite: atlas by path (the PNG beside the atlas JSON), sprite name and its
  // rectangle inside the atlas in pixels (origin top-left).
  std::string atlas;
  std::string sprite;
  // Texture: an id the backend gave out when the picture was added to it
  // (SdlRenderBackend::AddTexture); 0 draws nothing.
  uint64_t textureId = 0;
  // Sprite: pixels inside the atlas; Texture: normalised uv rectangle.
  RectF src;
  bool grey = false;  // draw as greyscale (disabled look)
  // Sprite nine-slice: margins in atlas pixels (all 0: plain stretch) and the
  // screen pixels per atlas pixel for the corners.
  float sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
  float sliceScale = 1;
  // Sprite radial fill: the shown share (1 = all) swept from `fillOrigin`
  // (0 bottom, 1 right, 2 top, 3 left; for a 90/180 degree fill the corner or
  // edge it turns about); linear fills are already cropped into rect and src.
  enum class RadialFill { None, Radial90, Radial180, Radial360 };
  RadialFill radial = RadialFill::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Text: already-plain text (rich colour tags are split into runs by the
  // widget, one command per run line), font path and pixel size.
  std::string text;
  std::string font;
  int fontSize = 0;
  TextAnchor align = TextAnchor::UpperLeft;

  // Path of the object that emitted the command ("Canvas/Panel/Title"), for
  // tests and debugging.
  std::string source;
};

// The commands of one frame, in painting order (later ones on top).
class DrawList {
 public:
  void Clear() {
    commands_.clear();
    clipDepth_ = 0;
  }
  void Add(DrawCommand cmd) { commands_.push_back(std::move(cmd)); }
  void PushClip(const RectF& r);
  void PopClip();

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  size_t Size() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }

  // Lookups for tests: the first Text command showing exactly `text`, or
  // emitted by `source`; nullptr when there is none.
  const DrawCommand* FindText(const std::string& text) const;
  const DrawCommand* FindBySource(const std::string& source, DrawKind kind) const;
  std::vector<const DrawCommand*> OfKind(DrawKind kind) const;

 private:
  std::vector<DrawCommand> commands_;
  int clipDepth_ = 0;
};

}  // namespace xq::runtime
