#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SpriteSheet.h"
#include "runtime/scene/TextMeasurer.h"

namespace xq::runtime {

// What a graphic needs while it emits its frame.
struct DrawContext {
  DrawList& list;
  float alpha = 1;         // product of the canvas groups above
  float screenHeight = 0;  // to turn world y (upwards) into screen y (downwards)
  const TextMeasurer& measurer;
  const std::string* path = nullptr;  // the emitting object's path, kept by the tree walk
};

// Sets a command's screen geometry from a transform and a rectangle in its
// local space (rotation, mirroring and scale included).
void PlaceCommand(DrawCommand& cmd, const RectTransform& t, const Rect& local, float screenHeight);
// The world rectangle of a transform as screen pixels (y downwards).
RectF ScreenRectOf(const RectTransform& t, float screenHeight);

// The base of everything drawn: a colour, a raycast flag (whether pointer
// hits stop on it) and the grey look. The tint is set by controls for their
// pressed and disabled looks and multiplies the colour.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // The alpha of the colour alone (tweens fade it).
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  bool IsGrey() const { return grey_; }
  void SetGrey(bool on) { grey_ = on; }
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  // Whether a world point (y upwards) falls on this graphic.
  virtual bool Raycast(Vector2 worldPoint) const;
  // Adds this graphic's commands for the frame.
  virtual void Emit(DrawContext& ctx) = 0;

  void Fields(FieldVisitor& v) override;

 protected:
  Color FinalColor(const DrawContext& ctx) const;
  void Stamp(DrawCommand& cmd, const DrawContext& ctx) const;  // source path and grey look

  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  bool grey_ = false;
};

// Where images find atlases: a hook from an atlas path ("UI/Atlas/Common") to
// the atlas, installed by the resource layer; by default nothing is found.
class SpriteSheetLibrary {
 public:
  using Loader = std::function<std::shared_ptr<const SpriteSheet>(const std::string& path)>;
  static void SetLoader(Loader loader);
  // A loader reading <dir>/<path>.json (the rectangles; the PNG beside it is
  // the backend's).
  static void SetRootDirectory(const std::string& dir);
  // The atlas at a path, loaded once and kept; nullptr when missing.
  static std::shared_ptr<const SpriteSheet> Get(const std::string& path);
  // A sprite by atlas path and name; an invalid Sprite when missing (logged
  // once per name).
  static Sprite GetSprite(const std::string& atlasPath, const std::string& name);
  static void Clear();
};

// Reads the JSON of an atlas: {"image": "Common.png", "sprites": {"name":
// {"x":0,"y":0,"w":64,"h":64,"border":[l,t,r,b]}, ...}}. nullptr (and a
// logged reason naming `where`) when malformed.
std::shared_ptr<SpriteSheet> ParseSpriteSheet(const std::string& name, const std::string& jsonText,
                                              const std::string& where);

// A sprite from an atlas, drawn simple, nine-sliced, tiled or filled. With no sprite at all it
// draws a plain rectangle of its colour; with a sprite name that cannot be found it draws nothing.
class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s);
  // Looks the sprite up by atlas path and name (what layouts store).
  void SetSprite(const std::string& atlasPath, const std::string& name);
  const std::string& atlasPath() const { return atlasPath_; }
  const std::string& spriteName() const { return spriteName_; }

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
  // Sizes the rectangle to the sprite's own pixel size.
  void SetNativeSize();

  void Emit(DrawContext& ctx) override;
  void Fields(FieldVisitor& v) override;
  void OnFieldsLoaded() override;

 private:
  // Tiled: one sprite command per tile over `local`.
  void EmitTiles(DrawContext& ctx, const DrawCommand& proto, RectF src, Rect local);
  Sprite sprite_;
  std::string atlasPath_, spriteName_;
  float fillAmount_ = 1;
};

// A texture the backend knows by id (a downloaded picture, a QR code).
struct TextureRef {
  uint64_t id = 0;
  int width = 0, height = 0;
  bool valid() const { return id != 0; }
  friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

// A whole texture (not from an atlas) with a uv rectangle.
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  static constexpr const char* kTypeName = "RawImage";
  const TextureRef& texture() const { return texture_; }
  void SetTexture(TextureRef t) { texture_ = t; }
  Rect uvRect{0, 0, 1, 1};
  void SetNativeSize();
  void Emit(DrawContext& ctx) override;
  void Fields(FieldVisitor& v) override;

 private:
  TextureRef texture_;
};

// A shape drawn by code: rectangle, rounded rectangle or the circle inscribed
// in the rectangle.
class Shape : public ComponentOf<Shape, Graphic> {
 public:
  static constexpr const char* kTypeName = "Shape";
  enum class Kind { Rect, RoundRect, Circle };
  Kind kind = Kind::Rect;
  float radius = 8;  // RoundRect corners, canvas units
  void Emit(DrawContext& ctx) override;
  void Fields(FieldVisitor& v) override;
};

// Clips its subtree (drawing and pointer hits) to its own rectangle.
class RectMask2D : public ComponentOf<RectMask2D> {
 public:
  static constexpr const char* kTypeName = "RectMask2D";
};

}  // namespace xq::runtime
