/*
 * Paints the endgame map and chapter pictures from a small set of palettes and sends them to the
 * caller's folder writer as separate atlases. Landscape supplies the scenery for the map rows, the
 * chapter pictures and the alternative maps, while MapEnd makes the strips above and below a map.
 * Randomness comes only from fixed seeds, so a run repeats the same pictures. A failed write makes
 * the final result false but does not stop the later ones.
 */
#include "EndGameArt.h"

#include <cmath>
#include <string>

#include "Canvas.h"

namespace xq::artgen {

namespace {

// Each chapter's colours: ground, water and accent.
struct Palette {
  Rgba ground, water, accent;
};
const Palette kPalettes[5] = {
    {Rgb(150, 190, 110), Rgb(90, 150, 200), Rgb(184, 50, 30)},
    {Rgb(200, 170, 110), Rgb(110, 160, 190), Rgb(60, 110, 60)},
    {Rgb(120, 160, 150), Rgb(70, 120, 170), Rgb(200, 150, 40)},
    {Rgb(210, 200, 170), Rgb(120, 170, 210), Rgb(120, 60, 140)},
    {Rgb(170, 140, 170), Rgb(90, 110, 170), Rgb(40, 120, 120)},
};

// Ground with soft noise, a winding river and a dotted path: a stretch of map.
Canvas Landscape(int w, int h, const Palette& p, int seed) {
  Canvas c(w, h);
  // A constant distance of -1 means full coverage everywhere, so this call simply colours the
  // whole canvas.
  c.FillSdf(
      0, 0, static_cast<float>(w), static_cast<float>(h), [](float, float) { return -1.f; },
      [&](float x, float y) {
        // The weights add up to 1, broad patches counting more than fine ones, so n stays below 1
        // and the ground moves at most a quarter of the way to white.
        const float n =
            0.7f * Noise(x * 0.02f, y * 0.02f, seed) + 0.3f * Noise(x * 0.08f, y * 0.08f, seed + 1);
        return Mix(p.ground, Rgb(255, 255, 255), 0.25f * n);
      });
  // The river crosses the picture from top to bottom in a slow wave.
  c.FillSdf(
      0, 0, static_cast<float>(w), static_cast<float>(h),
      [&](float x, float y) {
        // The middle line swings between 20% and 80% of the width. 6.28 is about one full turn, so
        // the river leaves at the bottom close to the x where it entered at the top; the seed
        // shifts the phase.
        const float mid = w * (0.5f + 0.3f * std::sin(y / h * 6.28f + seed));
        // This is the horizontal distance, not the one across the stream, so the river looks
        // narrower where it runs slanted. At w = 360 the half-width is 21.6.
        return std::abs(x - mid) - w * 0.06f;
      },
      [&](float, float y) {
        return Mix(p.water, Rgb(255, 255, 255), 0.2f + 0.2f * std::sin(y * 0.1f));
      });
  // A few trees.
  for (int i = 0; i < 6; ++i) {
    // Swapping the arguments and changing the last seed gives x and y separate values. Trees near
    // the border are simply clipped.
    const float x = w * Hash(i, seed, 3), y = h * Hash(seed, i, 5);
    c.FillCircle(x, y, w * 0.035f, Mix(p.ground, Rgb(20, 60, 20), 0.5f));
    // The lighter disc is shifted up and left of the tree, so it must follow the dark one.
    c.FillCircle(x - w * 0.01f, y - w * 0.01f, w * 0.02f, Mix(p.ground, Rgb(255, 255, 255), 0.2f));
  }
  return c;
}

Canvas Point() {
  Canvas c(110, 110);
  // The half-transparent disc sits three pixels lower than the point and shows below it as a
  // shadow.
  c.FillCircle(55, 58, 48, Rgb(90, 50, 20, 0.5f));
  c.FillCircle(55, 55, 46, Rgb(120, 70, 30));
  c.FillCircle(55, 55, 40, Rgb(244, 222, 170));
  c.Ring(55, 55, 32, 3, Rgb(184, 50, 30));
  return c;
}

Canvas Flag(Rgba cloth) {
  Canvas c(64, 72);
  c.Line(14, 6, 14, 68, 5, Rgb(80, 50, 20));
  c.FillSdf(
      14, 6, 60, 40,
      [](float x, float y) {
        // A pennant: a triangle from the pole.
        const float t = (x - 14) / 44;
        // The half-height falls from 16 at the pole, x = 14, to 0 at x = 58; beyond that it is
        // negative, so nothing is inside. The term 14 - x cuts the cloth off at the pole.
        const float half = 16 * (1 - t);
        return std::max(std::abs(y - 23) - half, 14 - x);
      },
      [&](float, float y) { return Mix(cloth, Rgb(255, 255, 255), 0.15f * (1 - y / 40)); });
  return c;
}

Canvas ChapterPicture(TTF_Font* font, int index) {
  // index counts from 1, and the modulo repeats the five palettes for higher numbers.
  const Palette& p = kPalettes[(index - 1) % 5];
  Canvas c = Landscape(240, 130, p, 40 + index);
  c.RoundRectOutline(2, 2, 236, 126, 14, 4, Mix(p.accent, Rgb(0, 0, 0), 0.2f));
  // Without a font the numbered disc is left out as a whole, so no empty disc appears.
  if (font) {
    c.FillCircle(200, 34, 24, p.accent);
    c.Text(font, std::to_string(index), 200, 34, Rgb(255, 255, 255));
  }
  return c;
}

// The top and bottom pictures close the map with a band of sky or earth.
Canvas MapEnd(int n, bool top) {
  // There is no wrap here: n must be 1 to 5.
  const Palette& p = kPalettes[n - 1];
  Canvas c(240, 120);
  c.FillSdf(
      0, 0, 240, 120, [](float, float) { return -1.f; },
      [&](float x, float y) {
        // t is 1 at the outer edge and 0 at the edge facing the map, where the noise factor has no
        // effect and the plain ground colour remains.
        const float t = top ? 1 - y / 120 : y / 120;
        const Rgba band =
            top ? Mix(p.water, Rgb(255, 255, 255), 0.5f) : Mix(p.ground, Rgb(80, 50, 20), 0.5f);
        return Mix(p.ground, band, t * (0.8f + 0.2f * Noise(x * 0.05f, y * 0.05f, n)));
      });
  return c;
}

}  // namespace

bool WriteEndGameArt(const std::filesystem::path& artDir, TTF_Font* font,
                     const FolderAtlasWriter& write) {
  bool ok = true;
  std::vector<SkinSprite> map;
  map.push_back({"row_bg", Landscape(360, 450, kPalettes[0], 7)});
  map.push_back({"point", Point()});
  map.push_back({"flag_current", Flag(Rgb(200, 40, 30))});
  map.push_back({"flag_passed", Flag(Rgb(230, 180, 40))});
  ok = write(artDir, "EndGameMap", map, 512) && ok;

  // The parent is taken from the last path element, so artDir must not end in a separator, or this
  // would be the art folder itself.
  const std::filesystem::path assets = artDir.parent_path();
  std::vector<SkinSprite> chapters;
  for (int i = 1; i <= 5; ++i)
    chapters.push_back({"Img" + std::to_string(i), ChapterPicture(font, i)});
  ok = write(assets / "Book" / "EndGame", "EndGame", chapters, 500) && ok;

  for (int n = 1; n <= 5; ++n) {
    const std::string base = "map_" + std::to_string(n);
    // The writer takes the sprites by non-const reference, so a named vector is needed for each
    // call. The width 244 leaves four pixels beyond the picture.
    std::vector<SkinSprite> body{{base, Landscape(240, 600, kPalettes[n - 1], 60 + n)}};
    std::vector<SkinSprite> top{{base + "_top", MapEnd(n, true)}};
    std::vector<SkinSprite> bottom{{base + "_bottom", MapEnd(n, false)}};
    ok = write(assets / "Map", base, body, 244) && ok;
    ok = write(assets / "Map", base + "_top", top, 244) && ok;
    ok = write(assets / "Map", base + "_bottom", bottom, 244) && ok;
  }
  return ok;
}

}  // namespace xq::artgen
