/*
 * Checks the dictionary of localised texts from table file to displayed string. Tables are parsed
 * into key and text pairs and added to one shared dictionary; LocalizedUtil::t then looks a key
 * up, fills in the arguments and restores line breaks. The fixture empties the dictionary around
 * each test, so the counts of entries and errors start from zero.
 */
#include "LocalisationFixture.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

TEST_F(LocalisationFixture, TextsAreFormattedAndLineBreaksRestored) {
  ASSERT_TRUE(LocalizedDict::Ins().LoadText(
      "t", R"({"A": "x{0}y", "B": "one$$$two", "C": "{0}$$$", "E": "", "N": 12, "BAD": "{1}"})"));
  EXPECT_EQ(LocalizedUtil::t("A", {5}), "x5y");
  EXPECT_EQ(LocalizedUtil::t("A"), "x{0}y") << "no arguments: no formatting";
  EXPECT_EQ(LocalizedUtil::t("B"), "one\r\ntwo");
  // The argument brings its own marker. Filling {0} gives a$$$b$$$, and both markers become line
  // breaks, which shows that they are restored after the formatting.
  EXPECT_EQ(LocalizedUtil::t("C", {"a$$$b"}), "a\r\nb\r\n") << "arguments are converted too";
  EXPECT_EQ(LocalizedUtil::t("N"), "12") << "values are read as text";

  LogCapture cap;
  // One argument fills index 0 only, so {1} has no value. The raw text is shown and the error is
  // logged.
  EXPECT_EQ(LocalizedUtil::t("BAD", {1}), "{1}") << "a broken placeholder shows unformatted";
  EXPECT_EQ(cap.Count(LogLevel::Error, "cannot be formatted"), 1);
}

TEST_F(LocalisationFixture, MissingOrEmptyKeyShowsTheKeyAndLogsEachTime) {
  ASSERT_TRUE(LocalizedDict::Ins().LoadText("t", R"({"E": ""})"));
  LogCapture cap;
  EXPECT_EQ(LocalizedUtil::t("X"), "X");
  EXPECT_EQ(LocalizedUtil::t("X"), "X");
  // An entry with empty text is treated like a missing one: the key itself is shown and an error
  // logged.
  EXPECT_EQ(LocalizedUtil::t("E"), "E");
  EXPECT_EQ(cap.Count(LogLevel::Error, "没有找到相应的本地化字符串:X"), 2);
  EXPECT_EQ(cap.Count(LogLevel::Error, "没有找到相应的本地化字符串:E"), 1);
}

TEST_F(LocalisationFixture, LaterTableWinsADuplicateKeyWithOneError) {
  Asset("zh/UIPrefabText.json", R"({"K": "prefab", "P": "p"})");
  Asset("zh/ClientScriptText.json", R"({"S": "s", "S": "s2"})");
  Asset("zh/RuvelText.json", R"({"K": "ruvel"})");
  LogCapture cap;
  EXPECT_TRUE(LString::Load_UIPrefabText());
  EXPECT_TRUE(LString::Load_ClientScriptText());
  EXPECT_TRUE(LString::Load_RuvelText());
  EXPECT_EQ(LocalizedUtil::t("K"), "ruvel");
  EXPECT_EQ(LocalizedUtil::t("S"), "s2");
  EXPECT_EQ(cap.Count(LogLevel::Error, "发现重复的keyK,将替换该key对应的值"), 1);
  // One error is for K, repeated across two tables, and the other for S, repeated inside a single
  // file. In both cases the later value stays.
  EXPECT_EQ(cap.Count(LogLevel::Error), 2);
}

TEST_F(LocalisationFixture, MissingOrBrokenTableFallsBackToEnglish) {
  // The closing brace is missing. Although K could be read, the whole table is dropped and the
  // English one used.
  Asset("zh/UIPrefabText.json", R"({"K": "zh" )");  // cut short
  Asset("en/UIPrefabText.json", R"({"K": "en"})");
  Asset("en/RuvelText.json", R"({"R": "en-r"})");
  {
    LogCapture cap;
    EXPECT_TRUE(LString::Load_UIPrefabText());
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "UIPrefabText is damaged"), 1);
  }
  {
    // A second capture keeps this count apart from the one above. Here the zh file does not exist,
    // which logs a different message from a damaged one but ends in the same English fallback.
    LogCapture cap;
    EXPECT_TRUE(LString::Load_RuvelText());
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "没有找到当前语言对应的资源RuvelText"), 1);
  }
  EXPECT_EQ(LocalizedUtil::t("K"), "en");
  EXPECT_EQ(LocalizedUtil::t("R"), "en-r");

  LogCapture cap;
  EXPECT_FALSE(LString::Load_ClientScriptText()) << "missing in both languages";
  // The two entries are K and R from the loads above; the failed load neither adds nor clears
  // anything.
  EXPECT_EQ(LocalizedDict::Ins().Count(), 2u) << "the dictionary keeps what it had";
}

TEST_F(LocalisationFixture, TablesThatAreNotFlatObjectsAreRefused) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string error;
  for (const char* bad : {"[1,2]", "", "\"text\"", "{\"a\": \"b\"", "{\"a\" \"b\"}"}) {
    EXPECT_FALSE(LocalizedDict::ParseTable(bad, out, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  ASSERT_TRUE(LocalizedDict::ParseTable(R"({"a": {"x": [1]}, "b": true, "c": null})", out, error));
  // The vector was also passed to the refused inputs above, so a count of two shows that nothing
  // of theirs stays in it, such as the a and b pair of the table that was cut short. The nested
  // object under a is skipped without failing the table.
  ASSERT_EQ(out.size(), 2u) << "nested values are no texts";
  // Booleans are spelled with a capital letter, and null becomes an empty text, not a skipped
  // entry.
  EXPECT_EQ(out[0], std::make_pair(std::string("b"), std::string("True")));
  EXPECT_EQ(out[1], std::make_pair(std::string("c"), std::string()));
}

TEST(LocalizedUtil, NewLinesAndChineseText) {
  // The pair \r\n counts as one break, while a lone \r or \n is a break of its own: three markers,
  // not four.
  EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
  // Markers come back as \r\n, so a text that had only \n does not return to its first form.
  EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b"), "a\r\nb");
  EXPECT_TRUE(LocalizedUtil::ContainChinese("abc中d"));
  EXPECT_TRUE(LocalizedUtil::ContainChinese("龥"));  // U+9FA5, the last one
  EXPECT_FALSE(LocalizedUtil::ContainChinese("abc"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("〇"));        // U+3007 is outside the range
  // These are the first two bytes of a three-byte UTF-8 character. The scan has to stop at the end
  // of the text and not take them for a match.
  EXPECT_FALSE(LocalizedUtil::ContainChinese("\xE4\xB8"));  // cut short
}
