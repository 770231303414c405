/*
 * Paints the tier badges, crowns, stars and bars into one icon atlas and then renders the tier
 * names once per language. Badges and names draw on the same list of tier colours, so a colour
 * changed there changes in both. Most shapes are painted twice, first dark and then smaller and
 * lighter, which leaves the dark paint as a border. The name pictures are sized by the text in the
 * given font, unlike the icons, whose sizes are fixed.
 */
#include "RankArt.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace xq::artgen {

namespace {

constexpr float kPi = 3.14159265f;

// Distance from a point to a regular five-pointed star (negative inside).
float StarSdf(float px, float py, float cx, float cy, float outer, float inner) {
  // Point-in-polygon with the distance to the nearest edge.
  float pts[20];
  // Ten corners alternate between the outer and inner radius in steps of 36 degrees. The start at
  // -90 degrees puts the first tip upwards, because y grows downwards.
  for (int i = 0; i < 10; i++) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = -kPi / 2 + i * kPi / 5;
    pts[2 * i] = cx + r * std::cos(a);
    pts[2 * i + 1] = cy + r * std::sin(a);
  }
  bool inside = false;
  float best = 1e9f;
  // j trails i by one corner and starts at 9, so the edge from the last corner to the first is
  // included.
  for (int i = 0, j = 9; i < 10; j = i++) {
    const float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
    // A ray to the right flips inside at each edge it crosses. The first test is false for
    // horizontal edges, so the division by yj - yi is never by zero.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    const float dx = xj - xi, dy = yj - yi;
    // The nearest point is held to the edge's ends. Corners must not coincide, or the length
    // divided by here would be zero.
    const float t = std::clamp(((px - xi) * dx + (py - yi) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    best = std::min(best, std::hypot(px - (xi + t * dx), py - (yi + t * dy)));
  }
  return inside ? -best : best;
}

Canvas Star(bool lit) {
  Canvas c(40, 40);
  const Rgba fill = lit ? Rgb(255, 206, 64) : Rgb(120, 120, 128);
  const Rgba edge = lit ? Rgb(196, 120, 20) : Rgb(72, 72, 80);
  c.FillSdf(
      0, 0, 40, 40, [](float x, float y) { return StarSdf(x, y, 20, 21, 19, 8); },
      [&](float, float) { return edge; });
  // The smaller star leaves the edge colour visible around it. When lit, it fades from 40% white
  // at the top to its plain colour at the bottom; unlit it stays flat.
  c.FillSdf(
      0, 0, 40, 40, [](float x, float y) { return StarSdf(x, y, 20, 21, 15.5f, 6.5f); },
      [&](float, float y) { return Mix(fill, Rgb(255, 255, 255), lit ? (1 - y / 40) * 0.4f : 0); });
  return c;
}

Canvas Crown(Rgba metal) {
  Canvas c(64, 56);
  const Rgba dark = Mix(metal, Rgb(0, 0, 0), 0.35f);
  // Band and three points.
  c.FillRoundRect(8, 38, 48, 12, 3, dark);
  c.FillRoundRect(10, 39, 44, 9, 2, metal);
  const float tips[3][2] = {{10, 12}, {32, 6}, {54, 12}};
  for (const auto& t : tips) {
    // The outer prongs lean inwards: tips at x = 10, 32 and 54 have their feet at 18, 32 and 46.
    c.Line(t[0], t[1], t[0] < 32 ? 18 : t[0] > 32 ? 46 : 32, 40, 7, dark);
    c.Line(t[0], t[1], t[0] < 32 ? 18 : t[0] > 32 ? 46 : 32, 40, 4, metal);
    c.FillCircle(t[0], t[1], 4.5f, dark);
    c.FillCircle(t[0], t[1], 3, metal);
  }
  // The crossbar comes after the loop so that it lies over all three prongs.
  c.Line(10, 30, 54, 30, 5, dark);
  c.Line(12, 30, 52, 30, 2.5f, metal);
  c.FillCircle(32, 44, 3, Rgb(220, 40, 40));
  return c;
}

// A shield of the tier's colour with one pip per tier step.
Canvas Badge(int step, Rgba colour) {
  Canvas c(128, 128);
  const Rgba dark = Mix(colour, Rgb(0, 0, 0), 0.4f);
  auto shield = [](float x, float y, float inset) {
    // Rounded top half, pointed bottom.
    const float top = RoundRectSdf(x, y, 16 + inset, 10 + inset, 96 - 2 * inset, 62, 18);
    const float cx = 64, tipY = 120 - inset;
    // Distance to the two slanted sides that meet at the tip. With inset 0 they reach the full
    // half-width of 48 at y = 62, where the straight sides end.
    const float side = (std::abs(x - cx) * 58 + (y - tipY) * 48) / std::hypot(58.f, 48.f);
    // Above y = 60 the pointed part is switched off by a huge distance. Otherwise it would fill in
    // the rounded upper corners and run on above the shield.
    const float bottom = y < 60 ? 1e9f : side;
    return std::min(top, std::max(bottom, std::abs(x - cx) - (48 - inset)));
  };
  c.FillSdf(
      0, 0, 128, 128, [&](float x, float y) { return shield(x, y, 0); },
      [&](float, float) { return dark; });
  c.FillSdf(
      0, 0, 128, 128, [&](float x, float y) { return shield(x, y, 5); },
      [&](float, float y) { return Mix(colour, Rgb(255, 255, 255), (1 - y / 128) * 0.35f); });
  for (int i = 0; i < step; i++) {
    // The pips are spaced 17 apart and centred on x = 64: three steps give 47, 64 and 81, and five
    // run from 30 to 98.
    const float x = 64 + (i - (step - 1) / 2.0f) * 17;
    c.FillSdf(
        x - 10, 40, x + 10, 64, [x](float px, float py) { return StarSdf(px, py, x, 52, 9, 4); },
        [](float, float) { return Rgb(255, 240, 190); });
  }
  c.FillRoundRect(34, 78, 60, 8, 4, Mix(dark, colour, 0.5f));
  return c;
}

Canvas Bar(Rgba c0, Rgba c1) {
  Canvas c(200, 18);
  c.FillSdf(
      0, 0, 200, 18, [](float x, float y) { return RoundRectSdf(x, y, 1, 1, 198, 16, 8); },
      [&](float x, float) { return Mix(c0, c1, x / 200); });
  return c;
}

Canvas Name(TTF_Font* font, const std::string& text, Rgba colour) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  // The margins leave room for the shadow, which is shifted by 1.5 pixels. The minimum of 16 keeps
  // the canvas from being empty when the measured size is 0.
  Canvas c(std::max(w + 12, 16), std::max(h + 8, 16));
  // The shadow goes first so that the coloured text covers it.
  c.Text(font, text, c.width() / 2.0f + 1.5f, c.height() / 2.0f + 1.5f, Rgb(0, 0, 0, 0.5f));
  c.Text(font, text, c.width() / 2.0f, c.height() / 2.0f, colour);
  return c;
}

}  // namespace

bool WriteRankArt(const std::filesystem::path& out, TTF_Font* font, const AtlasWriter& write) {
  const Rgba tiers[5] = {Rgb(120, 170, 96), Rgb(76, 140, 228), Rgb(156, 92, 210), Rgb(226, 150, 40),
                         Rgb(214, 56, 48)};
  std::vector<SkinSprite> icons;
  // i runs from 0, so tier 101 gets one pip and tier 105 gets five.
  for (int i = 0; i < 5; i++)
    icons.push_back({"i_rank_" + std::to_string(101 + i), Badge(i + 1, tiers[i])});
  icons.push_back({"crown_1", Crown(Rgb(244, 196, 48))});
  icons.push_back({"crown_2", Crown(Rgb(196, 200, 210))});
  icons.push_back({"crown_3", Crown(Rgb(206, 130, 70))});
  icons.push_back({"star_on", Star(true)});
  icons.push_back({"star_off", Star(false)});
  icons.push_back({"bar_bg", Bar(Rgb(60, 60, 70), Rgb(60, 60, 70))});
  icons.push_back({"bar_fill", Bar(Rgb(255, 196, 60), Rgb(255, 130, 40))});
  bool ok = write("RankIcon", icons, 512);

  struct Lang {
    const char* folder;
    const char* names[5];
  } langs[] = {
      {"zh", {"新秀", "棋士", "高手", "大师", "宗师"}},
      {"en", {"Rookie", "Chessman", "Expert", "Master", "Grandmaster"}},
  };
  (void)out;
  for (const Lang& lang : langs) {
    std::vector<SkinSprite> names;
    for (int i = 0; i < 5; i++)
      names.push_back({"t_rank_" + std::to_string(101 + i),
                       Name(font, lang.names[i], Mix(tiers[i], Rgb(255, 255, 255), 0.3f))});
    // The atlas name itself steps out of the art folder into the language's folder. The write
    // comes before && so that a failure in one language does not skip the next.
    ok = write(std::string("../") + lang.folder + "/art/TextTexture", names, 512) && ok;
  }
  return ok;
}

}  // namespace xq::artgen
