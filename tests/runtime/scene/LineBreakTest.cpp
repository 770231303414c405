#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "runtime/scene/LineBreak.h"
#include "runtime/scene/Text.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

class LineBreaking : public SceneTest {};

// The lines of a label at size 20 (a CJK character 20 px, ASCII 10 px).
std::vector<std::string> Wrap(Text* t, const std::string& text, float width) {
  t->SetText(text);
  std::vector<std::string> out;
  for (const auto& line : t->Layout(DefaultTextMeasurer(), 20, width)) {
    std::string s;
    for (const auto& r : line.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

TEST_F(LineBreaking, KeepsClosingPunctuationOffLineStartsAndOpeningOffLineEnds) {
  auto* t = Box("Label", canvas, {100, 30})->AddComponent<Text>();
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      // Fills each line as far as it fits.
      {"你好吗朋友们", 60, {"你好吗", "朋友们"}},
      // "，" may not start a line: "好" comes down with it.
      {"你好，朋友", 40, {"你", "好，", "朋友"}},
      {"一二三。四五", 60, {"一二", "三。四", "五"}},
      {"一二三、四五", 60, {"一二", "三、四", "五"}},
      {"一二三）四五", 60, {"一二", "三）四", "五"}},
      {"一二三！？四", 60, {"一二", "三！？", "四"}},
      {"一二三：；四", 60, {"一二", "三：；", "四"}},
      // An opening bracket never ends a line: it goes down with what it opens.
      {"一二（三四）", 60, {"一二", "（三", "四）"}},
      {"一二「三四」", 60, {"一二", "「三", "四」"}},
      // Latin forms after CJK.
      {"一二三,四五", 60, {"一二", "三,四", "五"}},
      {"一二三!四五", 60, {"一二", "三!四", "五"}},
      {"一二(三四", 60, {"一二", "(三四"}},
      // Latin words still break at spaces, punctuation stays with its word.
      {"aaaa bbbb, cccc", 90, {"aaaa", "bbbb,", "cccc"}},
      {"aa (bb) cc", 60, {"aa", "(bb)", "cc"}},
      // Nothing but punctuation: cut where the width ends.
      {"，，，，", 40, {"，，", "，，"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrap(t, c.text, c.width), c.lines) << c.text << " at " << c.width;
  }
}

TEST_F(LineBreaking, BreakOpportunities) {
  struct Case {
    const char* text;
    size_t pos;
    bool can;
  } cases[] = {
      {"你好", 3, true},  {"ab", 1, false},  {"a b", 2, true},  {"你，", 3, false},
      {"（你", 3, false}, {"a中", 1, true},  {"中a", 3, true},  {"中.", 3, false},
      {"中)", 3, false},  {"(中", 1, false}, {"中”", 3, false}, {"“中", 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LineBreak::CanBreakBefore(c.text, c.pos), c.can) << c.text;
}

}  // namespace
}  // namespace xq::runtime
