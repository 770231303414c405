#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render/Fonts.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Rect;

namespace xq::runtime {

struct RenderOptions {
  // The size the scene lays out for. 0: the output's own size. Otherwise the
  // picture is scaled to fit the output, centred, with bars on the free sides.
  int logicalWidth = 0, logicalHeight = 0;
  Color32 clearColor{0, 0, 0, 255};
  Color32 barColor{0, 0, 0, 255};
  // The UI font ("file" or "file#index"); empty: XQ_FONT, then fontconfig.
  std::string font;
};

// How scene pixels map to output pixels: out = scene * scale + offset.
struct ViewMapping {
  float scale = 1, offsetX = 0, offsetY = 0;
  int outWidth = 0, outHeight = 0;
  float ToSceneX(float x) const { return (x - offsetX) / scale; }
  float ToSceneY(float y) const { return (y - offsetY) / scale; }
};

// Paints a frame's draw list with an SDL renderer: shapes as triangle
// geometry, sprites from atlas PNGs, textures registered by id, text through
// SDL_ttf with rendered lines kept between frames. It draws either into a
// window's renderer or into an offscreen surface with the software renderer,
// whose pixels are the same on every run.
class SdlRenderBackend : public RenderBackend {
 public:
  // An offscreen surface of that size; needs no video subsystem. nullptr
  // (logged) when SDL cannot make it.
  static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height,
                                                           RenderOptions options = {});
  // Draws into the window through a renderer of its own. nullptr (logged) on failure.
  static std::unique_ptr<SdlRenderBackend> CreateForWindow(SDL_Window* window,
                                                           RenderOptions options = {});
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  const TextMeasurer& Measurer() const override;
  void Execute(const DrawList& list) override;

  // The output changed size (a window resize).
  void SetOutputSize(int width, int height);
  void SetLogicalSize(int width, int height);
  const ViewMapping& mapping() const { return view_; }

  // Registers a picture as a texture that RawImage can show; the surface is
  // copied. An invalid ref (logged) when the renderer refuses it.
  TextureRef AddTexture(SDL_Surface* surface);
  void RemoveTexture(uint64_t id);

  // The last frame's pixels (offscreen: the surface itself; window: read back).
  // The caller owns the surface. nullptr on failure.
  SDL_Surface* ReadPixels() const;
  // Writes the last frame as a PNG. False (logged) on failure.
  bool SavePng(const std::string& path) const;

  bool hasFont() const { return fonts_.ok() && fonts_.fallback().valid(); }
  // Text lines rendered into textures since start (a steady frame adds none),
  // and how many are kept now.
  int64_t textRenders() const { return textRenders_; }
  size_t cachedTexts() const { return texts_.size(); }
  // The bytes of pixels held for pictures, text lines and resampled
  // drawings: each surface and each texture counts its width x height x 4.
  size_t heldPictureBytes() const;

 private:
  struct Tex {
    SDL_Texture* texture = nullptr;
    SDL_Texture* grey = nullptr;
    // The pixels: resampled for scaled drawings, and the source of both
    // textures, which are made when first needed.
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
    bool textureFailed = false;
  };
  // A picture made once and drawn one-to-one: a text line, a shape mask, a
  // resampled sprite. Offscreen it is kept as a run-length encoded surface
  // and blitted straight onto the target, which skips transparent runs and
  // copies opaque ones; a texture is made only when it has to be tinted, or
  // when drawing into a window.
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
    int64_t lastFrame = 0;
  };
  // Takes over `s` (freed here) as the entry's picture.
  void Keep(TextEntry& e, SDL_Surface* s);
  SDL_Texture* TextureOf(TextEntry& e);
  static void Free(TextEntry& e);
  // Draws the entry at its own size, tinted by drawColor_; false when it has no picture.
  bool Present(TextEntry& e, const SDL_Rect& dst, const SDL_Rect* src = nullptr);

  SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window,
                   RenderOptions options);
  void UpdateMapping();
  void Draw(const DrawCommand& cmd);
  void DrawShape(const DrawCommand& cmd);
  void DrawImage(const DrawCommand& cmd);
  void DrawText(const DrawCommand& cmd);
  Tex* AtlasTexture(const std::string& atlas);
  SDL_Texture* Variant(Tex& t, bool grey);
  TextEntry* TextTexture(const std::string& font, int pixelSize, const std::string& text,
                         Color32 colour);
  // The command's rectangle in whole output pixels; false when it is empty.
  bool OutputRect(const DrawCommand& cmd, SDL_Rect& out) const;
  // Straight copies and fills of unturned commands; false when the general
  // geometry path has to draw it.
  bool FastShape(const DrawCommand& cmd);
  bool FastImage(const DrawCommand& cmd, Tex& tex, float u0, float v0, float u1, float v1);
  void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst);
  void ApplyClip();
  bool CoversOutput(const DrawList& list) const;
  void EvictTexts();
  // Adds the quad (x0,y0)-(x1,y1) in the command's rectangle space with uv
  // (u0,v0)-(u1,v1), turned and mirrored as the command says.
  void Quad(const DrawCommand& cmd, float x0, float y0, float x1, float y1, float u0, float v0,
            float u1, float v1);
  void Vertex(const DrawCommand& cmd, float x, float y, float u, float v, float alphaScale = 1);
  void Flush(SDL_Texture* texture);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // offscreen only, owned
  SDL_Window* window_ = nullptr;   // not owned
  RenderOptions options_;
  ViewMapping view_;
  FontLibrary fonts_;
  TtfTextMeasurer measurer_;
  FixedTextMeasurer fixed_;

  std::map<std::string, std::unique_ptr<Tex>> atlases_;
  std::map<std::string, bool> missingAtlases_;
  std::unordered_map<uint64_t, std::unique_ptr<Tex>> textures_;
  uint64_t nextTextureId_ = 1;
  std::unordered_map<std::string, TextEntry> texts_;
  // Pictures made once at their output size: shape masks and scaled or
  // nine-sliced sprites, so that steady frames only copy pixels.
  std::unordered_map<std::string, TextEntry> baked_;
  int64_t textRenders_ = 0;
  int64_t frame_ = 0;
  bool textFailureLogged_ = false;

  struct ClipRect {
    int x, y, w, h;
  };
  std::vector<ClipRect> clips_;
  bool clipEmpty_ = false;

  // Geometry of the command being drawn.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  Color drawColor_;
};

}  // namespace xq::runtime
