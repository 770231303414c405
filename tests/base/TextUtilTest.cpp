/*
 * Pins down the text helpers byte by byte: UTF-8 decoding, encoding, walking and cutting,
 * trimming, ASCII case folding, hex and web scheme lengths. Non-ASCII input is spelled as byte
 * escapes so that the expected offsets can be counted. Table loops print the failing row's input
 * or limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/TextUtil.h"

namespace xq::base {
namespace {

// On success the position moves past the sequence, to 3 for U+4E2D; on refusal it stays at 0, so a
// looping caller has to step on itself.
TEST(TextUtil, DecodesWellFormedUtf8AndRefusesTheRest) {
  struct Case {
    std::string text;
    bool ok;
    char32_t cp;
    size_t next;
  } cases[] = {
      {"A", true, U'A', 1},
      {"\xC3\xA9", true, 0xE9, 2},
      {"\xE4\xB8\xAD", true, 0x4E2D, 3},
      {"\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"\xE4\xB8", false, 0, 0},          // cut off
      {"\x80", false, 0, 0},              // lone continuation byte
      {"\xC0\xAF", false, 0, 0},          // overlong '/'
      {"\xED\xA0\x80", false, 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", false, 0, 0},  // above U+10FFFF
      {"\xE4\x41\xAD", false, 0, 0},      // broken sequence
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    char32_t cp = 0;
    EXPECT_EQ(Utf8Decode(c.text, pos, cp), c.ok) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
    if (c.ok) {
      EXPECT_EQ(cp, c.cp) << c.text;
      std::string back;
      Utf8Append(back, cp);
      EXPECT_EQ(back, c.text);
    }
  }
}

TEST(TextUtil, EncodesNonCodePointsAsReplacementCharacter) {
  // Both ends of the surrogate range and the first value past U+10FFFF; each must come out as
  // U+FFFD, EF BF BD.
  for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    Utf8Append(out, bad);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
  }
}

TEST(TextUtil, WalksMalformedBytesOneByOne) {
  // "中", a stray continuation byte, a cut-off lead byte: three code points.
  std::string text = "\xE4\xB8\xAD\x80\xE4";
  EXPECT_EQ(Utf8Next(text, 0), 3u);
  EXPECT_EQ(Utf8Next(text, 3), 4u);
  EXPECT_EQ(Utf8Next(text, 4), 5u);
  // One for the whole character and one for each bad byte, matching the steps above.
  EXPECT_EQ(Utf8Length(text), 3u);
  EXPECT_EQ(Utf8Length(""), 0u);
}

TEST(TextUtil, TrimsAndComparesWithoutCase) {
  EXPECT_EQ(Trim("  zh \t\r\n"), "zh");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim("a b"), "a b");
  EXPECT_TRUE(EqualsNoCase("ZhT", "zht"));
  EXPECT_FALSE(EqualsNoCase("zh", "zht"));
  // A9 and 89 differ by 20 hex, the gap between ASCII cases, so folding by that bit alone would
  // match them.
  EXPECT_FALSE(EqualsNoCase("\xC3\xA9", "\xC3\x89"));  // only ASCII folds
  EXPECT_TRUE(StartsWithNoCase("WSS://host", "wss://"));
  EXPECT_FALSE(StartsWithNoCase("ws:/", "ws://"));
  EXPECT_TRUE(StartsWithNoCase("anything", ""));
  EXPECT_EQ(ToLowerAscii("Feedback.RedPoint_\xC3\x89"), "feedback.redpoint_\xC3\x89");
}

TEST(TextUtil, ValidatesWholeTexts) {
  const std::pair<std::string_view, bool> cases[] = {
      {"", true},
      {"\xE8\xB1\xA1\xE6\xA3\x8B", true},
      {"ok\xC3", false},        // cut short at the end
      {"\xE0\x80\xAF", false},  // overlong
      {"a\xFF"
       "b",
       false},
      {"\xED\xA0\x80", false},  // a surrogate
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsValidUtf8(text), ok) << text;
}

TEST(TextUtil, CutsBetweenCodePoints) {
  // "a" then U+8C61 (3 bytes) then "b": cuts inside the character fall back to its start.
  const std::string_view text =
      "a\xE8\xB1\xA1"
      "b";
  // Limits 2 and 3 fall inside the character that starts at 1 and go back there; 99 is past the
  // end and stops at the length, 5.
  const std::pair<size_t, size_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1},
                                             {4, 4}, {5, 5}, {99, 5}};
  for (const auto& [max, cut] : cases) EXPECT_EQ(Utf8CutPoint(text, max), cut) << max;
}

TEST(TextUtil, WritesLowerCaseHex) {
  EXPECT_EQ(HexLower(""), "");
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end.
  EXPECT_EQ(HexLower(std::string_view("\x00\x0f\xa0\xff", 4)), "000fa0ff");
}

TEST(TextUtil, MeasuresTheWebSchemeOfAnAddress) {
  const struct {
    std::string_view url;
    size_t length;
  } cases[] = {
      {"https://example.com/a", 8},
      {"HTTPS://example.com", 8},
      {"http://127.0.0.1:8", 7},
      {"Http://x", 7},
      {"https:/x", 0},
      {"http:", 0},
      {"ftp://example.com", 0},
      {"file:///etc", 0},
      {"", 0},
      {" http://x", 0},
      {"httpss://x", 0},
  };
  // The length takes in the slashes, 8 for https and 7 for http; 0 means no web scheme.
  for (const auto& c : cases) EXPECT_EQ(WebSchemeLength(c.url), c.length) << c.url;
}

}  // namespace
}  // namespace xq::base
