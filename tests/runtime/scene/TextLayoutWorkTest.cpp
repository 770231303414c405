// Laying out long text: the work grows with the text's length, not with its
// square, and the lines still follow the wrapping rules; texts from outside
// are capped for one label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/TextMeasurer.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// The fixed metrics, counting how many bytes of text were measured.
class CountingMeasurer : public FixedTextMeasurer {
 public:
  // Counts bytes rather than calls, so measuring ever longer prefixes shows up as a large total.
  // The counter is mutable because measuring is const.
  float LineWidth(std::string_view text, const std::string& font, int size) const override {
    measured += text.size();
    return FixedTextMeasurer::LineWidth(text, font, size);
  }
  void Advances(std::string_view text, const std::string& font, int size,
                std::vector<float>& out) const override {
    measured += text.size();
    FixedTextMeasurer::Advances(text, font, size, out);
  }
  mutable size_t measured = 0;
};

// A measurer with only the two required answers: the default per-character
// advances come from LineWidth.
class PlainMeasurer : public TextMeasurer {
 public:
  float LineWidth(std::string_view text, const std::string& font, int size) const override {
    measured += text.size();
    return fixed.LineWidth(text, font, size);
  }
  float LineHeight(const std::string& font, int size) const override {
    return fixed.LineHeight(font, size);
  }
  // Held as a member instead of a base class, so that its own Advances is not inherited and the
  // default one gets tested.
  FixedTextMeasurer fixed;
  mutable size_t measured = 0;
};

class TextLayoutWork : public SceneTest {};

std::string Repeat(const std::string& unit, size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (size_t i = 0; i < times; i++) out += unit;
  return out;
}

// A line may be split into several runs, so its text is only complete once they are joined.
std::string Joined(const Text::Line& line) {
  std::string s;
  for (const auto& r : line.runs) s += r.text;
  return s;
}

// Measuring each prefix of 6000 characters afresh would cost about 18 million bytes, while the
// limit here is 18000. The punctuation case is a hard one for wrapping, as no character in it may
// begin a line. A width of 0 turns wrapping off.
TEST_F(TextLayoutWork, MeasuresEachCharacterAFewTimesWhateverTheLength) {
  struct Case {
    const char* name;
    std::string text;
    float width;
  };
  const std::vector<Case> cases = {
      {"one long word", std::string(6000, 'x'), 300},
      {"words", Repeat("ab cd ", 1000), 300},
      {"CJK", Repeat("象棋", 2000), 300},
      {"closing punctuation only", Repeat("，", 2000), 300},
      {"no wrap", std::string(6000, 'y'), 0},
  };
  auto* t = Box("Label", canvas, {300, 30})->AddComponent<Text>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->SetText(c.text);
    // A new measurer for each case starts the count at zero.
    CountingMeasurer counting;
    auto lines = t->Layout(counting, 20, c.width);
    EXPECT_FALSE(lines.empty());
    // Once for the running widths, once for each line's own width.
    EXPECT_LE(counting.measured, 3 * c.text.size());
    PlainMeasurer plain;
    t->Layout(plain, 20, c.width);
    EXPECT_LE(plain.measured, 3 * c.text.size());
  }
}

TEST_F(TextLayoutWork, LongTextStillWrapsByTheRules) {
  auto* t = Box("Label", canvas, {300, 30})->AddComponent<Text>();
  // The seven ideographs of one unit alone take 140 px at size 20, so 500 units need over 300
  // lines of 210 px, well above the 100 asserted below.
  const std::string text = Repeat("象棋，“残局”天天练 ", 500);
  t->SetText(text);
  auto lines = t->Layout(DefaultTextMeasurer(), 20, 210);
  ASSERT_GT(lines.size(), 100u);
  std::string back;
  for (const auto& line : lines) {
    EXPECT_LE(line.width, 210.01f);
    std::string s = Joined(line);
    // Searching backwards from position 0 can only match at the very start, so a result other than
    // 0 means the line does not begin with that mark.
    EXPECT_NE(s.rfind("，", 0), 0u) << "a line starts with a comma: " << s;
    EXPECT_NE(s.rfind("”", 0), 0u) << "a line starts with a closing quote: " << s;
    ASSERT_FALSE(s.empty());
    // The opening quote takes three bytes in UTF-8, so the last three bytes are compared.
    EXPECT_NE(s.substr(s.size() - 3), "“") << "a line ends with an opening quote: " << s;
    back += s;
  }
  // Spaces are left out on both sides because a wrap may drop the space at a break. All other
  // characters must come back in order.
  std::string plain;
  for (char c : text)
    if (c != ' ') plain += c;
  std::string joined;
  for (char c : back)
    if (c != ' ') joined += c;
  EXPECT_EQ(joined, plain) << "nothing lost or doubled";
}

// The limit counts code points, not bytes: two of the four ideographs are six bytes, and the cut
// never splits one. The ellipsis comes on top of the limit, and a text of exactly the limit stays
// whole.
TEST_F(TextLayoutWork, CappedCutsAtCodePoints) {
  struct Case {
    std::string text;
    size_t max;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc…"},
      {"象棋残局", 2, "象棋…"},
      {"", 5, ""},
      {std::string(100000, 'n'), Text::kMaxNameShown, std::string(Text::kMaxNameShown, 'n') + "…"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::Capped(c.text, c.max), c.want) << c.text.size();
}

}  // namespace
}  // namespace xq::runtime
