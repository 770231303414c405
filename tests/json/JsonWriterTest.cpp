/*
 * Checks the text produced from JSON values, both by the tree's own ToString and ToFormatString
 * and by JsonWriter, which is driven by hand or through a node's Write. The tests cover layout,
 * escapes, number formats, refusal of calls out of order, and output of great length. Several read
 * the text back with Parse to show that nothing was lost. JsonWriter keeps track of open
 * containers and pending names, so its calls must follow the grammar of a document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "json/Json.h"

using namespace xq::json;

// Tree output and the checked writer fed the same tree agree.
TEST(JsonWriter, PrettyAndCompactLayout) {
  struct Row {
    const char* text;
    const char* pretty;
  };
  // The text column serves as both input and expected compact output, so it must be written
  // without spaces. In the pretty form an empty container still gets a line break between its
  // brackets.
  const Row rows[] = {
      {R"({"a":1,"b":[1,2]})", "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}"},
      {"{}", "{\n}"},
      {"[{},[]]", "[\n\t{\n\t},\n\t[\n\t]\n]"},
      {R"({"o":{}})", "{\n\t\"o\": {\n\t}\n}"},
      {"[[1]]", "[\n\t[\n\t\t1\n\t]\n]"},
  };
  for (const auto& r : rows) {
    JTokenPtr t = JToken::Parse(r.text);
    EXPECT_EQ(t->ToString(), r.text);
    EXPECT_EQ(t->ToFormatString(), r.pretty);
    JsonWriter compact;
    t->Write(compact);
    EXPECT_EQ(compact.ToString(), r.text);
    JsonWriter pretty;
    pretty.SetPrettyPrint(true);
    t->Write(pretty);
    EXPECT_EQ(pretty.ToString(), r.pretty);
  }
}

TEST(JsonWriter, StringEscapes) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"é", R"("\u00E9")"},
      {"a/b", R"("a/b")"},
      {"\x01", R"("\u0001")"},
      {"\x7f", R"("\u007F")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"中", R"("\u4E2D")"},
      {"\xFF", R"("\uFFFD")"},
      {"\xE4\xB8", R"("\uFFFD\uFFFD")"},
  };
  for (const auto& r : rows) {
    JObjectPtr o = JObject::New();
    // The same text is used as name and value, so both paths are held to the same escapes.
    o->Add(r.in, r.in);
    EXPECT_EQ(o->ToString(), std::string("{") + r.out + ":" + r.out + "}") << r.out;
  }
  // Escaped output reads back to the same UTF-8 text.
  JObjectPtr round = JObject::Parse(JObject::Parse(R"({"k":"中é😀\u0001"})")->ToString());
  EXPECT_EQ(round["k"]->AsString(), "中é😀\x01");
}

TEST(JsonWriter, NumberFormats) {
  JsonWriter w;
  // The writer refuses a scalar at the top level, so the values need an array around them.
  w.WriteArrayStart();
  // The float overload keeps 7 digits and the double one 15. Thus 16777216.0f, with eight whole
  // digits, turns into 1.677722E+07. NaN and the infinities become null, as JSON has no spelling
  // for them.
  w.Write(0.1f);
  w.Write(1e20);
  w.Write(16777216.0f);
  w.Write(3.0);
  w.Write(int64_t{-5});
  w.Write(uint64_t{18446744073709551615ull});
  w.Write(0.1);
  w.Write(std::numeric_limits<double>::quiet_NaN());
  w.Write(std::numeric_limits<float>::infinity());
  w.Write(-std::numeric_limits<double>::infinity());
  w.Write(123456789012345678.0);
  w.Write(0.0001234);
  w.WriteArrayEnd();
  EXPECT_EQ(w.ToString(),
            "[0.1,1E+20,1.677722E+07,3,-5,18446744073709551615,0.1,null,null,null,1."
            "23456789012346E+17,0.0001234]");
}

// 15 digits round the largest doubles past the range; they are written with
// 17 so that a write and a read give the same value back. Values whose 15-digit
// form stays in range keep it.
TEST(JsonWriter, LargestDoublesRoundTrip) {
  const double max = std::numeric_limits<double>::max();
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {max, "1.7976931348623157E+308"},
      {-max, "-1.7976931348623157E+308"},
      {std::nextafter(max, 0.0), "1.7976931348623155E+308"},
      {1.7976931348623e308, "1.7976931348623E+308"},
      {1e308, "1E+308"},
  };
  for (const auto& c : cases) {
    auto a = JArray::New();
    a->Add(c.v);
    const std::string text = a->ToString();
    EXPECT_EQ(text, std::string("[") + c.text + "]") << c.v;
    JArrayPtr back = JArray::Parse(text);
    ASSERT_EQ(back->Count(), 1);
    // Exact comparison is fair here: 17 digits identify a double, and values this large are read
    // as JDouble, so no float narrowing comes in between.
    EXPECT_EQ(back->Item(0)->AsDouble(), c.v) << text;
  }
}

TEST(JsonWriter, RefusesCallsOutOfOrder) {
  struct Row {
    const char* label;
    std::function<void(JsonWriter&)> calls;
    const char* message;
  };
  // Only the last call of each chain should throw. An earlier throw would normally carry another
  // message and fail the comparison.
  const Row rows[] = {
      {"scalar at top", [](JsonWriter& w) { w.Write(1); }, "Can't add a value here"},
      {"after complete",
       [](JsonWriter& w) { w.WriteArrayStart(), w.WriteArrayEnd(), w.WriteArrayStart(); },
       "A complete JSON symbol has already been written"},
      {"close array in object", [](JsonWriter& w) { w.WriteObjectStart(), w.WriteArrayEnd(); },
       "Can't close an array here"},
      {"close object in array", [](JsonWriter& w) { w.WriteArrayStart(), w.WriteObjectEnd(); },
       "Can't close an object here"},
      {"close after name",
       [](JsonWriter& w) { w.WriteObjectStart(), w.WritePropertyName("a"), w.WriteObjectEnd(); },
       "Can't close an object here"},
      {"container without name", [](JsonWriter& w) { w.WriteObjectStart(), w.WriteArrayStart(); },
       "Expected a property"},
      {"name in array", [](JsonWriter& w) { w.WriteArrayStart(), w.WritePropertyName("a"); },
       "Can't add a property here"},
      {"two names",
       [](JsonWriter& w) {
         w.WriteObjectStart(), w.WritePropertyName("a"), w.WritePropertyName("b");
       },
       "Can't add a property here"},
      {"value without name", [](JsonWriter& w) { w.WriteObjectStart(), w.Write("v"); },
       "Can't add a value here"},
  };
  for (const auto& r : rows) {
    JsonWriter w;
    try {
      r.calls(w);
      // Reached when no call threw; it records the failure and lets the other rows run.
      ADD_FAILURE() << r.label << ": no exception";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), r.message) << r.label;
    }
  }
  // A scalar node has no formatted form and throws, in line with the writer's refusal of a
  // top-level scalar.
  EXPECT_THROW(JInt::New(1)->ToFormatString(), JsonException);
}

TEST(JsonWriter, ResetStartsAFreshDocument) {
  JsonWriter w;
  w.SetPrettyPrint(true);
  w.WriteArrayStart();
  w.WriteArrayStart();
  // Drops the two arrays left open along with their text, but the pretty-print setting survives,
  // as the expected tab shows.
  w.Reset();
  w.WriteObjectStart();
  w.WritePropertyName("k");
  // The cast selects the const char* overload, where a null pointer is written as null.
  w.Write(static_cast<const char*>(nullptr));
  w.WriteObjectEnd();
  EXPECT_EQ(w.ToString(), "{\n\t\"k\": null\n}");
}

TEST(JsonWriter, IndentValueScalesLevels) {
  JsonWriter w;
  w.SetPrettyPrint(true);
  w.WriteArrayStart();
  // Changed after the bracket was opened, yet the level already open is counted at the new width,
  // so the value gets two tabs.
  w.SetIndentValue(2);
  w.Write(true);
  w.WriteArrayEnd();
  EXPECT_EQ(w.ToString(), "[\n\t\ttrue\n]");
}

// Output far larger than the writer's staging buffer, with items that alone
// exceed it, comes out whole and in order.
TEST(JsonWriter, LargeOutputAndItemsLargerThanTheBuffer) {
  JArrayPtr doc = JArray::New();
  std::string big;
  // Every seventh piece is a newline, the others are six bytes of UTF-8. That makes 429 + 2571 * 6
  // = 15855 bytes, and 26568 characters once escaped.
  for (int i = 0; i < 3000; ++i) big += i % 7 ? "ab\"中" : "\n";
  for (int i = 0; i < 2000; ++i) {
    JObjectPtr row = JObject::New();
    row->Add("n", i);
    // Rows 0, 500, 1000 and 1500 carry the long text as both name and value; the others stay
    // small, so long and short items alternate.
    row->Add(i % 500 == 0 ? big : std::string("k"), i % 500 == 0 ? big : std::to_string(i));
    doc->Append(row);
  }
  for (bool pretty : {false, true}) {
    JsonWriter w;
    w.SetPrettyPrint(pretty);
    doc->Write(w);
    const std::string text = pretty ? doc->ToFormatString() : doc->ToString();
    EXPECT_EQ(text, w.ToString());
    JArrayPtr back = JArray::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Count(), 2000);
    // Looking the member up by the long name proves that the name survived as well as the value.
    EXPECT_EQ(back[500][big]->AsString(), big);
    EXPECT_EQ(back[1999]["k"]->AsString(), "1999");
  }
}
