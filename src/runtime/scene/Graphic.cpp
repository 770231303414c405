/*
 * Turns the graphics of the scene tree into draw commands and finds the atlas sprites they use. An
 * Emit works out the final colour, gives up early when nothing would show, fills a DrawCommand,
 * has Stamp and PlaceCommand add source and geometry, and appends it to the context's list. Images
 * get their sprites through SpriteSheetLibrary, whose one shared store holds the loader, the
 * loaded atlases and the warnings already given. Misses are kept there too, so a loader has to be
 * installed before a lookup can succeed, and installing one drops earlier misses.
 */
#include "runtime/scene/Graphic.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::runtime {
using json::JToken;
using json::JTokenPtr;

// Splits the transform into a centre, two axis lengths and one angle, because a command holds an
// unrotated box turned about its centre. World y grows upwards and screen y downwards: with a
// screen height of 720, a centre at y 100 and a height of 40, the centre lands at 620 and the box
// starts at 600.
void PlaceCommand(DrawCommand& cmd, const RectTransform& t, const Rect& local, float screenHeight) {
  Matrix2D m = t.LocalToWorld();
  Vector2 c = m.Apply(local.center());
  Vector2 ex = m.ApplyVector({1, 0}), ey = m.ApplyVector({0, 1});
  float sx = ex.magnitude(), sy = ey.magnitude();
  bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
  // A negative determinant means one axis is mirrored. Negating the x axis leaves a pure rotation
  // plus flipX, which also covers a vertical mirror: that comes out as a half turn with flipX, so
  // flipY can stay false.
  if (mirrored) ex = -ex;
  float angle = std::atan2(ex.y, ex.x) * 180.0f / 3.14159265358979f;
  // Snaps rounding noise to exactly zero, so an upright graphic carries no tiny rotation.
  if (std::fabs(angle) < 1e-3f) angle = 0;
  float w = std::fabs(local.width) * sx, h = std::fabs(local.height) * sy;
  float cy = screenHeight - c.y;
  cmd.rect = {c.x - w / 2, cy - h / 2, w, h};
  // The sign changes because the y axis is turned over; the test for zero avoids a negative zero.
  cmd.rotation = angle == 0 ? 0 : -angle;
  cmd.pivotX = c.x;
  cmd.pivotY = cy;
  cmd.flipX = mirrored;
  cmd.flipY = false;
}

RectF ScreenRectOf(const RectTransform& t, float screenHeight) {
  Rect r = t.WorldRect();
  // The top edge on screen is the world rectangle's yMax: y 100 with height 40 on a 720 screen
  // gives 580.
  return {r.x, screenHeight - r.yMax(), r.width, r.height};
}

// ---------------------------------------------------------------- Graphic

bool Graphic::Raycast(Vector2 worldPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled()) return false;
  // Testing in local space makes rotated and scaled graphics hit correctly. Colour plays no part,
  // so a fully transparent graphic still takes hits.
  Vector2 local = transform().InverseTransformPoint(worldPoint);
  return transform().rect().Contains(local);
}

// The canvas group alpha scales only the alpha: a colour alpha of 0.8, a tint alpha of 0.5 and a
// group alpha of 0.5 give 0.2.
Color Graphic::FinalColor(const DrawContext& ctx) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
          color_.a * tint_.a * ctx.alpha};
}

void Graphic::Stamp(DrawCommand& cmd, const DrawContext& ctx) const {
  // The path kept by the tree walk is preferred; without one it is asked of the transform.
  cmd.source = ctx.path ? *ctx.path : transform().Path();
  cmd.grey = grey_;
}

void Graphic::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Colour("color", color_);
  v.Bool("raycastTarget", raycastTarget_);
  v.Bool("grey", grey_);
}

// ---------------------------------------------------------------- atlases

namespace {
// A null entry in the cache stands for an atlas that failed to load. The warned set holds
// "atlas#sprite" keys.
struct AtlasStore {
  SpriteSheetLibrary::Loader loader;
  std::map<std::string, std::shared_ptr<const SpriteSheet>> cache;
  std::set<std::string> warned;
};
AtlasStore& Store() {
  static AtlasStore s;
  return s;
}
}  // namespace

void SpriteSheetLibrary::SetRootDirectory(const std::string& dir) {
  // The directory is captured by value because the loader outlives this call.
  SetLoader([dir](const std::string& path) -> std::shared_ptr<const SpriteSheet> {
    std::string file = dir + "/" + path + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Log::Error("[UI] no atlas file " + file);
      return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSpriteSheet(path, text.str(), file);
  });
}

void SpriteSheetLibrary::SetLoader(Loader loader) {
  Store().loader = std::move(loader);
  // Atlases and misses from the previous loader must not answer for the new one. The warned set
  // stays, so a sprite already reported is not reported again.
  Store().cache.clear();
}

std::shared_ptr<const SpriteSheet> SpriteSheetLibrary::Get(const std::string& path) {
  auto& s = Store();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
  std::shared_ptr<const SpriteSheet> a;
  if (s.loader) {
    // A throwing loader counts as a missing atlas: the error is logged and null goes into the
    // cache below.
    try {
      a = s.loader(path);
    } catch (const std::exception& e) {
      Log::Error("[UI] loading atlas " + path + " failed: " + e.what());
    }
  }
  s.cache[path] = a;  // a missing atlas is remembered too, so it is reported once
  return a;
}

Sprite SpriteSheetLibrary::GetSprite(const std::string& atlasPath, const std::string& name) {
  Sprite out;
  auto atlas = Get(atlasPath);
  const SpriteRect* r = atlas ? atlas->Find(name) : nullptr;
  if (!r) {
    // The insert succeeds only the first time for a key, which keeps a sprite looked up repeatedly
    // from flooding the log.
    if (Store().warned.insert(atlasPath + "#" + name).second)
      Log::Warning("[UI] missing sprite " + name + " in atlas " + atlasPath);
    return out;
  }
  out.atlas = atlas;
  out.name = name;
  out.rect = *r;
  return out;
}

void SpriteSheetLibrary::Clear() {
  Store().cache.clear();
  Store().warned.clear();
  Store().loader = nullptr;
}

std::shared_ptr<SpriteSheet> ParseSpriteSheet(const std::string& name, const std::string& jsonText,
                                              const std::string& where) {
  using namespace xq::json;
  JTokenPtr doc;
  try {
    doc = JToken::Parse(jsonText);
  } catch (const std::exception& e) {
    Log::Error("[UI] atlas " + where + " is not valid JSON: " + e.what());
    return nullptr;
  }
  if (!doc || !doc->IsObject() || !doc->Item("sprites")->IsObject()) {
    Log::Error("[UI] atlas " + where + " has no \"sprites\" object");
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteSheet>(name);
  // One bad rectangle rejects the whole atlas, so callers get either every listed sprite or
  // nullptr.
  for (const auto& s : *doc->Item("sprites")->AsObject()) {
    const std::string& sprite = s->Name();
    bool ok = s->IsObject();
    float f[4] = {0, 0, 0, 0};
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; ok && i < 4; i++) {
      auto v = s->Item(keys[i])->GetFloat();
      if (!v || !std::isfinite(*v) || *v < 0)
        ok = false;
      else
        f[i] = *v;
    }
    if (!ok) {
      Log::Error("[UI] atlas " + where + ": sprite \"" + sprite +
                 "\" needs non-negative x, y, w, h");
      return nullptr;
    }
    SpriteRect r;
    r.rect = {f[0], f[1], f[2], f[3]};
    // A border is optional: unless it is an array of exactly four entries, the defaults of
    // SpriteRect stand and the sprite is still accepted.
    if (auto b = s->Item("border")->GetArray(); b && b->Count() == 4) {
      r.borderLeft = b->Item(0)->OptFloat(0);
      r.borderTop = b->Item(1)->OptFloat(0);
      r.borderRight = b->Item(2)->OptFloat(0);
      r.borderBottom = b->Item(3)->OptFloat(0);
    }
    atlas->Add(sprite, r);
  }
  return atlas;
}

// ---------------------------------------------------------------- Image

void Image::SetSprite(Sprite s) {
  sprite_ = std::move(s);
  // Path and name follow the sprite, because they are what Fields stores.
  atlasPath_ = sprite_.atlas ? sprite_.atlas->name() : std::string();
  spriteName_ = sprite_.name;
}

void Image::SetSprite(const std::string& atlasPath, const std::string& name) {
  atlasPath_ = atlasPath;
  spriteName_ = name;
  // An empty name means no sprite and a plain rectangle. An unknown name stays in spriteName_,
  // which is how Emit tells a missing sprite from none.
  sprite_ = name.empty() ? Sprite{} : SpriteSheetLibrary::GetSprite(atlasPath, name);
}

void Image::SetNativeSize() {
  if (!sprite_.valid()) return;
  transform().SetSizeDelta({sprite_.rect.rect.w, sprite_.rect.rect.h});
  // Bringing the anchors together stops the rectangle stretching with its parent, so the size
  // delta alone gives the size.
  transform().SetAnchorMax(transform().anchorMin());
}

void Image::Emit(DrawContext& ctx) {
  Color c = FinalColor(ctx);
  if (c.a <= 0) return;
  DrawCommand cmd;
  cmd.color = c;
  Stamp(cmd, ctx);
  Rect local = transform().rect();
  if (!sprite_.valid()) {
    if (!spriteName_.empty()) return;  // named but missing: draw nothing
    // Only the size shrinks, so the bar stays at the left or bottom edge: 200 wide at 0.25 leaves
    // 50.
    if (type == Type::Filled && fillMethod == FillMethod::Horizontal) local.width *= fillAmount_;
    if (type == Type::Filled && fillMethod == FillMethod::Vertical) local.height *= fillAmount_;
    cmd.kind = DrawKind::FillRect;
    PlaceCommand(cmd, transform(), local, ctx.screenHeight);
    ctx.list.Add(std::move(cmd));
    return;
  }
  cmd.kind = DrawKind::Sprite;
  cmd.atlas = sprite_.atlas->name();
  cmd.sprite = sprite_.name;
  RectF src = sprite_.rect.rect;
  // Shrinks the longer side about the centre. A 100 by 50 sprite (ratio 2) in a 300 by 100
  // rectangle (ratio 3) becomes 200 by 100, moved right by 50.
  if (preserveAspect && type == Type::Simple && src.w > 0 && src.h > 0) {
    float ra = src.w / src.h, la = local.width / std::max(local.height, 1e-6f);
    Vector2 c0 = local.center();
    if (la > ra)
      local.width = local.height * ra;
    else
      local.height = local.width / ra;
    local.x = c0.x - local.width / 2;
    local.y = c0.y - local.height / 2;
  }
  if (type == Type::Filled) {
    if (fillAmount_ <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      float keep = fillAmount_;
      // Rectangle and source are cut by the same fraction, so the picture is cropped and not
      // squeezed. At 0.25 from the right, a 200 wide rectangle moves by 150 and keeps 50, while a
      // 64 pixel source moves by 48 and keeps 16.
      if (fillOrigin == 1) {  // from the right edge
        local.x += local.width * (1 - keep);
        src.x += src.w * (1 - keep);
      }
      local.width *= keep;
      src.w *= keep;
    } else if (fillMethod == FillMethod::Vertical) {
      float keep = fillAmount_;
      if (fillOrigin == 0) {  // from the bottom edge: atlas rows grow downwards
        src.y += src.h * (1 - keep);
      } else {
        local.y += local.height * (1 - keep);
      }
      local.height *= keep;
      src.h *= keep;
    } else {
      // Radial fills keep the full rectangle and source; the command carries the sweep settings
      // instead.
      cmd.radial = fillMethod == FillMethod::Radial90    ? DrawCommand::RadialFill::Radial90
                   : fillMethod == FillMethod::Radial180 ? DrawCommand::RadialFill::Radial180
                                                         : DrawCommand::RadialFill::Radial360;
      cmd.fillAmount = fillAmount_;
      cmd.fillOrigin = fillOrigin;
      cmd.fillClockwise = fillClockwise;
    }
  }
  if (type == Type::Sliced) {
    cmd.sliceLeft = sprite_.rect.borderLeft;
    cmd.sliceTop = sprite_.rect.borderTop;
    cmd.sliceRight = sprite_.rect.borderRight;
    cmd.sliceBottom = sprite_.rect.borderBottom;
    cmd.sliceScale = transform().lossyScale().x;
  }
  // The prototype already holds colour, source path and sprite; each tile adds its own source
  // rectangle and placement. An empty source falls through to a single command.
  if (type == Type::Tiled && src.w > 0 && src.h > 0) {
    EmitTiles(ctx, cmd, src, local);
    return;
  }
  cmd.src = src;
  PlaceCommand(cmd, transform(), local, ctx.screenHeight);
  ctx.list.Add(std::move(cmd));
}

void Image::EmitTiles(DrawContext& ctx, const DrawCommand& proto, RectF src, Rect local) {
  // The sprite repeats at its own size (one atlas pixel per canvas unit) from
  // the bottom-left corner; the tiles of the top row and the right column
  // are cut, keeping the part of the sprite nearest that corner.
  constexpr int kMaxTiles = 4096;  // a tiny sprite over a huge area stays cheap
  float tileW = src.w, tileH = src.h;
  // The small subtraction stops rounding noise from adding an empty column: 128 over 64 coming out
  // as 2.00001 still gives 2, while 150 over 64 gives 3, the last one 22 wide.
  int cols = static_cast<int>(std::ceil(local.width / tileW - 1e-4f));
  int rows = static_cast<int>(std::ceil(local.height / tileH - 1e-4f));
  if (cols <= 0 || rows <= 0) return;
  if (static_cast<long>(cols) * rows > kMaxTiles) {
    // Enlarges the tiles evenly to bring the count down to about the limit. Tiles of 1 unit over
    // 200 by 200 would be 40000; k is 3.125, which gives 64 by 64.
    float k = std::sqrt(static_cast<float>(cols) * rows / kMaxTiles);
    tileW *= k;
    tileH *= k;
    cols = static_cast<int>(std::ceil(local.width / tileW - 1e-4f));
    rows = static_cast<int>(std::ceil(local.height / tileH - 1e-4f));
  }
  // This is 1 unless the tiles were enlarged; it turns the width or height of a cut tile back into
  // atlas pixels.
  float unitW = src.w / tileW, unitH = src.h / tileH;  // atlas pixels per canvas unit
  for (int j = 0; j < rows; j++) {
    float y = local.y + j * tileH;
    float h = std::min(tileH, local.y + local.height - y);
    for (int i = 0; i < cols; i++) {
      float x = local.x + i * tileW;
      float w = std::min(tileW, local.x + local.width - x);
      DrawCommand cmd = proto;
      // Atlas rows grow downwards: a cut tile keeps the sprite's bottom rows.
      cmd.src = {src.x, src.y + src.h - h * unitH, w * unitW, h * unitH};
      PlaceCommand(cmd, transform(), {x, y, w, h}, ctx.screenHeight);
      ctx.list.Add(std::move(cmd));
    }
  }
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.String("atlas", atlasPath_);
  v.String("sprite", spriteName_);
  v.Enum("imageType", type, {"Simple", "Sliced", "Tiled", "Filled"});
  v.Enum("fillMethod", fillMethod,
         {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
  v.Float("fillAmount", fillAmount_);
  v.Int("fillOrigin", fillOrigin);
  v.Bool("fillClockwise", fillClockwise);
  v.Bool("preserveAspect", preserveAspect);
  // The visitor writes the field directly, past the clamp in SetFillAmount, so the range 0 to 1 is
  // restored here.
  fillAmount_ = Clamp01(fillAmount_);
}

void Image::OnFieldsLoaded() {
  // The lookup waits until the fields are loaded because it needs both atlas path and name.
  if (!spriteName_.empty()) SetSprite(atlasPath_, spriteName_);
}

// ---------------------------------------------------------------- RawImage

void RawImage::SetNativeSize() {
  if (!texture_.valid()) return;
  // The size covers only the part shown: a 256 pixel wide texture with a uv width of 0.5 becomes
  // 128 wide.
  transform().SetSizeDelta({texture_.width * uvRect.width, texture_.height * uvRect.height});
  transform().SetAnchorMax(transform().anchorMin());
}

void RawImage::Emit(DrawContext& ctx) {
  Color c = FinalColor(ctx);
  if (c.a <= 0 || !texture_.valid()) return;
  DrawCommand cmd;
  cmd.kind = DrawKind::Texture;
  cmd.color = c;
  cmd.textureId = texture_.id;
  // The source is in uv units here, where Image passes atlas pixels.
  cmd.src = {uvRect.x, uvRect.y, uvRect.width, uvRect.height};
  Stamp(cmd, ctx);
  PlaceCommand(cmd, transform(), transform().rect(), ctx.screenHeight);
  ctx.list.Add(std::move(cmd));
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  // The rectangle is stored as two vectors, so it goes through local copies and is put together
  // again after the visit.
  Vector2 pos{uvRect.x, uvRect.y}, size{uvRect.width, uvRect.height};
  v.Vec2("uvPosition", pos);
  v.Vec2("uvSize", size);
  uvRect = {pos.x, pos.y, size.x, size.y};
}

// ---------------------------------------------------------------- Shape

void Shape::Emit(DrawContext& ctx) {
  Color c = FinalColor(ctx);
  if (c.a <= 0) return;
  DrawCommand cmd;
  cmd.kind = kind == Kind::Rect     ? DrawKind::FillRect
             : kind == Kind::Circle ? DrawKind::Circle
                                    : DrawKind::RoundRect;
  cmd.color = c;
  // The radius is in canvas units and follows the horizontal world scale, without its sign so that
  // mirroring cannot make it negative: 8 at a scale of -0.5 gives 4.
  cmd.radius = radius * std::fabs(transform().lossyScale().x);
  Stamp(cmd, ctx);
  PlaceCommand(cmd, transform(), transform().rect(), ctx.screenHeight);
  ctx.list.Add(std::move(cmd));
}

void Shape::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Enum("kind", kind, {"Rect", "RoundRect", "Circle"});
  v.Float("radius", radius);
}

}  // namespace xq::runtime
