// Generates the client's art into atlases: the board, the pieces of both
// sides, the selection, last-move and hint marks, and plain button and panel
// shapes. Each atlas is a PNG and a JSON of named rectangles (with nine-slice
// borders where a shape stretches).
//
//   artgen OUTDIR [--font FILE[#INDEX]]

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BoardPartArt.h"
#include "Canvas.h"
#include "EndGameArt.h"
#include "RankArt.h"
#include "SkinArt.h"
#include "runtime/render/Fonts.h"
#include "runtime/res/BoardArt.h"

namespace {

using namespace xq::artgen;

// An all-zero border means the sprite does not stretch, and WriteAtlas then leaves the border key
// out of the JSON.
struct Entry {
  std::string name;
  Canvas canvas;
  int border[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

// Points into the caller's entry vector, so that vector must not grow or shrink while placements
// are in use.
struct Placed {
  const Entry* e;
  int x, y;
};

// Packs sprites on shelves, tallest first, with a gap so that filtering
// never bleeds a neighbour in.
bool WriteAtlas(const std::filesystem::path& dir, const std::string& name,
                std::vector<Entry>& entries, int width, const std::string& extraJson = {}) {
  const int gap = 2;
  std::vector<const Entry*> order;
  for (auto& e : entries) order.push_back(&e);
  // The stable sort keeps sprites of equal height in the caller's order, so the same input gives
  // the same layout.
  std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
    return a->canvas.height() > b->canvas.height();
  });
  std::vector<Placed> placed;
  int x = gap, y = gap, shelf = 0;
  for (const Entry* e : order) {
    // The test counts the gap to the right of the sprite too, so the width must be at least the
    // widest sprite plus 4. With 100-pixel pieces and a width of 818, the eighth starts at 716 and
    // ends exactly at 818 with its gap; the ninth starts a new shelf.
    if (x + e->canvas.width() + gap > width) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    placed.push_back({e, x, y});
    x += e->canvas.width() + gap;
    shelf = std::max(shelf, e->canvas.height());
  }
  // Adds the last shelf and its bottom gap, then rounds up to a multiple of 4. Two shelves of
  // 100-pixel pieces give 104 + 100 + 2 = 206, which becomes 208.
  int height = (y + shelf + gap + 3) / 4 * 4;
  Canvas atlas(width, height);
  for (auto& p : placed) atlas.Put(p.e->canvas, p.x, p.y);

  SDL_Surface* s = atlas.ToSurface();
  std::string png = (dir / (name + ".png")).string();
  // IMG_SavePNG returns 0 on success. The result is kept in ok so that the surface is freed on
  // both the good and the failing path.
  bool ok = s && IMG_SavePNG(s, png.c_str()) == 0;
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", png.c_str(), IMG_GetError());
    return false;
  }
  // Sorting by name makes the JSON order independent of the packing. Each position travels with
  // its entry, so the rectangles stay right.
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.e->name < b.e->name; });
  std::ofstream json(dir / (name + ".json"));
  // The image name is the atlas name as given, with any folder part: an atlas called
  // BoardSkin/f_board_201 names its picture relative to the output folder, not to the JSON beside
  // it.
  json << "{\n  \"image\": \"" << name << ".png\",\n";
  json << "  \"width\": " << width << ",\n  \"height\": " << height << ",\n";
  // The extra text goes in as it is, before the sprites key, so it must be complete members that
  // end with a comma.
  if (!extraJson.empty()) json << extraJson;
  json << "  \"sprites\": {\n";
  for (size_t i = 0; i < placed.size(); i++) {
    const Placed& p = placed[i];
    json << "    \"" << p.e->name << "\": {\"x\": " << p.x << ", \"y\": " << p.y
         << ", \"w\": " << p.e->canvas.width() << ", \"h\": " << p.e->canvas.height();
    const int* b = p.e->border;
    if (b[0] || b[1] || b[2] || b[3])
      json << ", \"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]";
    json << "}" << (i + 1 < placed.size() ? "," : "") << "\n";
  }
  json << "  }\n}\n";
  return static_cast<bool>(json);
}

// ---------------------------------------------------------------- board

// The board's geometry, shared with the app that places pieces on it.
constexpr int kCell = xq::runtime::BoardArt::kCell;
constexpr int kMargin = xq::runtime::BoardArt::kMargin;
constexpr int kBoardW = xq::runtime::BoardArt::kWidth;
constexpr int kBoardH = xq::runtime::BoardArt::kHeight;

const Rgba kInk = Rgb(92, 52, 22);

// Paints from back to front: the wood pixel by pixel, then the frame and grid, the palaces, the
// corner marks and last the river's words. Each layer covers the one before it, so the order
// matters.
Canvas Board(TTF_Font* riverFont) {
  Canvas c(kBoardW, kBoardH);
  // Wood: a warm base with soft grain running along the long side.
  Rgba light = Rgb(232, 196, 140), dark = Rgb(206, 160, 100);
  for (int y = 0; y < kBoardH; y++)
    for (int x = 0; x < kBoardW; x++) {
      // Both noise layers change about five times faster across x than along y, which stretches
      // the grain into long vertical streaks.
      float grain =
          Noise(x * 0.012f, y * 0.0025f, 7) * 0.6f + Noise(x * 0.05f, y * 0.01f, 11) * 0.25f;
      // A sine across x makes bands about 140 pixels apart, and the grain shifts its phase so that
      // they waver instead of running straight. The result lies between 0 and 1.
      float ring = 0.5f + 0.5f * std::sin((x + grain * 140) * 0.045f);
      float t = std::clamp(0.25f + 0.45f * ring * grain + 0.2f * Noise(x * 0.3f, y * 0.02f, 3),
                           0.0f, 1.0f);
      // Distance to the nearest border in units of 40 pixels. It is 0 on the rim and reaches 1
      // from 40 pixels inwards, so only the outer strip is tinted brown.
      float ex = std::min(x, kBoardW - 1 - x) / 40.0f, ey = std::min(y, kBoardH - 1 - y) / 40.0f;
      float edge = std::clamp(std::min(ex, ey), 0.0f, 1.0f);
      Rgba p = Mix(light, dark, t);
      p = Mix(Rgb(170, 120, 70), p, 0.6f + 0.4f * edge);
      c.Set(x, y, p);
    }

  auto px = [](int file) { return xq::runtime::BoardArt::PointX(file); };
  auto py = [](int rank) { return xq::runtime::BoardArt::PointY(rank); };
  const float line = 2.5f;
  // Outer frame a little outside the grid.
  float f = 12;
  c.Line(px(0) - f, py(0) - f, px(8) + f, py(0) - f, 5, kInk);
  c.Line(px(0) - f, py(9) + f, px(8) + f, py(9) + f, 5, kInk);
  c.Line(px(0) - f, py(0) - f, px(0) - f, py(9) + f, 5, kInk);
  c.Line(px(8) + f, py(0) - f, px(8) + f, py(9) + f, 5, kInk);
  for (int r = 0; r < 10; r++)
    c.Line(px(0), py(r), px(8), py(r), r == 0 || r == 9 ? 3.5f : line, kInk);
  for (int fl = 0; fl < 9; fl++) {
    float w = fl == 0 || fl == 8 ? 3.5f : line;
    if (fl == 0 || fl == 8) {
      c.Line(px(fl), py(0), px(fl), py(9), w, kInk);
    } else {  // inner files stop at the river
      c.Line(px(fl), py(0), px(fl), py(4), w, kInk);
      c.Line(px(fl), py(5), px(fl), py(9), w, kInk);
    }
  }
  // Palaces.
  for (int top : {0, 7}) {
    // The two diagonals span files 3 to 5 and two ranks down from top, so they cover ranks 0 to 2
    // and 7 to 9.
    c.Line(px(3), py(top), px(5), py(top + 2), line, kInk);
    c.Line(px(5), py(top), px(3), py(top + 2), line, kInk);
  }
  // Corner marks on the cannon and pawn points.
  auto mark = [&](int fl, int r) {
    // Each mark is up to four small corners, set 7 pixels off the point with arms of 18 pixels
    // that lead away from it.
    const float gapD = 7, len = 18;
    for (int sx : {-1, 1}) {
      // On the outer files the half facing outwards is skipped. Its arms would reach 25 pixels out
      // and cross the frame, which is only 12 pixels away.
      if ((fl == 0 && sx < 0) || (fl == 8 && sx > 0)) continue;
      for (int sy : {-1, 1}) {
        float x0 = px(fl) + sx * gapD, y0 = py(r) + sy * gapD;
        c.Line(x0, y0, x0 + sx * len, y0, 2.2f, kInk);
        c.Line(x0, y0, x0, y0 + sy * len, 2.2f, kInk);
      }
    }
  };
  for (int r : {2, 7}) {
    mark(1, r);
    mark(7, r);
  }
  for (int r : {3, 6})
    for (int fl = 0; fl <= 8; fl += 2) mark(fl, r);
  // The river's words, each pair spaced across its half.
  float ry = (py(4) + py(5)) / 2;
  Rgba riverInk = Rgb(110, 62, 26, 0.9f);
  // The pair stands 1.2 and 2.8 cells from the left file, evenly around file 2. The right pair
  // does the same around file 6.
  c.Text(riverFont, "楚", px(1) + kCell * 0.2f, ry, riverInk);
  c.Text(riverFont, "河", px(2) + kCell * 0.8f, ry, riverInk);
  c.Text(riverFont, "漢", px(5) + kCell * 0.2f, ry, riverInk);
  c.Text(riverFont, "界", px(6) + kCell * 0.8f, ry, riverInk);
  return c;
}

// ---------------------------------------------------------------- pieces

constexpr int kPieceSprite = 100;
constexpr float kPieceR = 45;

// Builds one disc in layers: shadow, side, lit face, ring, character. A mated piece has the same
// shape, but grey replaces the wood and the ink is duller.
Canvas Piece(TTF_Font* font, const std::string& glyph, bool red, bool mated) {
  Canvas c(kPieceSprite, kPieceSprite);
  // The disc sits 1.5 pixels above the middle, which leaves room below for its side and shadow.
  float cx = kPieceSprite / 2.0f, cy = kPieceSprite / 2.0f - 1.5f;
  // Soft shadow below and to the right.
  c.FillSdf(
      0, 0, kPieceSprite, kPieceSprite,
      [&](float x, float y) { return std::hypot(x - cx - 1.5f, y - cy - 3) - kPieceR + 1; },
      [&](float x, float y) {
        // Opacity is 0.35 up to 43 pixels from the shadow's centre and has fallen to about 0.26 at
        // 44, where the shape's distance function crosses zero.
        float d = std::hypot(x - cx - 1.5f, y - cy - 3);
        return Rgba{0, 0, 0, 0.35f * std::clamp((kPieceR + 2 - d) / 4, 0.0f, 1.0f)};
      });
  Rgba edge = Rgb(176, 122, 64), face = Rgb(250, 236, 206), face2 = Rgb(226, 196, 148);
  if (mated) {
    edge = Rgb(120, 120, 120);
    face = Rgb(215, 215, 215);
    face2 = Rgb(170, 170, 170);
  }
  // Side of the disc, then its face with a light from the top-left.
  c.FillCircle(cx, cy + 1.5f, kPieceR, edge);
  c.FillSdf(
      cx - kPieceR, cy - kPieceR, cx + kPieceR, cy + kPieceR,
      [&](float x, float y) { return std::hypot(x - cx, y - cy) - (kPieceR - 3); },
      [&](float x, float y) {
        // The light's centre is 12 pixels left of and 14 above the disc's centre, and the distance
        // from it is scaled by 72. The middle of the face gets about 0.26 of the darker tone and
        // the far lower-right rim about 0.84.
        float d = std::hypot(x - cx + 12, y - cy + 14) / (kPieceR * 1.6f);
        return Mix(face, face2, std::clamp(d, 0.0f, 1.0f));
      });
  Rgba ink = red ? Rgb(186, 28, 28) : Rgb(28, 28, 28);
  if (mated) ink = red ? Rgb(150, 70, 70) : Rgb(70, 70, 70);
  c.Ring(cx, cy, kPieceR - 9, 2.5f, ink);
  c.Text(font, glyph, cx, cy, ink);
  return c;
}

// An empty tray slot: a faint outline of the piece that will lie there.
Canvas PlaceHolder(TTF_Font* font, const std::string& glyph, Rgba ink) {
  Canvas c(kPieceSprite, kPieceSprite);
  float cx = kPieceSprite / 2.0f, cy = kPieceSprite / 2.0f;
  Rgba faint = ink;
  // Replaces whatever opacity the ink came with, so callers choose only the hue.
  faint.a = 0.22f;
  c.Ring(cx, cy, kPieceR - 2, 2.5f, faint);
  // Uses the same radius as the ring on a real piece, so the outline resembles the piece that
  // fills the slot.
  c.Ring(cx, cy, kPieceR - 9, 1.5f, faint);
  c.Text(font, glyph, cx, cy, faint);
  return c;
}

// ---------------------------------------------------------------- marks and shapes

Canvas Brackets(int size, Rgba colour) {
  Canvas c(size, size);
  // The inset of 5 leaves room for the rim, whose lines are 7.5 wide and so reach 3.75 to each
  // side. For size 104 the arms are about 27 long.
  float in = 5, len = size * 0.26f, w = 5;
  float lo = in, hi = size - in;
  for (float x : {lo, hi})
    for (float y : {lo, hi}) {
      // The signs turn both arms towards the middle of the sprite. Comparing floats for equality
      // works here because x and y are plain copies of lo or hi.
      float sx = x == lo ? 1 : -1, sy = y == lo ? 1 : -1;
      // A dark rim under the colour keeps the mark visible on light and dark wood.
      c.Line(x, y, x + sx * len, y, w + 2.5f, Rgb(0, 0, 0, 0.35f));
      c.Line(x, y, x, y + sy * len, w + 2.5f, Rgb(0, 0, 0, 0.35f));
      // Both rim lines are drawn before either coloured one; otherwise the second arm's rim would
      // darken the first arm where they meet.
      c.Line(x, y, x + sx * len, y, w, colour);
      c.Line(x, y, x, y + sy * len, w, colour);
    }
  return c;
}

// Layers a shadow, a body shaded from top to bottom, a gloss over the upper half and a darker
// outline. The body ends 2 pixels above the shadow, and that strip is the visible drop. FillSdf
// takes two opposite corners, while RoundRectSdf takes a corner and a size.
Canvas Button(Rgba top, Rgba bottom) {
  const int w = 120, h = 64;
  const float r = 24;
  Canvas c(w, h);
  c.FillRoundRect(1, 3, w - 2, h - 4, r, Rgb(0, 0, 0, 0.3f));  // drop shadow
  c.FillSdf(
      1, 1, w - 1, h - 3,
      [&](float x, float y) { return RoundRectSdf(x, y, 1, 1, w - 2, h - 4, r); },
      [&](float, float y) { return Mix(top, bottom, std::clamp((y - 1) / (h - 4), 0.0f, 1.0f)); });
  c.FillSdf(
      6, 4, w - 6, h / 2.0f,
      [&](float x, float y) { return RoundRectSdf(x, y, 6, 4, w - 12, h / 2.0f - 6, r - 6); },
      [&](float, float y) {
        // The gloss fades downwards, from 0.22 at its top edge to about 0.04 at y = 30, where its
        // shape ends.
        return Rgba{1, 1, 1, 0.22f * (1 - (y - 4) / (h / 2.0f))};
      });
  c.RoundRectOutline(1.5f, 1.5f, w - 3, h - 5, r, 1.5f, Mix(bottom, Rgb(0, 0, 0), 0.35f));
  return c;
}

// The borders must leave a middle to stretch. A button of 120 by 64 with 28, 28, 28 and 32 keeps
// 64 columns and 4 rows for that, and its corners of radius 24 stay inside the fixed parts.
Entry Sliced(std::string name, Canvas c, int l, int t, int r, int b) {
  Entry e{std::move(name), std::move(c)};
  e.border[0] = l;
  e.border[1] = t;
  e.border[2] = r;
  e.border[3] = b;
  return e;
}

// Shapes made with Sliced carry borders and may stretch; those pushed as a bare name and canvas
// have none. Every border is wider than its shape's corner radius, so the curves are not
// distorted.
std::vector<Entry> UiShapes() {
  std::vector<Entry> out;
  out.push_back(Sliced("button_red", Button(Rgb(226, 78, 62), Rgb(168, 36, 30)), 28, 28, 28, 32));
  out.push_back(Sliced("button_blue", Button(Rgb(76, 140, 228), Rgb(34, 84, 170)), 28, 28, 28, 32));
  out.push_back(Sliced("button_green", Button(Rgb(88, 186, 96), Rgb(40, 128, 56)), 28, 28, 28, 32));
  out.push_back(
      Sliced("button_grey", Button(Rgb(170, 170, 170), Rgb(112, 112, 112)), 28, 28, 28, 32));
  {
    Canvas c(96, 96);
    c.FillRoundRect(0, 2, 96, 94, 24, Rgb(0, 0, 0, 0.25f));
    c.FillRoundRect(0, 0, 96, 94, 24, Rgb(176, 126, 72));
    // The inner sheet is inset by 4 pixels and its radius is 4 smaller than the outer one, which
    // keeps the brown rim equally wide round the corners.
    c.FillRoundRect(4, 4, 88, 86, 20, Rgb(250, 243, 228));
    out.push_back(Sliced("panel", std::move(c), 32, 32, 32, 32));
  }
  {
    Canvas c(80, 80);
    c.FillRoundRect(0, 0, 80, 80, 20, Rgb(18, 20, 30, 0.78f));
    out.push_back(Sliced("panel_dark", std::move(c), 26, 26, 26, 26));
  }
  {
    Canvas c(64, 64);
    c.FillRoundRect(0, 0, 64, 64, 16, Rgb(255, 255, 255));
    out.push_back(Sliced("round", std::move(c), 20, 20, 20, 20));
  }
  {
    Canvas c(64, 64);
    c.RoundRectOutline(2, 2, 60, 60, 14, 3, Rgb(255, 255, 255));
    out.push_back(Sliced("frame", std::move(c), 20, 20, 20, 20));
  }
  {
    Canvas c(64, 64);
    c.FillCircle(32, 32, 31.5f, Rgb(255, 255, 255));
    out.push_back({"circle", std::move(c)});
  }
  {
    Canvas c(8, 8);
    c.FillRoundRect(0, 0, 8, 8, 0.01f, Rgb(255, 255, 255));
    out.push_back({"white", std::move(c)});
  }
  {
    Canvas c(28, 28);
    c.FillCircle(14, 14, 13.5f, Rgb(255, 255, 255));
    c.FillCircle(14, 14, 11, Rgb(228, 40, 40));
    out.push_back({"badge", std::move(c)});
  }
  // Board marks: the selected piece, the last move's source point, a legal target.
  out.push_back({"select", Brackets(104, Rgb(40, 170, 255))});
  {
    Canvas c(48, 48);
    // The dark ring is 7 wide and the blue one 4.5, so 1.25 pixels of dark rim show on each side.
    c.Ring(24, 24, 17, 7, Rgb(0, 0, 0, 0.3f));
    c.Ring(24, 24, 17, 4.5f, Rgb(40, 170, 255));
    out.push_back({"lastmove", std::move(c)});
  }
  {
    Canvas c(36, 36);
    c.FillCircle(18, 18, 16, Rgb(255, 255, 255, 0.9f));
    c.FillCircle(18, 18, 12.5f, Rgb(52, 190, 86));
    out.push_back({"hint", std::move(c)});
  }
  {
    Canvas c(kPieceSprite, kPieceSprite);
    c.FillCircle(50, 50, kPieceR, Rgb(60, 40, 20, 0.18f));
    // A stroke of 3 centred 1.5 inside the radius has its outer edge exactly on the disc's edge.
    c.Ring(50, 50, kPieceR - 1.5f, 3, Rgb(60, 40, 20, 0.45f));
    out.push_back({"slot", std::move(c)});
  }
  return out;
}

// Returns false at the first missing glyph and true for empty text. The text must be well-formed
// UTF-8.
bool Covers(TTF_Font* font, const char* utf8) {
  // Walks the UTF-8 text and asks for each code point's glyph.
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t cp = 0;
    // The lead byte gives the sequence length, and the mask below keeps only its payload bits. For
    // 帥, bytes E5 B8 A5, n is 3 and the mask 0x0F leaves 5; adding six bits from each following
    // byte gives 0x5E25.
    int n = *s < 0x80 ? 1 : *s < 0xE0 ? 2 : *s < 0xF0 ? 3 : 4;
    cp = n == 1 ? *s : *s & (0xFF >> (n + 1));
    for (int i = 1; i < n && s[i]; i++) cp = (cp << 6) | (s[i] & 0x3F);
    if (!TTF_GlyphIsProvided32(font, cp)) return false;
    s += n;
  }
  return true;
}

}  // namespace

// Exit codes are 2 for bad arguments, 1 when no font fits or an atlas fails, and 0 on success. The
// fonts are opened and checked before anything is written.
int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: artgen OUTDIR [--font FILE[#INDEX]]\n");
    return argc < 2 ? 2 : 0;
  }
  std::filesystem::path out = argv[1];
  std::string fontSetting;
  for (int i = 2; i < argc; i++) {
    // A --font with no value after it fails this test and is reported as an unknown option.
    if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc)
      fontSetting = argv[++i];
    else {
      std::fprintf(stderr, "artgen: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  xq::runtime::FontFace face = xq::runtime::FindUiFont(fontSetting);
  if (!face.valid() || TTF_Init() != 0) {
    std::fprintf(stderr, "artgen: no font with Chinese glyphs\n");
    return 1;
  }
  TTF_Font* pieceFont = TTF_OpenFontIndex(face.file.c_str(), 56, face.index);
  TTF_Font* riverFont = TTF_OpenFontIndex(face.file.c_str(), 58, face.index);
  // Must list every character that the pieces, tray slots and river use, since this is the check
  // that the font can draw them. Testing one font is enough because both open the same face, only
  // at different sizes.
  const char* allGlyphs = "帥仕相傌俥炮兵將士象馬車砲卒楚河漢界";
  if (!pieceFont || !riverFont || !Covers(pieceFont, allGlyphs)) {
    std::fprintf(stderr, "artgen: %s cannot draw the piece characters\n", face.file.c_str());
    return 1;
  }
  std::error_code ec;
  // The error code form does not throw. If the folder cannot be made, the first atlas fails to
  // save and reports it.
  std::filesystem::create_directories(out, ec);

  std::vector<Entry> board;
  board.push_back({"board", Board(riverFont)});
  char grid[160];
  // Ends with a comma and a newline because WriteAtlas puts it straight before the sprites key.
  // The margins are those of the board picture itself and do not include the 2-pixel gap at which
  // it lies in the atlas.
  std::snprintf(
      grid, sizeof grid,
      "  \"grid\": {\"left\": %d, \"top\": %d, \"cell\": %d, \"files\": %d, \"ranks\": %d},\n",
      kMargin, kMargin, kCell, xq::runtime::BoardArt::kFiles, xq::runtime::BoardArt::kRanks);
  // The extra 4 pixels are the gap on each side of the only sprite.
  bool ok = WriteAtlas(out, "Board", board, kBoardW + 4, grid);

  // Sprite names: side letter and the type letter of the engine's piece types;
  // a trailing "m" is the mated king.
  struct P {
    // The first letter also chooses the ink: a name that starts with r is drawn red, the others
    // black.
    const char* name;
    const char* glyph;
  } pieces[] = {
      {"rk", "帥"}, {"ra", "仕"}, {"rb", "相"}, {"rn", "傌"}, {"rr", "俥"},
      {"rc", "炮"}, {"rp", "兵"}, {"bk", "將"}, {"ba", "士"}, {"bb", "象"},
      {"bn", "馬"}, {"br", "車"}, {"bc", "砲"}, {"bp", "卒"},
  };
  std::vector<Entry> pieceEntries;
  for (const auto& p : pieces)
    pieceEntries.push_back({p.name, Piece(pieceFont, p.glyph, p.name[0] == 'r', false)});
  pieceEntries.push_back({"rkm", Piece(pieceFont, "帥", true, true)});
  pieceEntries.push_back({"bkm", Piece(pieceFont, "將", false, true)});
  // The call stands before ok, so this atlas is still written when an earlier one failed, and one
  // run reports all such failures. The width holds eight pieces a row.
  ok = WriteAtlas(out, "Pieces", pieceEntries, 8 * (kPieceSprite + 2) + 2) && ok;

  // Tray slots by the colour of the pieces they take and the type letter;
  // the bare letters are the colourless fallback.
  struct H {
    const char* letter;
    const char* red;
    const char* black;
  } holders[] = {{"r", "俥", "車"}, {"n", "傌", "馬"}, {"b", "相", "象"},
                 {"a", "仕", "士"}, {"c", "炮", "砲"}, {"p", "兵", "卒"}};
  std::vector<Entry> holderEntries;
  for (const auto& h : holders) {
    holderEntries.push_back(
        {std::string("r") + h.letter, PlaceHolder(pieceFont, h.red, Rgb(186, 28, 28))});
    holderEntries.push_back(
        {std::string("b") + h.letter, PlaceHolder(pieceFont, h.black, Rgb(28, 28, 28))});
    // The colourless slot borrows the black side's character and draws it in a neutral brown.
    holderEntries.push_back({h.letter, PlaceHolder(pieceFont, h.black, Rgb(120, 100, 80))});
  }
  ok = WriteAtlas(out, "PlaceHolder", holderEntries, 6 * (kPieceSprite + 2) + 2) && ok;

  std::vector<Entry> ui = UiShapes();
  ok = WriteAtlas(out, "UI", ui, 512) && ok;

  ok = xq::artgen::WriteSkinArt(
           out, pieceFont, riverFont,
           [&](const std::string& name, std::vector<xq::artgen::SkinSprite>& sprites, int width) {
             std::vector<Entry> entries;
             // Moves the canvases out of the caller's sprites, so an art writer must not draw on
             // or read them after this call.
             for (auto& s : sprites) entries.push_back({s.name, std::move(s.canvas)});
             // Skin atlas names contain a subfolder, which must exist before the PNG and the JSON
             // can be saved.
             std::filesystem::create_directories((out / name).parent_path(), ec);
             return WriteAtlas(out, name, entries, width);
           }) &&
       ok;

  ok = xq::artgen::WriteBoardPartArt(
           pieceFont,
           [&](const std::string& name, std::vector<xq::artgen::SkinSprite>& sprites, int width) {
             std::vector<Entry> entries;
             for (auto& s : sprites) entries.push_back({s.name, std::move(s.canvas)});
             // No folder is created here, so these names must lead to folders that already exist.
             return WriteAtlas(out, name, entries, width);
           }) &&
       ok;

  // Tier names are drawn at the size the badge shows them.
  TTF_Font* rankNameFont = TTF_OpenFontIndex(face.file.c_str(), 30, face.index);
  // If this font did not open, the rank art is skipped and ok becomes false, so the run ends with
  // exit code 1.
  ok = rankNameFont &&
       xq::artgen::WriteRankArt(
           out, rankNameFont,
           [&](const std::string& name, std::vector<xq::artgen::SkinSprite>& sprites, int width) {
             std::vector<Entry> entries;
             for (auto& s : sprites) entries.push_back({s.name, std::move(s.canvas)});
             std::filesystem::create_directories((out / name).parent_path(), ec);
             return WriteAtlas(out, name, entries, width);
           }) &&
       ok;

  ok = xq::artgen::WriteEndGameArt(out, rankNameFont,
                                   [&](const std::filesystem::path& dir, const std::string& name,
                                       std::vector<xq::artgen::SkinSprite>& sprites, int width) {
                                     std::vector<Entry> entries;
                                     for (auto& s : sprites)
                                       entries.push_back({s.name, std::move(s.canvas)});
                                     std::filesystem::create_directories(dir, ec);
                                     // Here the folder is passed apart from the name, so the image
                                     // entry in the JSON holds no folder from dir.
                                     return WriteAtlas(dir, name, entries, width);
                                   }) &&
       ok;

  // Only this font can still be null here, as main has already returned if either of the others
  // failed to open. All fonts must be closed before TTF_Quit.
  if (rankNameFont) TTF_CloseFont(rankNameFont);
  TTF_CloseFont(pieceFont);
  TTF_CloseFont(riverFont);
  TTF_Quit();
  if (ok)
    std::printf(
        "artgen: wrote Board, Pieces, PlaceHolder, UI, Avatars, Menu and skin atlases to %s\n",
        out.string().c_str());
  return ok ? 0 : 1;
}
