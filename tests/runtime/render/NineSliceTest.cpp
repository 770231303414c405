#include <gtest/gtest.h>

#include "runtime/render/NineSlice.h"

namespace xq::runtime {
namespace {

DrawCommand Sliced(float l, float t, float r, float b, float scale = 1) {
  DrawCommand c;
  c.kind = DrawKind::Sprite;
  c.sliceLeft = l;
  c.sliceTop = t;
  c.sliceRight = r;
  c.sliceBottom = b;
  c.sliceScale = scale;
  return c;
}

TEST(NineSlice, MarginsScaleAndShrinkWhenTheyDoNotFit) {
  struct Case {
    DrawCommand cmd;
    float w, h, extra;
    SliceEdges want;
  } cases[] = {
      // Margins as declared, on a 100x60 rectangle at (10, 20).
      {Sliced(8, 6, 4, 2), 100, 60, 1, {{10, 18, 106, 110}, {20, 26, 78, 80}}},
      // The widget's scale and the backend's scale multiply.
      {Sliced(8, 6, 4, 2, 2), 100, 60, 1.5f, {{10, 34, 98, 110}, {20, 38, 74, 80}}},
      // Too wide for its margins: both shrink in proportion, no overlap.
      {Sliced(30, 10, 10, 10), 20, 60, 1, {{10, 25, 25, 30}, {20, 30, 70, 80}}},
      // A slice scale of 0 counts as 1.
      {Sliced(8, 6, 4, 2, 0), 100, 60, 1, {{10, 18, 106, 110}, {20, 26, 78, 80}}},
  };
  for (const Case& c : cases) {
    SliceEdges e = SliceTargetEdges(c.cmd, 10, 20, c.w, c.h, c.extra);
    for (int i = 0; i < 4; i++) {
      EXPECT_FLOAT_EQ(e.x[i], c.want.x[i]) << i;
      EXPECT_FLOAT_EQ(e.y[i], c.want.y[i]) << i;
    }
  }
}

TEST(NineSlice, SourceEdgesAreTheDeclaredMarginsAndOnlySpritesSlice) {
  SliceEdges e = SliceSourceEdges(Sliced(8, 6, 4, 2), 100, 200, 32, 16);
  const float xs[4] = {100, 108, 128, 132}, ys[4] = {200, 206, 214, 216};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(e.x[i], xs[i]);
    EXPECT_FLOAT_EQ(e.y[i], ys[i]);
  }
  EXPECT_TRUE(IsNineSliced(Sliced(0, 0, 1, 0)));
  EXPECT_FALSE(IsNineSliced(Sliced(0, 0, 0, 0)));
  DrawCommand texture = Sliced(4, 4, 4, 4);
  texture.kind = DrawKind::Texture;
  EXPECT_FALSE(IsNineSliced(texture));
}

}  // namespace
}  // namespace xq::runtime
