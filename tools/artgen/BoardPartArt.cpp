/*
 * Paints the small pictures of the player plates from plain shapes and passes them to the caller's
 * writer in two batches, first the avatars and then the menu parts. The helpers share no state:
 * each starts from a transparent canvas, paints from back to front and returns the result, so the
 * order of paint calls inside a helper decides what stays visible. Both batches are attempted, and
 * the result is true only when both writes succeed.
 */
#include "BoardPartArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace xq::artgen {

namespace {

constexpr int kAvatar = 96;
constexpr int kRing = 140;

// A head and shoulders on a round backdrop.
Canvas Avatar(Rgba back, Rgba figure, Rgba rim) {
  Canvas c(kAvatar, kAvatar);
  const float m = kAvatar / 2.0f;
  c.FillCircle(m, m, m - 2, back);
  c.FillSdf(
      0, 0, kAvatar, kAvatar,
      [m](float x, float y) {
        // Shoulders: the upper half of an ellipse, cut by the backdrop.
        const float dx = (x - m) / 34.0f, dy = (y - (kAvatar - 6.0f)) / 30.0f;
        const float ellipse = (std::sqrt(dx * dx + dy * dy) - 1) * 30.0f;
        const float inside = std::hypot(x - m, y - m) - (m - 2);
        // The larger of two signed distances is the intersection of the shapes, so no shoulder is
        // painted outside the backdrop's radius of 46.
        return std::max(ellipse, inside);
      },
      [figure](float, float) { return figure; });
  c.FillCircle(m, m - 10, 18, figure);
  c.Ring(m, m, m - 2, 2.5f, rim);
  return c;
}

// The ring around an avatar; the board fills it radially from the top.
Canvas TurnRing(Rgba inner, Rgba outer) {
  Canvas c(kRing, kRing);
  const float m = kRing / 2.0f;
  // The mid-line lies at radius 62. The wide band covers 57.5 to 66.5 and the narrow one 60 to 64,
  // so the narrow one must come second to show as a bright core.
  c.Ring(m, m, m - 8, 9, outer);
  c.Ring(m, m, m - 8, 4, inner);
  return c;
}

// A spark at the top of a ring-sized picture, so that turning the picture
// about its centre moves the spark along the ring.
Canvas Spark(Rgba core, Rgba glow) {
  Canvas c(kRing, kRing);
  const float m = kRing / 2.0f;
  // The centre (70, 8) is 62 pixels from the middle, the same radius as the mid-line in TurnRing;
  // change both together. Radii shrink from 12 to 2 while the colour and its alpha move from glow
  // towards core, so the large faint discs must go first.
  for (int i = 6; i >= 1; i--) c.FillCircle(m, 8, 2.0f * i, Mix(glow, core, (6 - i) / 6.0f));
  c.FillCircle(m, 8, 3, Rgb(255, 255, 255));
  return c;
}

Canvas Battery(bool frame) {
  Canvas c(48, 24);
  if (frame) {
    c.RoundRectOutline(1, 2, 40, 20, 4, 2.5f, Rgb(240, 232, 214));
    c.FillRoundRect(42, 8, 5, 8, 2, Rgb(240, 232, 214));
  } else {
    // The fill takes the whole 48 by 24 canvas, the same size as the frame picture, whose inside
    // stays transparent.
    c.FillRoundRect(0, 0, 48, 24, 3, Rgb(96, 196, 88));
  }
  return c;
}

Canvas Bubble() {
  Canvas c(64, 58);
  // The tail is painted after the outline on purpose: its first circle, at y = 46 with radius 5,
  // covers the border at y = 45 and opens the bubble into the tail.
  c.FillRoundRect(1, 1, 62, 44, 14, Rgb(255, 250, 236));
  c.RoundRectOutline(1, 1, 62, 44, 14, 2, Rgb(184, 140, 84));
  // A small tail under the bubble.
  for (int i = 0; i < 10; i++)
    c.FillCircle(20.0f - i * 0.6f, 46.0f + i, 5.0f - i * 0.45f, Rgb(255, 250, 236));
  return c;
}

Canvas Check(Rgba back) {
  Canvas c(40, 40);
  c.FillCircle(20, 20, 18, back);
  // Both strokes meet at (17, 28), where the round ends of Line close the corner.
  c.Line(11, 21, 17, 28, 4, Rgb(255, 255, 255));
  c.Line(17, 28, 30, 13, 4, Rgb(255, 255, 255));
  return c;
}

Canvas Offline() {
  Canvas c(40, 40);
  c.FillCircle(20, 20, 18, Rgb(120, 112, 104));
  c.Line(12, 12, 28, 28, 4, Rgb(255, 255, 255));
  c.Line(28, 12, 12, 28, 4, Rgb(255, 255, 255));
  return c;
}

}  // namespace

bool WriteBoardPartArt(TTF_Font* /*font*/, const AtlasWriter& write) {
  std::vector<SkinSprite> avatars;
  avatars.push_back({"0", Avatar(Rgb(200, 192, 180), Rgb(236, 230, 220), Rgb(160, 150, 138))});
  // Fifteen pairs of backdrop and figure colours, warm to cool.
  const int palette[15][6] = {
      {214, 92, 64, 255, 226, 200},  {236, 156, 52, 120, 64, 20},   {232, 204, 88, 110, 74, 30},
      {150, 190, 90, 40, 80, 30},    {80, 168, 120, 230, 250, 236}, {64, 160, 176, 20, 60, 70},
      {72, 122, 196, 230, 238, 255}, {112, 96, 190, 250, 236, 255}, {170, 90, 170, 255, 230, 250},
      {200, 80, 120, 255, 220, 230}, {140, 100, 70, 250, 230, 200}, {96, 96, 96, 230, 230, 230},
      {40, 56, 80, 200, 210, 240},   {180, 40, 40, 250, 210, 120},  {30, 110, 90, 250, 240, 180},
  };
  for (int i = 0; i < 15; i++) {
    const int* p = palette[i];
    // Palette row i becomes picture i + 1, because "0" is taken by the placeholder.
    avatars.push_back({std::to_string(i + 1),
                       Avatar(Rgb(p[0], p[1], p[2]), Rgb(p[3], p[4], p[5]), Rgb(250, 240, 220))});
  }
  // The width is 8 * 98 + 2 = 786, room for eight avatars with a two-pixel gap around them.
  bool ok = write("Avatars", avatars, 8 * (kAvatar + 2) + 2);

  std::vector<SkinSprite> menu;
  menu.push_back({"d_progress", TurnRing(Rgb(255, 232, 140), Rgb(226, 168, 40))});
  menu.push_back({"d_progress_red", TurnRing(Rgb(255, 170, 150), Rgb(210, 36, 28))});
  menu.push_back({"d_progress_effect", Spark(Rgb(255, 236, 160), Rgb(226, 168, 40, 0.2f))});
  menu.push_back({"d_progress_effect_red", Spark(Rgb(255, 180, 160), Rgb(210, 36, 28, 0.2f))});
  menu.push_back({"battery_frame", Battery(true)});
  menu.push_back({"battery_fill", Battery(false)});
  menu.push_back({"chat_bubble", Bubble()});
  menu.push_back({"ready_mark", Check(Rgb(72, 160, 72))});
  menu.push_back({"offline_mark", Offline()});
  // The write stands left of && so that it runs even when the avatars failed.
  ok = write("Menu", menu, 4 * (kRing + 2) + 2) && ok;
  return ok;
}

}  // namespace xq::artgen
