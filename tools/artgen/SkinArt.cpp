/*
 * Generates the selectable skins: boards, piece sets, rings and backgrounds, with previews for the
 * pieces, rings and backgrounds. Each kind has a style table and a painter that turns one row into
 * a canvas, and WriteSkinArt loops over the tables, builds names from the ids and passes the
 * sprites to the writer. A background also gets a JSON layout that refers to its atlas by name, so
 * the names in WriteTemplate and WriteSkinArt must agree. Errors are gathered in one flag and do
 * not stop the rest.
 */
#include "SkinArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "runtime/res/BoardArt.h"

namespace xq::artgen {

namespace {

using xq::runtime::BoardArt;

// ---------------------------------------------------------------- boards

struct BoardStyle {
  int id;
  Rgba light, dark, edge, ink, riverInk;
  bool stone;  // speckled stone instead of wood grain
};

// The surface is set pixel by pixel first, and the lines, dots and characters are then blended
// over it. All grid positions come from BoardArt, so the marks follow its points.
Canvas SkinBoard(const BoardStyle& s, TTF_Font* riverFont) {
  const int w = BoardArt::kWidth, h = BoardArt::kHeight;
  Canvas c(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float t;
      if (s.stone) {
        // Two layers of smooth noise and a value per pixel for the speckle; the weights add up to
        // 1.
        t = 0.55f * Noise(x * 0.008f, y * 0.008f, 21) + 0.3f * Noise(x * 0.04f, y * 0.04f, 23) +
            0.15f * Hash(x, y, 29);
      } else {
        // The noise changes about five times faster down than across, which stretches it into
        // horizontal grain.
        float grain =
            Noise(x * 0.0025f, y * 0.012f, 17) * 0.6f + Noise(x * 0.01f, y * 0.05f, 19) * 0.25f;
        // Sine bands run down the board, and the grain value shifts them by up to about 119
        // pixels, which bends them into wavy wood rings.
        float ring = 0.5f + 0.5f * std::sin((y + grain * 140) * 0.05f);
        t = 0.2f + 0.5f * ring * grain + 0.2f * Noise(x * 0.02f, y * 0.3f, 13);
      }
      // The distance to the nearest border is counted in units of 36 pixels. At the border the
      // edge colour has a share of 45%; from 36 pixels inwards it has none.
      float ex = std::min(x, w - 1 - x) / 36.0f, ey = std::min(y, h - 1 - y) / 36.0f;
      float edge = std::clamp(std::min(ex, ey), 0.0f, 1.0f);
      Rgba p = Mix(s.light, s.dark, std::clamp(t, 0.0f, 1.0f));
      c.Set(x, y, Mix(s.edge, p, 0.55f + 0.45f * edge));
    }
  auto px = [](int file) { return BoardArt::PointX(file); };
  auto py = [](int rank) { return BoardArt::PointY(rank); };
  const float line = 2.5f, f = 12;
  // The frame stands 12 pixels outside the grid on all sides.
  c.RoundRectOutline(px(0) - f, py(0) - f, px(8) - px(0) + 2 * f, py(9) - py(0) + 2 * f, 4, 5,
                     s.ink);
  // The first and last ranks are drawn heavier, matching the two outer files below.
  for (int r = 0; r < 10; r++)
    c.Line(px(0), py(r), px(8), py(r), r == 0 || r == 9 ? 3.5f : line, s.ink);
  for (int fl = 0; fl < 9; fl++) {
    // Only the outer files cross the river. The inner ones stop at rank 4 and start again at rank
    // 5, leaving the gap free for the characters.
    if (fl == 0 || fl == 8) {
      c.Line(px(fl), py(0), px(fl), py(9), 3.5f, s.ink);
    } else {
      c.Line(px(fl), py(0), px(fl), py(4), line, s.ink);
      c.Line(px(fl), py(5), px(fl), py(9), line, s.ink);
    }
  }
  // The palaces span files 3 to 5 and start at ranks 0 and 7; two diagonals cross in each.
  for (int top : {0, 7}) {
    c.Line(px(3), py(top), px(5), py(top + 2), line, s.ink);
    c.Line(px(5), py(top), px(3), py(top + 2), line, s.ink);
  }
  // Small dots on the cannon and pawn points (the default board uses corner
  // marks, so the skins differ at a glance).
  for (int r : {2, 7}) {
    c.FillCircle(px(1), py(r), 6, s.ink);
    c.FillCircle(px(7), py(r), 6, s.ink);
  }
  for (int r : {3, 6})
    for (int fl = 0; fl <= 8; fl += 2) c.FillCircle(px(fl), py(r), 6, s.ink);
  // The middle of the gap between ranks 4 and 5.
  const float ry = (py(4) + py(5)) / 2;
  const float cell = static_cast<float>(BoardArt::kCell);
  // Counting kCell as one step between files, the characters stand at 1.2, 2.8, 5.2 and 6.8, two
  // on either side of the middle file 4 and symmetric about it.
  c.Text(riverFont, "楚", px(1) + cell * 0.2f, ry, s.riverInk);
  c.Text(riverFont, "河", px(2) + cell * 0.8f, ry, s.riverInk);
  c.Text(riverFont, "漢", px(5) + cell * 0.2f, ry, s.riverInk);
  c.Text(riverFont, "界", px(6) + cell * 0.8f, ry, s.riverInk);
  return c;
}

// ---------------------------------------------------------------- pieces

constexpr int kPiece = 100;
constexpr float kPieceR = 45;

struct PieceStyle {
  int id;
  Rgba edge, face, face2, redInk, blackInk;
};

Canvas SkinPiece(const PieceStyle& s, TTF_Font* font, const char* glyph, bool red, bool mated) {
  Canvas c(kPiece, kPiece);
  // The piece sits 1.5 pixels above the middle to leave more room for the shadow below.
  const float cx = kPiece / 2.0f, cy = kPiece / 2.0f - 1.5f;
  // The shadow is a disc of radius 44, shifted right and down. Its alpha is 0.35 up to d = 43 and
  // has dropped to about 0.26 at d = 44; what the piece covers later does not show.
  c.FillSdf(
      0, 0, kPiece, kPiece,
      [&](float x, float y) { return std::hypot(x - cx - 1.5f, y - cy - 3) - kPieceR + 1; },
      [&](float x, float y) {
        float d = std::hypot(x - cx - 1.5f, y - cy - 3);
        return Rgba{0, 0, 0, 0.35f * std::clamp((kPieceR + 2 - d) / 4, 0.0f, 1.0f)};
      });
  Rgba face = s.face, face2 = s.face2, ink = red ? s.redInk : s.blackInk;
  // A mated piece keeps its shape but is pulled towards grey, the faces by 70% and the ink by 60%,
  // so a trace of the skin's colours remains.
  if (mated) {
    face = Mix(face, Rgb(160, 160, 160), 0.7f);
    face2 = Mix(face2, Rgb(120, 120, 120), 0.7f);
    ink = Mix(ink, Rgb(90, 90, 90), 0.6f);
  }
  // The rim disc lies 1.5 pixels lower than the face and is 3 pixels larger, so the rim shows 1.5
  // pixels at the top and 4.5 at the bottom, like a thick piece seen slightly from the front.
  c.FillCircle(cx, cy + 1.5f, kPieceR, s.edge);
  c.FillSdf(
      cx - kPieceR, cy - kPieceR, cx + kPieceR, cy + kPieceR,
      [&](float x, float y) { return std::hypot(x - cx, y - cy) - (kPieceR - 3); },
      [&](float x, float y) {
        // The gradient starts 12 pixels left of and 14 above the centre, as if lit from there, and
        // reaches face2 after 72 pixels.
        float d = std::hypot(x - cx + 12, y - cy + 14) / (kPieceR * 1.6f);
        return Mix(face, face2, std::clamp(d, 0.0f, 1.0f));
      });
  c.Ring(cx, cy, kPieceR - 8, 2, ink);
  c.Ring(cx, cy, kPieceR - 12, 1.2f, ink);
  c.Text(font, glyph, cx, cy, ink);
  return c;
}

struct PieceName {
  // The first letter also chooses the ink when a set is built: names with 'r' are painted red, the
  // others black.
  const char* name;
  const char* glyph;
};
constexpr PieceName kPieces[] = {
    {"rk", "帥"}, {"ra", "仕"}, {"rb", "相"}, {"rn", "傌"}, {"rr", "俥"},
    {"rc", "炮"}, {"rp", "兵"}, {"bk", "將"}, {"ba", "士"}, {"bb", "象"},
    {"bn", "馬"}, {"br", "車"}, {"bc", "砲"}, {"bp", "卒"},
};

// The preview: a red and a black piece side by side.
Canvas PiecePreview(const PieceStyle& s, TTF_Font* font) {
  // The canvas is 210 wide: two pieces of 100 and a gap of 10 that stays transparent.
  Canvas c(2 * kPiece + 10, kPiece);
  c.Put(SkinPiece(s, font, "帥", true, false), 0, 0);
  c.Put(SkinPiece(s, font, "將", false, false), kPiece + 10, 0);
  return c;
}

// ---------------------------------------------------------------- rings

struct RingStyle {
  int id;
  Rgba outer, inner;
  int beads;  // 0: a plain band
};

Canvas RingPicture(const RingStyle& s) {
  const int n = 128;
  const float cx = n / 2.0f, cy = n / 2.0f, r = 54;
  Canvas c(n, n);
  // The band covers radii 49 to 59. The thin inner line ends at 48.5, just inside it, and the dark
  // line lies on the outer edge at 59.
  c.Ring(cx, cy, r, 10, s.outer);
  c.Ring(cx, cy, r - 7, 3, s.inner);
  c.Ring(cx, cy, r + 5, 1.5f, Mix(s.outer, Rgb(0, 0, 0), 0.4f));
  for (int i = 0; i < s.beads; i++) {
    // The beads are evenly spaced from the right-hand side, 30 degrees apart for twelve. They sit
    // on the band's mid-line and come last; with beads = 0 the loop does nothing.
    const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(s.beads);
    c.FillCircle(cx + r * std::cos(a), cy + r * std::sin(a), 5.5f, s.inner);
  }
  return c;
}

// ---------------------------------------------------------------- backgrounds

struct BackStyle {
  int id;
  Rgba top, bottom, pattern;
  bool bamboo;  // stalks of bamboo instead of faint clouds
};

Canvas Backdrop(const BackStyle& s, int w, int h) {
  Canvas c(w, h);
  // Pattern sizes are written for a width of 360 and scaled by k, so a small preview shows the
  // same design as the full background.
  const float k = static_cast<float>(w) / 360.0f;  // pattern scale
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // The last row gets exactly the bottom colour. h must be greater than 1, or this divides by
      // zero.
      float t = static_cast<float>(y) / static_cast<float>(h - 1);
      Rgba p = Mix(s.top, s.bottom, t);
      if (!s.bamboo) {
        // Dividing by k keeps the clouds in place across sizes: x = 360 at k = 1 and x = 120 at k
        // = 1/3 both sample 4.32.
        float n = Noise(x * 0.012f / k, y * 0.02f / k, 41);
        // Noise up to 0.55 leaves the gradient untouched. Above it the cloud colour grows and is
        // capped at 35%, which is reached at 0.725.
        p = Mix(p, s.pattern, std::clamp((n - 0.55f) * 2.0f, 0.0f, 0.35f));
      }
      c.Set(x, y, p);
    }
  if (s.bamboo) {
    // Centre and thickness of the stalks, in pixels of a 360-wide picture.
    const float stalks[][2] = {{40, 14}, {105, 10}, {190, 16}, {265, 11}, {330, 13}};
    for (const auto& st : stalks) {
      const float x = st[0] * k, sw = st[1] * k;
      // The stalk runs four pixels past the top and bottom, so the picture's border trims its
      // rounded ends.
      c.FillRoundRect(x - sw / 2, -4, sw, static_cast<float>(h) + 8, sw / 2, s.pattern);
      // Adding the stalk's own position to the first joint staggers the joints, so they do not
      // line up across the picture.
      for (float y = 60 * k + st[0]; y < h; y += 95 * k)
        c.Line(x - sw / 2, y, x + sw / 2, y, 2.5f * k, Mix(s.pattern, Rgb(0, 0, 0), 0.35f));
    }
  }
  return c;
}

// Templates are layouts: they go beside the other layouts, in the language
// folder ("zh/Skin/{id}"; the other languages link to it).
bool WriteTemplate(const std::filesystem::path& out, int id) {
  std::error_code ec;
  const std::filesystem::path dir = out.parent_path() / "zh" / "Skin";
  // The error code keeps a failure from throwing. If the folder is then missing, the stream cannot
  // open and the function returns false.
  std::filesystem::create_directories(dir, ec);
  const std::string bg = "bg_" + std::to_string(id);
  std::ofstream f(dir / (std::to_string(id) + ".json"));
  // The layout stretches over its parent and shows one image. Both the atlas path and the sprite
  // name must match what WriteSkinArt passes to the writer for this id.
  f << "{\n  \"name\": \"Skin_" << id << "\",\n"
    << "  \"rect\": {\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"sizeDelta\": [0, 0]},\n"
    << "  \"components\": [{\"type\": \"Image\", \"raycastTarget\": false, "
    << "\"atlas\": \"art/SkinBg/" << bg << "\", \"sprite\": \"" << bg << "\"}]\n}\n";
  return static_cast<bool>(f);
}

}  // namespace

bool WriteSkinArt(const std::filesystem::path& out, TTF_Font* pieceFont, TTF_Font* riverFont,
                  const AtlasWriter& write) {
  bool ok = true;
  const BoardStyle boards[] = {
      {201, Rgb(236, 200, 146), Rgb(198, 150, 92), Rgb(150, 100, 56), Rgb(88, 48, 20),
       Rgb(110, 62, 26, 0.9f), false},
      {202, Rgb(104, 118, 130), Rgb(66, 78, 90), Rgb(40, 48, 56), Rgb(236, 240, 244),
       Rgb(214, 226, 236, 0.9f), true},
      // The first season's board: dark red lacquer with gold lines.
      {203, Rgb(150, 52, 40), Rgb(104, 30, 24), Rgb(70, 18, 14), Rgb(246, 206, 120),
       Rgb(250, 220, 150, 0.9f), false},
  };
  for (const BoardStyle& b : boards) {
    const std::string name = "f_board_" + std::to_string(b.id);
    // Each board is an atlas of its own, with one sprite named like the atlas's last path part.
    std::vector<SkinSprite> one;
    one.push_back({name, SkinBoard(b, riverFont)});
    ok = write("BoardSkin/" + name, one, BoardArt::kWidth + 4) && ok;
  }

  const PieceStyle pieces[] = {
      // Classic: cream wood, red and black ink.
      {301, Rgb(176, 122, 64), Rgb(250, 236, 206), Rgb(226, 196, 148), Rgb(186, 28, 28),
       Rgb(28, 28, 28)},
      // Jade: pale green stone, dark red and deep green ink.
      {302, Rgb(60, 120, 84), Rgb(214, 240, 222), Rgb(146, 200, 166), Rgb(168, 20, 30),
       Rgb(14, 60, 36)},
      // Season: dark lacquer, coral and gold ink.
      {303, Rgb(210, 170, 70), Rgb(86, 46, 110), Rgb(52, 24, 72), Rgb(255, 128, 112),
       Rgb(250, 226, 150)},
      // The first season's pieces: ivory with a gold rim.
      {304, Rgb(212, 172, 60), Rgb(252, 246, 228), Rgb(232, 220, 186), Rgb(176, 30, 40),
       Rgb(30, 50, 90)},
  };
  std::vector<SkinSprite> previews;
  for (const PieceStyle& p : pieces) {
    std::vector<SkinSprite> set;
    for (const PieceName& n : kPieces)
      set.push_back({n.name, SkinPiece(p, pieceFont, n.glyph, n.name[0] == 'r', false)});
    // Only the two generals have a mated picture, which brings the set to 14 + 2 = 16 sprites.
    set.push_back({"rkm", SkinPiece(p, pieceFont, "帥", true, true)});
    set.push_back({"bkm", SkinPiece(p, pieceFont, "將", false, true)});
    // The width is 8 * 102 + 2 = 818, room for eight pieces side by side with gaps.
    ok = write("PieceSkin/p_piece_" + std::to_string(p.id), set, 8 * (kPiece + 2) + 2) && ok;
    previews.push_back({"i_piece" + std::to_string(p.id), PiecePreview(p, pieceFont)});
  }
  // Previews from all sets are collected in the loop and written once here; 426 pixels hold two of
  // them side by side.
  ok = write("PieceSkinView", previews, 2 * (2 * kPiece + 12) + 2) && ok;

  const RingStyle rings[] = {
      {401, Rgb(150, 110, 70), Rgb(220, 190, 150), 0},
      {402, Rgb(232, 178, 40), Rgb(255, 236, 150), 12},
      {403, Rgb(120, 80, 190), Rgb(220, 200, 255), 8},
      {404, Rgb(190, 40, 40), Rgb(255, 214, 120), 16},  // the first season's frame
  };
  std::vector<SkinSprite> ringSprites;
  for (const RingStyle& r : rings)
    ringSprites.push_back({"i_ring" + std::to_string(r.id), RingPicture(r)});
  // 392 pixels hold three rings of 128 with their gaps.
  ok = write("RingSkinView", ringSprites, 3 * 130 + 2) && ok;

  const BackStyle backs[] = {
      {101, Rgb(246, 232, 206), Rgb(214, 182, 138), Rgb(255, 250, 238), false},
      {102, Rgb(200, 228, 196), Rgb(72, 124, 78), Rgb(96, 150, 90), true},
      {103, Rgb(70, 40, 96), Rgb(160, 70, 60), Rgb(250, 200, 120), false},  // first season
  };
  std::vector<SkinSprite> backPreviews;
  for (const BackStyle& b : backs) {
    const std::string bg = "bg_" + std::to_string(b.id);
    std::vector<SkinSprite> one;
    one.push_back({bg, Backdrop(b, 360, 640)});
    ok = write("SkinBg/" + bg, one, 364) && ok;
    // The layout is written even when its picture failed, since && comes after the call.
    ok = WriteTemplate(out, b.id) && ok;
    // The preview is painted anew at a third of the size rather than scaled down, so its edges
    // stay sharp.
    backPreviews.push_back({"i_background" + std::to_string(b.id), Backdrop(b, 120, 213)});
  }
  ok = write("BgSkinView", backPreviews, 2 * 122 + 2) && ok;
  // True only if every atlas and every layout was written.
  return ok;
}

}  // namespace xq::artgen
