/*
 * Turns a draw list into pixels through an SDL renderer that either draws into a memory surface
 * (target_) or presents to a window (window_). Execute paints the background, sends the commands
 * through Draw under a stack of clips, then evicts old cache entries and shows the frame. Shapes
 * and pictures try a fast path first, which may bake a finished picture into baked_ and copy it
 * from there; text lines are kept likewise in texts_. Other cases become triangles through Vertex,
 * Quad and Flush. drawColor_ carries the current tint between these methods, and view_ maps scene
 * to output pixels.
 */
#include "runtime/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/render/NineSlice.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {

namespace {

constexpr float kPi = 3.14159265358979f;

// Values outside 0 to 1 are clamped, since the cast to a byte would otherwise wrap. 0.5 gives
// 127.5, which rounds to 128.
uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The weights add up to 1, so white stays white. Alpha is kept, so a greyed item fades as before.
Color GreyOf(Color c) {
  float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
  return {l, l, l, c.a};
}

// A copy of a surface in 32-bit ARGB, which every texture here is made from.
SDL_Surface* ToArgb(SDL_Surface* s) {
  return s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
}

// Whether at most half of the pixels are partly transparent. Such pictures
// blit fastest run-length encoded (clear runs skipped, solid runs copied);
// mostly translucent ones go faster through a texture.
bool MostlyClearOrSolid(SDL_Surface* s) {
  size_t partial = 0;
  for (int y = 0; y < s->h; y++) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; x++) {
      // In ARGB8888 the alpha is the top byte of the pixel, so the surface must already have come
      // through ToArgb.
      uint32_t a = row[x] >> 24;
      partial += a != 0 && a != 255;
    }
  }
  // Doubling the count avoids a division: of 100 pixels, 50 partly clear ones still pass and 51 do
  // not.
  return partial * 2 <= static_cast<size_t>(s->w) * s->h;
}

// Greys a 32-bit ARGB surface in place and keeps its alpha. The weights add up to 256, so the
// shift by 8 maps white (255 * 256) back to 255. If the surface cannot be locked it stays in
// colour.
void MakeGrey(SDL_Surface* s) {
  if (SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; y++) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; x++) {
      uint32_t p = row[x];
      uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
      row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height,
                                                                    RenderOptions options) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("[Render] offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused");
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface) {
    Log::Error(std::string("[Render] cannot make an offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  // The software renderer draws into the surface without owning it, so the surface has to outlive
  // the renderer and is freed separately, here on failure and in the destructor otherwise.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Error(std::string("[Render] cannot make the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(
      new SdlRenderBackend(renderer, surface, nullptr, std::move(options)));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window,
                                                                    RenderOptions options) {
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  // A driver may refuse vertical sync, so a second attempt asks for no particular features.
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    Log::Error(std::string("[Render] cannot make a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderBackend>(
      new SdlRenderBackend(renderer, nullptr, window, std::move(options)));
}

// Takes over the renderer and the target surface; the window stays with the caller. Members are
// initialised in the order of their declaration, and fonts_ reads options_, so options_ has to be
// declared before it.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window,
                                   RenderOptions options)
    : renderer_(renderer),
      target_(target),
      window_(window),
      options_(std::move(options)),
      fonts_(FindUiFont(options_.font)),
      measurer_(fonts_) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  int w = 0, h = 0;
  // Offscreen, the surface itself tells the output size; for a window the renderer is asked, since
  // its output can differ from the window size in points.
  if (target_) {
    w = target_->w;
    h = target_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  view_.outWidth = w;
  view_.outHeight = h;
  UpdateMapping();
}

// Textures go first, because destroying the renderer also destroys the textures still attached to
// it. The target surface goes last, since the renderer draws into it.
SdlRenderBackend::~SdlRenderBackend() {
  auto freeTex = [](Tex& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.grey) SDL_DestroyTexture(t.grey);
    if (t.surface) SDL_FreeSurface(t.surface);
  };
  // An atlas whose picture failed to load is remembered as a null entry, hence the check.
  for (auto& [k, t] : atlases_)
    if (t) freeTex(*t);
  for (auto& [k, t] : textures_) freeTex(*t);
  for (auto* cache : {&texts_, &baked_})
    for (auto& [k, e] : *cache) Free(e);
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

int SdlRenderBackend::ScreenWidth() const {
  return options_.logicalWidth > 0 ? options_.logicalWidth : view_.outWidth;
}
int SdlRenderBackend::ScreenHeight() const {
  return options_.logicalHeight > 0 ? options_.logicalHeight : view_.outHeight;
}

const TextMeasurer& SdlRenderBackend::Measurer() const {
  if (hasFont()) return measurer_;
  return fixed_;
}

void SdlRenderBackend::SetOutputSize(int width, int height) {
  // A size of zero would make the scale zero, and the text and shape code divides by the scale.
  // The previous size is kept instead.
  if (width <= 0 || height <= 0) return;
  view_.outWidth = width;
  view_.outHeight = height;
  UpdateMapping();
}

void SdlRenderBackend::SetLogicalSize(int width, int height) {
  // Negative sizes count as zero, which switches scaling off in UpdateMapping.
  options_.logicalWidth = std::max(0, width);
  options_.logicalHeight = std::max(0, height);
  UpdateMapping();
}

void SdlRenderBackend::UpdateMapping() {
  // With either logical size unset, one scene pixel is one output pixel and there are no bars.
  if (options_.logicalWidth <= 0 || options_.logicalHeight <= 0) {
    view_.scale = 1;
    view_.offsetX = view_.offsetY = 0;
    return;
  }
  float sx = static_cast<float>(view_.outWidth) / static_cast<float>(options_.logicalWidth);
  float sy = static_cast<float>(view_.outHeight) / static_cast<float>(options_.logicalHeight);
  // The smaller ratio makes the whole scene fit. A 1280x720 scene on a 1920x1200 output has ratios
  // 1.5 and 1.67, so the scale is 1.5, the picture is 1080 high and offsetY is 60.
  view_.scale = std::min(sx, sy);
  // Whole-pixel offsets keep the picture's edges and text crisp.
  view_.offsetX =
      std::floor((static_cast<float>(view_.outWidth) - options_.logicalWidth * view_.scale) / 2);
  view_.offsetY =
      std::floor((static_cast<float>(view_.outHeight) - options_.logicalHeight * view_.scale) / 2);
}

// ---------------------------------------------------------------- frame

void SdlRenderBackend::Execute(const DrawList& list) {
  // Counted up before drawing, so that entries used in this frame carry lastFrame equal to frame_.
  // EvictTexts relies on that to spare them.
  frame_++;
  const ClipRect viewport{static_cast<int>(view_.offsetX), static_cast<int>(view_.offsetY),
                          static_cast<int>(std::lround(ScreenWidth() * view_.scale)),
                          static_cast<int>(std::lround(ScreenHeight() * view_.scale))};
  // Bars and background are painted without a clip; the viewport clip is set afterwards by
  // ApplyClip.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const Color32& bar = options_.barColor;
  const Color32& bg = options_.clearColor;
  bool bars = viewport.x > 0 || viewport.y > 0 || viewport.w < view_.outWidth ||
              viewport.h < view_.outHeight;
  if (bars) {
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, bar.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_Rect vr{viewport.x, viewport.y, viewport.w, viewport.h};
    // The background replaces the bar colour inside the viewport. With blending on, a translucent
    // clear colour would let the bar colour show through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &vr);
  } else if (!CoversOutput(list)) {
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // The viewport is the bottom entry of the stack and Draw never pops it, so clips_.back() is
  // valid during the whole frame.
  clips_.clear();
  clips_.push_back(viewport);
  ApplyClip();
  for (const auto& cmd : list.Commands()) Draw(cmd);
  SDL_RenderSetClipRect(renderer_, nullptr);

  // Runs after the last command, because DrawText and the fast paths use pointers and iterators
  // into the caches while drawing.
  EvictTexts();
  // Offscreen there is nothing to present, but queued commands must still reach the surface before
  // ReadPixels looks at it.
  if (window_)
    SDL_RenderPresent(renderer_);
  else
    SDL_RenderFlush(renderer_);
}

bool SdlRenderBackend::CoversOutput(const DrawList& list) const {
  // A screen's opaque backdrop paints every pixel anyway; clearing first
  // would be a second full-screen fill.
  for (const auto& cmd : list.Commands()) {
    // The loop body returns on its first pass, so the first command alone decides. Anything but an
    // unrotated, fully opaque rectangle over the whole output means the background has to be
    // cleared.
    if (cmd.kind == DrawKind::PushClip || cmd.kind == DrawKind::PopClip) return false;
    if (cmd.kind != DrawKind::FillRect || cmd.rotation != 0 || cmd.color.a < 1) return false;
    SDL_Rect r;
    return OutputRect(cmd, r) && r.x <= 0 && r.y <= 0 && r.x + r.w >= view_.outWidth &&
           r.y + r.h >= view_.outHeight;
  }
  return false;
}

void SdlRenderBackend::ApplyClip() {
  const ClipRect& c = clips_.back();
  // An empty clip leaves SDL's old clip in place; Draw skips the visible commands as long as
  // clipEmpty_ is set.
  clipEmpty_ = c.w <= 0 || c.h <= 0;
  if (clipEmpty_) return;  // an empty SDL clip would mean "no clip"
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::Draw(const DrawCommand& cmd) {
  switch (cmd.kind) {
    case DrawKind::PushClip: {
      const ClipRect& top = clips_.back();
      // Both edges are rounded as in OutputRect, so a clip lines up with a rectangle drawn at the
      // same place.
      int x0 = static_cast<int>(std::lround(cmd.rect.x * view_.scale + view_.offsetX));
      int y0 = static_cast<int>(std::lround(cmd.rect.y * view_.scale + view_.offsetY));
      int x1 =
          static_cast<int>(std::lround((cmd.rect.x + cmd.rect.w) * view_.scale + view_.offsetX));
      int y1 =
          static_cast<int>(std::lround((cmd.rect.y + cmd.rect.h) * view_.scale + view_.offsetY));
      x0 = std::max(x0, top.x);
      y0 = std::max(y0, top.y);
      x1 = std::min(x1, top.x + top.w);
      y1 = std::min(y1, top.y + top.h);
      // A new clip is cut to the one around it. Rectangles that do not meet give a width or height
      // of 0, and clips nested inside stay empty too.
      clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
      ApplyClip();
      return;
    }
    case DrawKind::PopClip:
      // A pop without a matching push is ignored, which keeps the viewport on the stack.
      if (clips_.size() > 1) clips_.pop_back();
      ApplyClip();
      return;
    default:
      break;
  }
  // Tested only after the clip commands were handled: pushes and pops must take effect even while
  // nothing is visible, or the stack would lose its balance.
  if (clipEmpty_ || cmd.color.a <= 0 || cmd.rect.w <= 0 || cmd.rect.h <= 0) return;
  // Only the tint is greyed here; the pixels of a grey picture are converted by Variant or
  // FastImage.
  drawColor_ = cmd.grey ? GreyOf(cmd.color) : cmd.color;
  switch (cmd.kind) {
    case DrawKind::FillRect:
    case DrawKind::RoundRect:
    case DrawKind::Circle:
      DrawShape(cmd);
      break;
    case DrawKind::Sprite:
    case DrawKind::Texture:
      DrawImage(cmd);
      break;
    case DrawKind::Text:
      DrawText(cmd);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- geometry

void SdlRenderBackend::Vertex(const DrawCommand& cmd, float x, float y, float u, float v,
                              float alphaScale) {
  // Flips mirror the point across the middle of the rectangle: with x 10 and width 20, a point at
  // 12 moves to 28. This comes before the rotation, so that a flip does not reverse the turning
  // direction.
  if (cmd.flipX) x = 2 * cmd.rect.x + cmd.rect.w - x;
  if (cmd.flipY) y = 2 * cmd.rect.y + cmd.rect.h - y;
  // The angle is in degrees. Since y points down, a positive angle turns clockwise on screen.
  if (cmd.rotation != 0) {
    float a = cmd.rotation * kPi / 180;
    float c = std::cos(a), s = std::sin(a);
    float dx = x - cmd.pivotX, dy = y - cmd.pivotY;
    x = cmd.pivotX + dx * c - dy * s;
    y = cmd.pivotY + dx * s + dy * c;
  }
  SDL_Vertex vert;
  // Scaling comes last, so rectangle, pivot and rotation are all worked out in scene pixels.
  vert.position.x = x * view_.scale + view_.offsetX;
  vert.position.y = y * view_.scale + view_.offsetY;
  vert.color = {Channel(drawColor_.r), Channel(drawColor_.g), Channel(drawColor_.b),
                Channel(drawColor_.a * alphaScale)};
  vert.tex_coord.x = u;
  vert.tex_coord.y = v;
  verts_.push_back(vert);
}

void SdlRenderBackend::Quad(const DrawCommand& cmd, float x0, float y0, float x1, float y1,
                            float u0, float v0, float u1, float v1) {
  // Nine-slice margins of zero produce empty cells, which are dropped here.
  if (x1 <= x0 || y1 <= y0) return;
  int base = static_cast<int>(verts_.size());
  Vertex(cmd, x0, y0, u0, v0);
  Vertex(cmd, x1, y0, u1, v0);
  Vertex(cmd, x1, y1, u1, v1);
  Vertex(cmd, x0, y1, u0, v1);
  // Two triangles share the diagonal from the first to the third corner. Adding base lets several
  // quads pile up before one Flush, as the nine cells of a sliced sprite do.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws the collected triangles in one call. A batch has a single texture, so it must be flushed
// before another texture is used. The buffers are emptied even when there was nothing to draw.
void SdlRenderBackend::Flush(SDL_Texture* texture) {
  if (!indices_.empty())
    SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  verts_.clear();
  indices_.clear();
}

void SdlRenderBackend::DrawShape(const DrawCommand& cmd) {
  // Unrotated shapes normally end here; the triangles below mainly serve rotated ones.
  if (FastShape(cmd)) return;
  const RectF& r = cmd.rect;
  // Limited to half the shorter side, so that opposite corners cannot overlap: a radius of 50 on a
  // 100x40 rectangle becomes 20.
  float radius = cmd.kind == DrawKind::RoundRect ? std::min(cmd.radius, std::min(r.w, r.h) / 2) : 0;
  if (cmd.kind == DrawKind::FillRect ||
      (cmd.kind == DrawKind::RoundRect && radius * view_.scale < 0.5f)) {
    Quad(cmd, r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0);
    Flush(nullptr);
    return;
  }
  // The outline as points with outward normals; drawn as a fan inset by half
  // an output pixel plus a one-pixel fringe that fades out, so edges look smooth.
  struct P {
    float x, y, nx, ny;
  };
  std::vector<P> outline;
  // Half an output pixel expressed in scene pixels, because Vertex multiplies by the scale again.
  float half = 0.5f / view_.scale;
  if (cmd.kind == DrawKind::Circle) {
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rx = r.w / 2, ry = r.h / 2;
    // About one segment per output pixel of radius: 50 gives 50 segments, while 10 is raised to 16
    // and 300 lowered to 128.
    int n = std::clamp(static_cast<int>(std::max(rx, ry) * view_.scale), 16, 128);
    for (int i = 0; i < n; i++) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      float c = std::cos(a), s = std::sin(a);
      // The normal of an ellipse is not the direction from its centre: the axes swap roles, giving
      // (c * ry, s * rx) before normalising. For a circle both agree. Draw has already refused
      // empty rectangles, so len is not zero.
      float nx = c * ry, ny = s * rx, len = std::hypot(nx, ny);
      outline.push_back({cx + c * rx, cy + s * ry, nx / len, ny / len});
    }
  } else {
    int seg = std::clamp(static_cast<int>(radius * view_.scale / 2), 3, 24);
    const float cxs[4] = {r.x + r.w - radius, r.x + r.w - radius, r.x + radius, r.x + radius};
    const float cys[4] = {r.y + radius, r.y + r.h - radius, r.y + r.h - radius, r.y + radius};
    for (int corner = 0; corner < 4; corner++) {
      float start = -kPi / 2 + corner * kPi / 2;  // top-right corner first, clockwise on screen
      // Both ends of the quarter arc are included, so the straight sides arise between the last
      // point of one corner and the first of the next.
      for (int i = 0; i <= seg; i++) {
        float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(seg);
        float c = std::cos(a), s = std::sin(a);
        outline.push_back({cxs[corner] + c * radius, cys[corner] + s * radius, c, s});
      }
    }
  }
  int n = static_cast<int>(outline.size());
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  // Vertex 0 is the centre, 1 to n the inner ring and n + 1 to 2n the outer ring with zero alpha.
  // The indices below count from 0, so verts_ must be empty when this starts.
  Vertex(cmd, cx, cy, 0, 0);
  for (const P& p : outline) Vertex(cmd, p.x - p.nx * half, p.y - p.ny * half, 0, 0);
  for (const P& p : outline) Vertex(cmd, p.x + p.nx * half, p.y + p.ny * half, 0, 0, 0);
  for (int i = 0; i < n; i++) {
    // The remainder closes the ring: with n = 16, the last step has a = 16 and b = 1.
    int a = 1 + i, b = 1 + (i + 1) % n;
    int oa = a + n, ob = b + n;
    // One fan triangle for the inside, then two triangles for the piece of fringe next to it.
    for (int k : {0, a, b, a, oa, ob, a, ob, b}) indices_.push_back(k);
  }
  Flush(nullptr);
}

// Rounds the edges rather than the size, so rectangles that share an edge leave no gap. With scale
// 1, x 10.4 and width 10.4 give edges 10 and 21, a width of 11. Returns false when nothing is left
// after rounding. Rotation and flips are ignored.
bool SdlRenderBackend::OutputRect(const DrawCommand& cmd, SDL_Rect& out) const {
  int x0 = static_cast<int>(std::lround(cmd.rect.x * view_.scale + view_.offsetX));
  int y0 = static_cast<int>(std::lround(cmd.rect.y * view_.scale + view_.offsetY));
  int x1 = static_cast<int>(std::lround((cmd.rect.x + cmd.rect.w) * view_.scale + view_.offsetX));
  int y1 = static_cast<int>(std::lround((cmd.rect.y + cmd.rect.h) * view_.scale + view_.offsetY));
  out = {x0, y0, x1 - x0, y1 - y0};
  return out.w > 0 && out.h > 0;
}

void SdlRenderBackend::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
  // A texture keeps its modulation from the last copy, so colour and alpha are set again for every
  // copy.
  SDL_SetTextureColorMod(texture, Channel(drawColor_.r), Channel(drawColor_.g),
                         Channel(drawColor_.b));
  SDL_SetTextureAlphaMod(texture, Channel(drawColor_.a));
  SDL_RenderCopy(renderer_, texture, src, &dst);
}

// Takes ownership of s, which is freed even on failure. The entry ends up with either a surface or
// a texture, or with neither when the conversion or the texture failed; callers have to check for
// that.
void SdlRenderBackend::Keep(TextEntry& e, SDL_Surface* s) {
  SDL_Surface* argb = ToArgb(s);
  SDL_FreeSurface(s);
  if (!argb) return;
  e.w = argb->w;
  e.h = argb->h;
  // Only with a target surface can a picture be blitted directly, so for a window a texture is
  // always made.
  if (target_ && MostlyClearOrSolid(argb)) {
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(argb, 1);
    e.surface = argb;
    return;
  }
  e.texture = SDL_CreateTextureFromSurface(renderer_, argb);
  if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(argb);
}

SDL_Texture* SdlRenderBackend::TextureOf(TextEntry& e) {
  if (!e.texture && e.surface) {
    // If no texture can be made the surface stays, so the entry can still be blitted untinted and
    // a later call tries again.
    e.texture = SDL_CreateTextureFromSurface(renderer_, e.surface);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      // A picture drawn tinted once (a coloured shape, a faded picture) is
      // drawn that way again: the texture alone holds it from now on.
      SDL_FreeSurface(e.surface);
      e.surface = nullptr;
    }
  }
  return e.texture;
}

// Clears the pointers as well, so freeing an entry twice does no harm.
void SdlRenderBackend::Free(TextEntry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.surface) SDL_FreeSurface(e.surface);
  e.texture = nullptr;
  e.surface = nullptr;
}

// Draws a cached picture that already has its output size. The direct blit takes only the position
// from dst and does not scale. Returns false when there is neither a usable surface nor a texture.
bool SdlRenderBackend::Present(TextEntry& e, const SDL_Rect& dst, const SDL_Rect* src) {
  Color32 c{Channel(drawColor_.r), Channel(drawColor_.g), Channel(drawColor_.b),
            Channel(drawColor_.a)};
  // Opaque white means no tint and no fading, so the pixels can be copied as they are. Any other
  // colour needs a texture with modulation.
  if (target_ && e.surface && c == Color32{255, 255, 255, 255}) {
    // Straight onto the target, after whatever the renderer still has queued.
    SDL_RenderFlush(renderer_);
    const ClipRect& clip = clips_.back();
    // The renderer's clip does not apply to a direct blit, so the current clip is set on the
    // target itself. The blit writes the clipped rectangle back into d, hence the copy of dst.
    SDL_Rect cr{clip.x, clip.y, clip.w, clip.h}, d = dst;
    SDL_SetClipRect(target_, &cr);
    SDL_BlitSurface(e.surface, src, target_, &d);
    // The target's clip is removed again, so that it does not limit what the renderer draws later.
    SDL_SetClipRect(target_, nullptr);
    return true;
  }
  SDL_Texture* t = TextureOf(e);
  if (!t) return false;
  Copy(t, src, dst);
  return true;
}

// Draws an unrotated shape without triangles. True means the shape is finished, also when it
// rounds to nothing; false hands it back to DrawShape.
bool SdlRenderBackend::FastShape(const DrawCommand& cmd) {
  if (cmd.rotation != 0) return false;
  SDL_Rect dst;
  if (!OutputRect(cmd, dst)) return true;  // nothing to see
  if (cmd.kind == DrawKind::FillRect) {
    bool opaque = Channel(drawColor_.a) == 255;
    // An opaque fill can overwrite the pixels, which is cheaper than blending them.
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(drawColor_.r), Channel(drawColor_.g),
                           Channel(drawColor_.b), Channel(drawColor_.a));
    SDL_RenderFillRect(renderer_, &dst);
    // Blending is the standing mode that Execute sets for the frame, so it is restored.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  // Round shapes: a coverage mask of the output size.
  float radius = cmd.kind == DrawKind::RoundRect
                     ? std::min(cmd.radius * view_.scale, std::min(dst.w, dst.h) / 2.0f)
                     : 0;
  // Tenths of a pixel are precise enough for the key: radii of 7.21 and 7.24 both become 72 and
  // share one mask.
  int r10 = static_cast<int>(std::lround(radius * 10));
  // The colour is part of the mask: a copy without colour modulation takes
  // the software blitter's fast path.
  Color32 c{Channel(drawColor_.r), Channel(drawColor_.g), Channel(drawColor_.b),
            Channel(drawColor_.a)};
  char key[96];
  // The position is not in the key, so equal shapes anywhere on screen share one picture. An
  // opaque red circle of 40 by 40 has the key "circle|40|40|0|ff0000ff".
  std::snprintf(key, sizeof key, "%s|%d|%d|%d|%02x%02x%02x%02x",
                cmd.kind == DrawKind::Circle ? "circle" : "round", dst.w, dst.h, r10, c.r, c.g, c.b,
                c.a);
  auto it = baked_.find(key);
  if (it == baked_.end()) {
    TextEntry e;
    if (SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      float w = static_cast<float>(dst.w), h = static_cast<float>(dst.h);
      for (int y = 0; y < dst.h; y++) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < dst.w; x++) {
          // Pixels are sampled at their centre, and d is the distance to the outline, negative
          // inside.
          float px = x + 0.5f, py = y + 0.5f, d;
          if (cmd.kind == DrawKind::Circle) {
            // Distance to the ellipse, scaled to pixels along its nearer axis.
            float nx = (px - w / 2) / (w / 2), ny = (py - h / 2) / (h / 2);
            d = (std::sqrt(nx * nx + ny * ny) - 1) * std::min(w, h) / 2;
          } else {
            // Folding the point into one quarter lets a single formula serve all corners. For a
            // 20x20 square with radius 5, the centre of a middle right-edge pixel (19.5, 10.5) has
            // qx 4.5 and qy -4.5, so d is 4.5 + 0 - 5 = -0.5 and the pixel is fully covered. The
            // corner pixel at (0.5, 0.5) has d of about 1.36 and stays clear.
            float qx = std::fabs(px - w / 2) - (w / 2 - radius),
                  qy = std::fabs(py - h / 2) - (h / 2 - radius);
            d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                std::min(std::max(qx, qy), 0.0f) - radius;
          }
          // Coverage falls from 1 to 0 across one pixel around the outline, which smooths the
          // edge. The alpha of the colour scales it.
          uint32_t a = Channel(std::clamp(0.5f - d, 0.0f, 1.0f) * c.a / 255.0f);
          row[x] = (a << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
      }
      Keep(e, s);
    }
    // The cache entry now owns what Keep stored in e; e itself frees nothing when it goes out of
    // scope.
    it = baked_.emplace(key, e).first;
  }
  it->second.lastFrame = frame_;
  // The colour is already in the pixels. White prevents a second tint and lets Present take the
  // direct blit.
  drawColor_ = Color::White();
  return Present(it->second, dst);
}

// Draws an upright picture one-to-one or from a resampled copy. True means it is finished; false
// sends DrawImage on to the triangles.
bool SdlRenderBackend::FastImage(const DrawCommand& cmd, Tex& tex, float u0, float v0, float u1,
                                 float v1) {
  bool radial = cmd.radial != DrawCommand::RadialFill::None && cmd.fillAmount < 1;
  if (cmd.rotation != 0 || cmd.flipX || cmd.flipY || radial || !tex.surface) return false;
  SDL_Rect dst;
  // The picture rounds to nothing, so there is nothing left to draw.
  if (!OutputRect(cmd, dst)) return true;
  SDL_Rect src{static_cast<int>(std::lround(u0 * tex.w)), static_cast<int>(std::lround(v0 * tex.h)),
               0, 0};
  // The size comes from the rounded far edge, as in OutputRect, so neighbouring cut-outs share
  // their border pixel line.
  src.w = static_cast<int>(std::lround(u1 * tex.w)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * tex.h)) - src.y;
  // A cut-out reaching beyond the picture cannot be stretched from the surface, so it is left to
  // the triangle path.
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > tex.w ||
      src.y + src.h > tex.h)
    return false;
  bool sliced = IsNineSliced(cmd);
  // At its natural size a picture needs no baked copy and is copied straight from its own texture.
  if (!sliced && src.w == dst.w && src.h == dst.h) {
    SDL_Texture* t = Variant(tex, cmd.grey);
    if (!t) return false;
    Copy(t, &src, dst);
    return true;
  }
  // Scaled (and nine-sliced) pictures are resampled once at their output size.
  std::string key = "pic|" +
                    (cmd.kind == DrawKind::Sprite ? cmd.atlas : std::to_string(cmd.textureId)) +
                    "|" + std::to_string(src.x) + "," + std::to_string(src.y) + "," +
                    std::to_string(src.w) + "," + std::to_string(src.h) + "|" +
                    std::to_string(dst.w) + "x" + std::to_string(dst.h) + (cmd.grey ? "|grey" : "");
  if (sliced) {
    // The same cut-out at the same output size looks different with other margins or another slice
    // scale, so these join the key.
    char slice[96];
    std::snprintf(slice, sizeof slice, "|%g,%g,%g,%g@%g", cmd.sliceLeft, cmd.sliceTop,
                  cmd.sliceRight, cmd.sliceBottom, cmd.sliceScale * view_.scale);
    key += slice;
  }
  // The tint is not part of the key: pictures are baked without it, and Present applies
  // drawColor_. One copy therefore serves every colour and fade.
  auto it = baked_.find(key);
  if (it == baked_.end()) {
    TextEntry e;
    if (SDL_Surface* out =
            SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetSurfaceBlendMode(tex.surface, SDL_BLENDMODE_NONE);
      auto stretch = [&](int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
        SDL_Rect s{src.x + sx0, src.y + sy0, sx1 - sx0, sy1 - sy0},
            d{dx0, dy0, dx1 - dx0, dy1 - dy0};
        // Margins of zero give empty pieces, which are skipped.
        if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0)
          SDL_SoftStretchLinear(tex.surface, &s, out, &d);
      };
      if (sliced) {
        // The baked copy is in output pixels, so the view scale is passed along for the margins.
        // DrawImage passes 1 instead, because Vertex scales there.
        SliceEdges to = SliceTargetEdges(cmd, 0, 0, static_cast<float>(dst.w),
                                         static_cast<float>(dst.h), view_.scale);
        SliceEdges from =
            SliceSourceEdges(cmd, 0, 0, static_cast<float>(src.w), static_cast<float>(src.h));
        int sxs[4], sys[4], dxs[4], dys[4];
        for (int i = 0; i < 4; i++) {
          sxs[i] = static_cast<int>(from.x[i]);
          sys[i] = static_cast<int>(from.y[i]);
          // Neighbouring cells use the same rounded edge, so they meet without a gap or an
          // overlap.
          dxs[i] = static_cast<int>(std::lround(to.x[i]));
          dys[i] = static_cast<int>(std::lround(to.y[i]));
        }
        for (int j = 0; j < 3; j++)
          for (int i = 0; i < 3; i++)
            stretch(sxs[i], sys[j], sxs[i + 1], sys[j + 1], dxs[i], dys[j], dxs[i + 1], dys[j + 1]);
      } else {
        stretch(0, 0, src.w, src.h, 0, 0, dst.w, dst.h);
      }
      SDL_SetSurfaceBlendMode(tex.surface, SDL_BLENDMODE_BLEND);
      // Greying happens after resampling, on the output-sized copy, so the picture's own surface
      // keeps its colours.
      if (cmd.grey) MakeGrey(out);
      Keep(e, out);
    }
    it = baked_.emplace(std::move(key), e).first;
  }
  it->second.lastFrame = frame_;
  return Present(it->second, dst);
}

// ---------------------------------------------------------------- pictures

SdlRenderBackend::Tex* SdlRenderBackend::AtlasTexture(const std::string& atlas) {
  // Failed pictures are found here too, as null, so they are loaded and logged only once. The Tex
  // is held by pointer, so the returned address stays valid while the map grows.
  if (auto it = atlases_.find(atlas); it != atlases_.end()) return it->second.get();
  std::unique_ptr<Tex> tex;
  AssetPtr asset = ResManager::IsSafeResourcePath(atlas)
                       ? ResManager::Ins().Load(atlas, AssetType::Picture)
                       : nullptr;
  SDL_Surface* picture = asset ? asset->Picture() : nullptr;
  // The texture is made when a drawing first needs it: a picture only ever
  // drawn scaled (a board, a backdrop) is resampled from the surface and
  // never needs a second copy of its pixels.
  if (SDL_Surface* argb = ToArgb(picture)) {
    // ToArgb made a copy, so this entry owns its surface and the asset's picture is left alone.
    tex = std::make_unique<Tex>();
    tex->surface = argb;
    tex->w = argb->w;
    tex->h = argb->h;
  }
  if (!tex) Log::Error("[Render] atlas picture " + atlas + " cannot be loaded");
  return (atlases_[atlas] = std::move(tex)).get();
}

// Adds up 4 bytes per pixel for each copy held: a 100x100 picture with a surface and a texture
// counts 80000. This is an estimate from the sizes, not what SDL really allocates.
size_t SdlRenderBackend::heldPictureBytes() const {
  size_t total = 0;
  auto tex = [&](const Tex& t) {
    size_t one = static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    total += one * ((t.surface ? 1 : 0) + (t.texture ? 1 : 0) + (t.grey ? 1 : 0));
  };
  for (const auto& [k, t] : atlases_)
    if (t) tex(*t);
  for (const auto& [k, t] : textures_)
    if (t) tex(*t);
  for (const auto* cache : {&texts_, &baked_})
    for (const auto& [k, e] : *cache) {
      size_t one = static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
      total += one * ((e.surface ? 1 : 0) + (e.texture ? 1 : 0));
    }
  return total;
}

SDL_Texture* SdlRenderBackend::Variant(Tex& t, bool grey) {
  // The colour texture is made on first use. A failure is remembered, so it is neither retried nor
  // logged at every draw.
  if (!t.texture && t.surface && !t.textureFailed) {
    t.texture = SDL_CreateTextureFromSurface(renderer_, t.surface);
    if (t.texture) {
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    } else {
      t.textureFailed = true;
      Log::Error(std::string("[Render] cannot make a texture: ") + SDL_GetError());
    }
  }
  if (!grey) return t.texture;
  if (!t.grey && t.surface) {
    // The grey version is made from a duplicate, since FastImage still reads the coloured surface.
    if (SDL_Surface* copy = SDL_DuplicateSurface(t.surface)) {
      MakeGrey(copy);
      t.grey = SDL_CreateTextureFromSurface(renderer_, copy);
      if (t.grey) {
        SDL_SetTextureBlendMode(t.grey, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.grey, SDL_ScaleModeLinear);
      }
      SDL_FreeSurface(copy);
    }
  }
  // If the grey texture could not be made, the picture is drawn in colour rather than left out.
  return t.grey ? t.grey : t.texture;
}

// Works on a converted copy, so the caller keeps its own surface and may free it. On failure an
// empty reference is returned.
TextureRef SdlRenderBackend::AddTexture(SDL_Surface* surface) {
  SDL_Surface* argb = ToArgb(surface);
  SDL_Texture* t = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
  if (!t) {
    Log::Error(std::string("[Render] cannot make a texture: ") + SDL_GetError());
    if (argb) SDL_FreeSurface(argb);
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  auto tex = std::make_unique<Tex>();
  tex->texture = t;
  // The surface is kept beside the texture, because FastImage resamples from it and Variant makes
  // the grey version from it.
  tex->surface = argb;
  tex->w = argb->w;
  tex->h = argb->h;
  // Ids only count up, so an old reference does not come to mean a newer picture.
  TextureRef ref{nextTextureId_++, tex->w, tex->h};
  textures_[ref.id] = std::move(tex);
  return ref;
}

// An unknown id is ignored. Scaled copies of the picture stay in baked_ until EvictTexts drops
// them; their keys contain the id, which is not handed out again.
void SdlRenderBackend::RemoveTexture(uint64_t id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  Tex& t = *it->second;
  if (t.texture) SDL_DestroyTexture(t.texture);
  if (t.grey) SDL_DestroyTexture(t.grey);
  if (t.surface) SDL_FreeSurface(t.surface);
  textures_.erase(it);
}

namespace {

// The point where a ray from (px, py) inside the unit square leaves it.
void RayExit(float px, float py, float dx, float dy, float& ox, float& oy) {
  // The nearest side the ray meets wins. Directions close to zero are skipped to avoid dividing by
  // them, and the clamp removes rounding errors. From (0.5, 0.5) towards (1, 0), t is 0.5 and the
  // exit is (1, 0.5).
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - px) / dx);
  if (dx < -1e-6f) t = std::min(t, -px / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - py) / dy);
  if (dy < -1e-6f) t = std::min(t, -py / dy);
  ox = std::clamp(px + dx * t, 0.0f, 1.0f);
  oy = std::clamp(py + dy * t, 0.0f, 1.0f);
}

// The shown part of a radial fill as a fan around a pivot, in unit-square
// coordinates (y downwards): pivot first, then the boundary points in order.
std::vector<std::pair<float, float>> RadialFan(DrawCommand::RadialFill kind, int origin,
                                               bool clockwise, float amount) {
  float px = 0.5f, py = 0.5f, start = 0, range = 360;
  // Brings any integer into 0 to 3, negative ones too: -1 becomes 3. The tables below depend on
  // that.
  origin = ((origin % 4) + 4) % 4;
  if (kind == DrawCommand::RadialFill::Radial360) {
    const float starts[4] = {90, 0, 270, 180};  // bottom, right, top, left
    start = starts[origin];
  } else if (kind == DrawCommand::RadialFill::Radial180) {
    const float pxs[4] = {0.5f, 0, 0.5f, 1}, pys[4] = {1, 0.5f, 0, 0.5f};
    const float starts[4] = {180, 270, 0, 90};  // bottom, left, top, right edges
    px = pxs[origin];
    py = pys[origin];
    start = starts[origin];
    range = 180;
  } else {
    const float pxs[4] = {0, 0, 1, 1}, pys[4] = {1, 0, 0, 1};
    const float starts[4] = {270, 0, 90, 180};  // bottom-left, top-left, top-right, bottom-right
    px = pxs[origin];
    py = pys[origin];
    start = starts[origin];
    range = 90;
  }
  float dir = 1;
  // Counter-clockwise fills of a half or quarter begin at the far end of their range and run
  // backwards. A full circle starts at the same angle in both directions.
  if (!clockwise) {
    if (range < 360) start += range;
    dir = -1;
  }
  float sweep = range * std::clamp(amount, 0.0f, 1.0f);
  // Sample the ends of the sweep and every corner inside it, so that each
  // pair of neighbours lies on one edge and the fan is exact.
  std::vector<float> steps{0, sweep};
  const float cornersX[4] = {0, 1, 1, 0}, cornersY[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; i++) {
    float dx = cornersX[i] - px, dy = cornersY[i] - py;
    // A corner that is itself the pivot has no direction.
    if (std::hypot(dx, dy) < 1e-6f) continue;
    float a = std::atan2(dy, dx) * 180 / kPi;
    // The distance in degrees from the start along the fill direction. Adding 720 keeps the
    // operand positive, since fmod would keep a negative sign.
    float rel = std::fmod((a - start) * dir + 720, 360.0f);
    if (rel > 0 && rel < sweep) steps.push_back(rel);
  }
  std::sort(steps.begin(), steps.end());
  std::vector<std::pair<float, float>> out{{px, py}};
  // A clockwise full-circle fill from the bottom with amount 0.25 starts at 90 and sweeps 90
  // degrees. The bottom-left corner lies at 45 of those, so the steps are 0, 45 and 90 and the
  // boundary points (0.5, 1), (0, 1) and (0, 0.5).
  for (float rel : steps) {
    float a = (start + dir * rel) * kPi / 180;
    float ox = 0, oy = 0;
    RayExit(px, py, std::cos(a), std::sin(a), ox, oy);
    out.emplace_back(ox, oy);
  }
  return out;
}

}  // namespace

void SdlRenderBackend::DrawImage(const DrawCommand& cmd) {
  Tex* tex = nullptr;
  float u0, v0, u1, v1;
  if (cmd.kind == DrawKind::Sprite) {
    tex = AtlasTexture(cmd.atlas);
    if (!tex) return;
    // A sprite's source is given in picture pixels and is turned into fractions here, the form
    // both drawing paths expect.
    u0 = cmd.src.x / tex->w;
    v0 = cmd.src.y / tex->h;
    u1 = (cmd.src.x + cmd.src.w) / tex->w;
    v1 = (cmd.src.y + cmd.src.h) / tex->h;
  } else {
    auto it = textures_.find(cmd.textureId);
    if (it == textures_.end()) return;
    tex = it->second.get();
    // uv rectangles count from the bottom-left corner of the picture.
    u0 = cmd.src.x;
    u1 = cmd.src.x + cmd.src.w;
    // A rectangle with y 0 and height 0.25, the lowest quarter, becomes v from 0.75 to 1.
    v0 = 1 - (cmd.src.y + cmd.src.h);
    v1 = 1 - cmd.src.y;
  }
  // What remains after this is mostly rotated, flipped or partly filled.
  if (FastImage(cmd, *tex, u0, v0, u1, v1)) return;
  SDL_Texture* texture = Variant(*tex, cmd.grey);
  if (!texture) return;
  const RectF& r = cmd.rect;
  bool sliced = IsNineSliced(cmd);
  if (cmd.radial != DrawCommand::RadialFill::None && cmd.fillAmount < 1) {
    auto fan = RadialFan(cmd.radial, cmd.fillOrigin, cmd.fillClockwise, cmd.fillAmount);
    if (fan.size() < 3) return;
    // The same unit-square point places the vertex and picks its texture position, so the fill
    // uncovers the picture without distorting it.
    for (auto [a, b] : fan)
      Vertex(cmd, r.x + a * r.w, r.y + b * r.h, u0 + a * (u1 - u0), v0 + b * (v1 - v0));
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); i++)
      for (int k : {0, i, i + 1}) indices_.push_back(k);
  } else if (sliced) {
    SliceEdges to = SliceTargetEdges(cmd, r.x, r.y, r.w, r.h, 1);
    SliceEdges from =
        SliceSourceEdges(cmd, u0 * tex->w, v0 * tex->h, (u1 - u0) * tex->w, (v1 - v0) * tex->h);
    const float* xs = to.x;
    const float* ys = to.y;
    float us[4], vs[4];
    for (int i = 0; i < 4; i++) {
      // The slice margins are in picture pixels, so the edges are computed there and turned back
      // into fractions.
      us[i] = from.x[i] / tex->w;
      vs[i] = from.y[i] / tex->h;
    }
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        Quad(cmd, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
  } else {
    Quad(cmd, r.x, r.y, r.x + r.w, r.y + r.h, u0, v0, u1, v1);
  }
  Flush(texture);
}

// ---------------------------------------------------------------- text

SdlRenderBackend::TextEntry* SdlRenderBackend::TextTexture(const std::string& font, int pixelSize,
                                                           const std::string& text,
                                                           Color32 colour) {
  // Lines are rendered in their colour so that copying them needs no colour
  // modulation, which the software blitter does slowly.
  std::string key;
  key.reserve(font.size() + text.size() + 16);
  // The zero bytes keep the fields apart, so that the end of one cannot be read as the start of
  // the next.
  key.append(font).push_back('\0');
  key.append(std::to_string(pixelSize)).push_back('\0');
  // Only the colour is in the key, not the alpha, so a line that fades in or out is rendered once.
  key.append(std::to_string((colour.r << 16) | (colour.g << 8) | colour.b)).push_back('\0');
  key.append(text);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextEntry entry;
    TTF_Font* f = fonts_.Get(font, pixelSize);
    SDL_Surface* s =
        f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})
          : nullptr;
    if (s) Keep(entry, s);
    if (!entry.texture && !entry.surface && !textFailureLogged_) {
      textFailureLogged_ = true;
      Log::Error(std::string("[Render] text cannot be drawn: ") + (f ? TTF_GetError() : "no font"));
    }
    // Counts cache misses, including lines that failed.
    textRenders_++;
    // A failed line is remembered too, so that it is not retried every frame.
    it = texts_.emplace(std::move(key), entry).first;
  }
  it->second.lastFrame = frame_;
  // Points into the cache and holds until EvictTexts runs at the end of the frame.
  return &it->second;
}

void SdlRenderBackend::EvictTexts() {
  constexpr int64_t kKeepFrames = 120;
  constexpr size_t kMax = 2048;
  for (auto* cache : {&texts_, &baked_}) {
    // An overfull cache drops whatever this frame did not use, at once. It can still stay above
    // the limit when a single frame needs more entries than that.
    bool full = cache->size() > kMax;
    if (frame_ % 60 != 0 && !full) continue;
    for (auto it = cache->begin(); it != cache->end();) {
      // In the regular sweep at frame 300, an entry last used in frame 179 goes and one from frame
      // 180 stays.
      bool stale =
          full ? it->second.lastFrame < frame_ : it->second.lastFrame + kKeepFrames < frame_;
      if (stale) {
        Free(it->second);
        it = cache->erase(it);
      } else {
        ++it;
      }
    }
  }
}

void SdlRenderBackend::DrawText(const DrawCommand& cmd) {
  if (cmd.text.empty() || cmd.fontSize <= 0) return;
  // The font is opened at its final output size, so glyphs are not scaled afterwards. At least 1
  // is used, since FontLibrary refuses a size of 0.
  int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(cmd.fontSize) * view_.scale)));
  Color32 rgb{Channel(drawColor_.r), Channel(drawColor_.g), Channel(drawColor_.b), 255};
  TextEntry* e = TextTexture(cmd.font, pixelSize, cmd.text, rgb);
  // The glyphs already carry the colour, so only the alpha is left to apply. At full alpha this is
  // plain white, which lets Present blit directly.
  drawColor_ = {1, 1, 1, drawColor_.a};
  if (!e || (!e->texture && !e->surface)) return;
  const RectF& r = cmd.rect;
  // The cached line is measured in output pixels and is brought back to scene pixels for the
  // alignment.
  float w = static_cast<float>(e->w) / view_.scale, h = static_cast<float>(e->h) / view_.scale;
  int a = static_cast<int>(cmd.align);
  // The alignment value counts columns within rows of three: 5 gives ha 2 and va 1, which is right
  // and vertically centred. Text larger than its rectangle sticks out on the sides away from the
  // alignment.
  int ha = a % 3, va = a / 3;
  float x = ha == 0 ? r.x : ha == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  float y = va == 0 ? r.y : va == 1 ? r.y + (r.h - h) / 2 : r.y + r.h - h;
  if (cmd.rotation == 0 && !cmd.flipX && !cmd.flipY) {
    // Whole output pixels: glyphs copied one-to-one stay sharp.
    SDL_Rect dst{static_cast<int>(std::lround(x * view_.scale + view_.offsetX)),
                 static_cast<int>(std::lround(y * view_.scale + view_.offsetY)), e->w, e->h};
    Present(*e, dst);
    return;
  }
  // Rotated or flipped text needs a texture, because a direct blit can do neither.
  SDL_Texture* t = TextureOf(*e);
  if (!t) return;
  Quad(cmd, x, y, x + w, y + h, 0, 0, 1, 1);
  Flush(t);
}

// ---------------------------------------------------------------- pixels

SDL_Surface* SdlRenderBackend::ReadPixels() const {
  // Returns a new ARGB surface that the caller has to free, or null on failure.
  SDL_Surface* s = nullptr;
  if (target_) {
    s = SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0);
  } else {
    s = SDL_CreateRGBSurfaceWithFormat(0, view_.outWidth, view_.outHeight, 32,
                                       SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                  s->pitch) != 0) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
  }
  if (!s) return nullptr;
  // The blitter's rounding leaves the target's alpha a little below opaque
  // where things were blended; a frame on screen has no transparency.
  for (int y = 0; y < s->h; y++) {
    // The pitch is in bytes and may exceed the width times 4, so each row address is worked out
    // from it.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; x++) row[x] |= 0xFF000000u;
  }
  return s;
}

bool SdlRenderBackend::SavePng(const std::string& path) const {
  SDL_Surface* s = ReadPixels();
  if (!s) {
    Log::Error(std::string("[Render] cannot read the frame: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("[Render] cannot write " + path + ": " + IMG_GetError());
  // ReadPixels gave this surface away, so it is freed whether or not the file was written.
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace xq::runtime
