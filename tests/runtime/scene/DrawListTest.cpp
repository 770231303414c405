/*
 * Covers the small pieces that drawing rests on, without building a scene: hex colour parsing,
 * clip balancing in the draw list, the fixed text measurer, and the headless backend that keeps
 * the last frame for tests to search.
 */
#include <gtest/gtest.h>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/RenderBackend.h"
#include "runtime/scene/TextMeasurer.h"

namespace xq::runtime {
namespace {

TEST(Color, ParsesHexAndRefusesMalformed) {
  struct Case {
    const char* text;
    bool ok;
    Color32 want;
  } cases[] = {
      {"#FF8000", true, {255, 128, 0, 255}},
      {"#00000080", true, {0, 0, 0, 128}},
      {"#ff8000", true, {255, 128, 0, 255}},
      {"FF8000", false, {}},
      {"#FF80", false, {}},
      {"#GG8000", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // Starts as white so that a refused string can be shown to leave the output untouched.
    Color out = Color::White();
    EXPECT_EQ(Color::FromHex(c.text, out), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(out.To32(), c.want) << c.text;
    else
      EXPECT_EQ(out, Color::White()) << c.text;
  }
}

TEST(DrawList, UnbalancedPopClipIsDropped) {
  DrawList list;
  list.PopClip();
  list.PushClip({0, 0, 10, 10});
  list.PopClip();
  list.PopClip();
  // The first pop has nothing open and the last one comes after the clip is closed, so only the
  // matched pair remains.
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Commands()[0].kind, DrawKind::PushClip);
  EXPECT_EQ(list.Commands()[1].kind, DrawKind::PopClip);
}

TEST(FixedTextMeasurer, AsciiHalfWidthOtherFullWidth) {
  FixedTextMeasurer m;
  // At size 20 an ASCII character is 10 wide and a CJK one 20. The line height is 1.25 times the
  // size, hence 25.
  EXPECT_FLOAT_EQ(m.LineWidth("ab", "", 20), 20);
  EXPECT_FLOAT_EQ(m.LineWidth("\xE4\xB8\xAD\xE6\x96\x87", "", 20), 40);  // two CJK characters
  EXPECT_FLOAT_EQ(m.LineWidth("\xE4\xB8", "", 20), 20);  // truncated sequence: one byte each
  EXPECT_FLOAT_EQ(m.LineHeight("", 20), 25);
}

TEST(HeadlessBackend, RecordsTheLastFrame) {
  HeadlessBackend b(100, 50);
  DrawList list;
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.text = "hello";
  list.Add(c);
  b.Execute(list);
  ASSERT_NE(b.LastFrame().FindText("hello"), nullptr);
  EXPECT_EQ(b.FramesDrawn(), 1);
  EXPECT_EQ(b.ScreenWidth(), 100);
}

}  // namespace
}  // namespace xq::runtime
