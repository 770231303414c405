/*
 * Checks how JSON text becomes tokens and nodes: which texts are accepted, which error each bad
 * text gives, and which node class a number turns into. Most tables go through ParseOutcome, which
 * folds a result or an exception into one string, so a row is just input and expected text. The
 * tests at the end drive JsonReader directly, then cover the nesting limit, fallback values, the
 * process locale and member names. Several expectations rest on the reader scanning one token
 * ahead of the one it reports.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>

#include "json/Json.h"

using namespace xq::json;

namespace {

// "ok:<compact text>", "absent", or "<exception class>:<message>".
std::string ParseOutcome(std::string_view text) {
  // Cast failures are caught ahead of JsonException, so they keep their own prefix whether or not
  // one class derives from the other.
  try {
    JTokenPtr t = JToken::Parse(text);
    return t ? "ok:" + t->ToString() : "absent";
  } catch (const JInvalidCastException& e) {
    return std::string("cast:") + e.what();
  } catch (const JsonException& e) {
    return std::string("json:") + e.what();
  }
}

// Finds the node class by rebuilding the value as each narrower class in turn and asking Equals,
// with JDouble as what remains. This needs an Equals that tells classes apart: 1e5 also fits an
// int, yet its row expects JFloat.
const char* ClassOf(const JTokenPtr& t) {
  if (t->IsNumber()) {
    if (t->Equals(*JInt::New(t->AsInt()))) return "JInt";
    if (t->Equals(*JLong::New(t->AsLong()))) return "JLong";
    if (t->Equals(*JFloat::New(t->AsFloat()))) return "JFloat";
    return "JDouble";
  }
  return JTypeName(t->Type());
}

}  // namespace

TEST(JsonReader, AcceptsAndRejectsTexts) {
  struct Row {
    const char* text;
    const char* outcome;
  };
  // Quotes and brackets are reported by character code: 34 is the double quote, also given for
  // single-quoted strings, 93 is ] and 125 is }. Only an object or array may be the root, so a
  // bare 5 or true is refused. One token past the root is still scanned: "[]x" and "[] nulx" fail,
  // while "{} 12 x" passes because the scan stops at 12, and an opening quote passes without its
  // contents being read.
  const Row rows[] = {
      {"", "absent"},
      {" \t\r\n // only a comment\n /* and another */ ", "absent"},
      {"{}", "ok:{}"},
      {"[]", "ok:[]"},
      {R"({'a':'it''s'})", "json:Invalid token '34' in input string"},
      {R"({'a':"x'y",'b':'q"r'})", R"(ok:{"a":"x'y","b":"q\"r"})"},
      {"{a:1}", "json:Invalid character 'a' in input string"},
      {"5", "json:Invalid token 'Number' in input string"},
      {"5 ", "json:Invalid token 'Number' in input string"},
      {R"("s")", "json:Invalid token '34' in input string"},
      {"true", "json:Invalid token 'True' in input string"},
      {"null", "json:Invalid token 'Null' in input string"},
      {"]", "json:Invalid token '93' in input string"},
      {"[1,]", "json:Invalid token '93' in input string"},
      {R"({"a":1,})", "json:Invalid token '125' in input string"},
      {R"({"a" 1})", "json:Invalid token 'Number' in input string"},
      {R"({1 :2})", "json:Invalid token 'Number' in input string"},
      {"[1 2]", "json:Invalid token 'Number' in input string"},
      {"[1:2]", "json:Invalid character ':' in input string"},
      {"[true false]", "json:Invalid token 'False' in input string"},
      {"{", "json:Input doesn't evaluate to proper JSON text"},
      {R"({"a":1)", "json:Input doesn't evaluate to proper JSON text"},
      {"[1", "json:Input doesn't evaluate to proper JSON text"},
      {R"(["abc)", "json:Input doesn't evaluate to proper JSON text"},
      {"[tr", "json:Input doesn't evaluate to proper JSON text"},
      {"[trUe]", "json:Invalid character 'U' in input string"},
      {"[nul]", "json:Invalid character ']' in input string"},
      {"[True]", "json:Invalid character 'T' in input string"},
      {R"({"a":1,"a":2,"b":3})", R"(ok:{"a":2,"b":3})"},
      {"[01]", "json:Invalid character '1' in input string"},
      {"[+1]", "json:Invalid character '+' in input string"},
      {"[.5]", "json:Invalid character '.' in input string"},
      {"[1.]", "json:Invalid character ']' in input string"},
      {"[1e]", "json:Invalid character ']' in input string"},
      {"[-]", "json:Invalid character ']' in input string"},
      {"[1.5.2]", "json:Invalid character '.' in input string"},
      {"[0x1]", "json:Invalid character 'x' in input string"},
      {"[é]", "json:Invalid character 'é' in input string"},
      {"[/x]", "json:Invalid character 'x' in input string"},
      {"[1 /* c */ , // d\n 2]", "ok:[1,2]"},
      {"{}, 5", "ok:{}"},
      {"{} 12 x", "ok:{}"},
      {"[]x", "json:Invalid character 'x' in input string"},
      {"[] nulx", "json:Invalid character 'x' in input string"},
      {"[] [", "ok:[]"},
      {R"([] "\q)", "ok:[]"},
      {R"(["a\qb"])", "json:Invalid character 'q' in input string"},
      {R"(["\u00e9\u00E9"])", R"(ok:["\u00E9\u00E9"])"},
      {R"(["\u12G4"])", "json:Invalid character 'G' in input string"},
      {"[\"line\nbreak\ttab\"]", R"(ok:["line\nbreak\ttab"])"},
      {R"(["\"\\\/\b\f\n\r\t\'"])", R"(ok:["\"\\/\b\f\n\r\t'"])"},
      {R"(["\ud83d\ude00", "\ud83d", "\ude00x"])", R"(ok:["\uD83D\uDE00","\uD83D","\uDE00x"])"},
      {"[[[]],{\"a\":[{}]}]", R"(ok:[[[]],{"a":[{}]}])"},
  };
  // The input is printed on failure because the rows carry no names of their own.
  for (const auto& r : rows) EXPECT_EQ(ParseOutcome(r.text), r.outcome) << r.text;
}

TEST(JsonReader, NumberRulesChooseTheNodeClass) {
  struct Row {
    const char* text;
    const char* cls;
    const char* compact;
  };
  // Whole numbers take the narrowest of 32 and 64 bits, and beyond the 64-bit range they become
  // JInt 0. Numbers with a point or exponent become JFloat while a float's range holds them, then
  // JDouble. Past the double range, a huge value gives JInt 0 and a tiny one JFloat 0, keeping its
  // minus sign. Leading zeros before a large exponent don't change that: the long row with e400
  // still counts as too big.
  const Row rows[] = {
      {"2147483647", "JInt", "2147483647"},
      {"-2147483648", "JInt", "-2147483648"},
      {"2147483648", "JLong", "2147483648"},
      {"-2147483649", "JLong", "-2147483649"},
      {"9223372036854775807", "JLong", "9223372036854775807"},
      {"12345678901234567890123", "JInt", "0"},
      {"-9223372036854775809", "JInt", "0"},
      {"0.1", "JFloat", "0.1"},
      {"1e5", "JFloat", "100000"},
      {"-0.0", "JFloat", "-0"},
      {"3.4028234e38", "JFloat", "3.402823E+38"},
      {"3.4028236e38", "JDouble", "3.4028236E+38"},
      {"1e39", "JDouble", "1E+39"},
      {"1e-50", "JFloat", "0"},
      {"1e-400", "JFloat", "0"},
      {"1e400", "JInt", "0"},
      {"-1E+400", "JInt", "0"},
      {"0.00000000000000000000000000000000000000000000000000000000001e400", "JInt", "0"},
      {"0.001e-400", "JFloat", "0"},
      {"100000e-400", "JFloat", "0"},
      {"-1e-400", "JFloat", "-0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Wrapped in brackets because a number alone is not an accepted document.
    JArrayPtr a = JArray::Parse(std::string("[") + r.text + "]");
    ASSERT_TRUE(a);
    EXPECT_STREQ(ClassOf(a[0]), r.cls);
    EXPECT_EQ(a[0]->ToString(), r.compact);
  }
  // 0.1 is held as a float, so widening it shows the float's error and not the nearest double to
  // 0.1.
  EXPECT_DOUBLE_EQ(JArray::Parse("[0.1]")[0]->AsDouble(), 0.10000000149011612);
  // These two integers lie above the signed 64-bit maximum but fit an unsigned one. They raise the
  // cast exception where still larger ones become 0. Finding the prefix at position 0 leaves the
  // rest of the message open.
  EXPECT_EQ(ParseOutcome("[9223372036854775808]").rfind("cast:", 0), 0u);
  EXPECT_EQ(ParseOutcome("[18446744073709551615]").rfind("cast:", 0), 0u);
}

TEST(JsonReader, TokenStreamAndSecondDocument) {
  // Two documents in one input: Read carries on into the second after the first has ended.
  JsonReader r(R"({"a":[1,2.5,"s",true,null,9223372036854775808]} [3])");
  std::vector<std::string> seen;
  while (r.Read()) {
    // Each entry is the token's enum number, then the value if it is a string, uint64 or int32. So
    // 1 gives "6=1", while 2.5 gives a plain "8" because doubles are not printed. Renumbering
    // JsonToken breaks this list.
    std::string s = std::to_string(static_cast<int>(r.Token()));
    JAny v = r.Value();
    if (auto* str = std::get_if<std::string>(&v)) s += "=" + *str;
    if (auto* u = std::get_if<uint64_t>(&v)) s += "=u" + std::to_string(*u);
    if (auto* i = std::get_if<int32_t>(&v)) s += "=" + std::to_string(*i);
    // EndOfJson marks the close of a root, so "end" follows the outer closers only and not the
    // inner array's 5.
    if (r.EndOfJson()) s += " end";
    seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2=a", "4", "6=1", "8", "10=s", "11", "12",
                                            "7=u9223372036854775808", "5", "3 end", "4", "6=3",
                                            "5 end"}));
  EXPECT_TRUE(r.EndOfInput());
}

TEST(JsonReader, ReaderOptionsAndStreamSource) {
  // Options are set before the first Read, since that call already scans beyond the token it
  // returns.
  JsonReader noComments("[1 /* x */]");
  noComments.SetAllowComments(false);
  EXPECT_TRUE(noComments.Read());
  // The call due to deliver 1 throws, because the reader has by then run into the comment behind
  // it.
  EXPECT_THROW(noComments.Read(), JsonException);

  JsonReader noSingle("['a']");
  noSingle.SetAllowSingleQuotedStrings(false);
  // Here the very first Read throws: looking past the bracket meets the single quote.
  EXPECT_THROW(noSingle.Read(), JsonException);

  // Declared before the reader so that it is destroyed after it.
  std::istringstream in(R"({"k":"v"})");
  JsonReader fromStream(in);
  ASSERT_TRUE(fromStream.Read());
  ASSERT_TRUE(fromStream.Read());
  EXPECT_EQ(fromStream.Token(), JsonToken::PropertyName);
  EXPECT_EQ(fromStream.StringValue(), "k");
}

TEST(JsonReader, NestingLimitRefusesDeepInputCleanly) {
  // 512 levels is the deepest nesting still accepted.
  std::string ok(512, '[');
  ok += std::string(512, ']');
  EXPECT_TRUE(JToken::Parse(ok));
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  EXPECT_EQ(ParseOutcome(deep), "json:Nesting deeper than 512 levels");
  // These objects are never closed, yet the nesting error is expected and not the one for
  // incomplete input, so the limit must strike during the descent and not at the end of the text.
  std::string deepObj;
  for (int i = 0; i < 10000; ++i) deepObj += "{\"a\":";
  EXPECT_EQ(ParseOutcome(deepObj), "json:Nesting deeper than 512 levels");
}

TEST(JsonReader, OptParseAndTypedParse) {
  // A valid document with the wrong kind of root gives an empty pointer here, not an exception.
  EXPECT_FALSE(JObject::Parse("[1]"));
  EXPECT_FALSE(JArray::Parse("{}"));
  // Without a default, OptParse returns an empty container for absent or malformed text, so the
  // result can be used at once.
  EXPECT_EQ(JObject::OptParse("")->Count(), 0);
  EXPECT_EQ(JObject::OptParse("{bad")->Count(), 0);
  EXPECT_EQ(JArray::OptParse("[1]")->Count(), 1);
  JArrayPtr def = JArray::New();
  // Comparing raw pointers shows that the caller's default itself comes back, not a copy.
  EXPECT_EQ(JArray::OptParse("{}", def).get(), def.get());
  // The cast exception for an oversized integer is absorbed as well as the syntax errors.
  EXPECT_EQ(JToken::OptParse("[9223372036854775808]", def).get(), def.get());
  EXPECT_FALSE(JToken::OptParse("[", JTokenPtr()));
}

TEST(JsonReader, NumbersIgnoreTheProcessLocale) {
  // A null locale argument only queries. The answer is copied because later setlocale calls may
  // overwrite that storage.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  // A failed setlocale changes nothing, so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  JArrayPtr a = JArray::Parse("[1.5, 2.25e2]");
  EXPECT_EQ(a->ToString(), "[1.5,225]");
  // Text held in a string node is converted too; a conversion obeying a decimal comma would stop
  // at the dot and give 1.
  EXPECT_DOUBLE_EQ(JString::New("1.5")->OptDouble(0), 1.5);
  // The locale belongs to the whole process, so later tests would inherit it.
  std::setlocale(LC_ALL, saved.c_str());
}

// Every member name of a document is made once and shared by the members
// that carry it; a repeated name inside one object still keeps its first
// position and takes the last value, also when nested objects used the same
// name in between, and in objects large enough to be searched by hash.
TEST(JsonReader, RepeatedNamesAcrossNestedObjects) {
  // Twenty-one members, with m5 repeated after a nested object that also has an m5. The outer one
  // must end as 99 in its sixth place while the inner stays -1.
  std::string many = "{";
  for (int i = 0; i < 20; ++i) many += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += R"("s":{"m5":-1},"m5":99})";
  std::string manyOut = "ok:{";
  for (int i = 0; i < 20; ++i)
    manyOut += "\"m" + std::to_string(i) + "\":" + (i == 5 ? "99" : std::to_string(i)) + ",";
  manyOut += R"("s":{"m5":-1}})";
  struct Row {
    std::string text;
    std::string outcome;
  };
  const Row rows[] = {
      {R"({"a":{"a":1},"a":2})", R"(ok:{"a":2})"},
      {R"({"a":1,"b":{"a":2,"c":{"a":3}},"a":4})", R"(ok:{"a":4,"b":{"a":2,"c":{"a":3}}})"},
      {R"({"x":{"k":1},"y":{"k":2,"k":3}})", R"(ok:{"x":{"k":1},"y":{"k":3}})"},
      {R"([{"a":1},{"a":2,"a":3},{"b":{"a":4},"a":5}])",
       R"(ok:[{"a":1},{"a":3},{"b":{"a":4},"a":5}])"},
      {R"({"a\u0062":1,"ab":2})", R"(ok:{"ab":2})"},
      {R"({"k\n":"v\t","k2":"plain","k\n":"w"})", R"(ok:{"k\n":"w","k2":"plain"})"},
      {many, manyOut},
  };
  for (const auto& r : rows) EXPECT_EQ(ParseOutcome(r.text), r.outcome) << r.text;
}

// A parsed member keeps its name after its document is gone, and storing it
// elsewhere renames only that node, not the other members of the same name.
TEST(JsonReader, SharedNamesFollowEachNode) {
  JTokenPtr doc = JToken::Parse(R"({"rows":[{"id":1},{"id":2}]})");
  // Get takes a dotted path in which a number picks an array item.
  JTokenPtr first = doc->Get("rows.0.id");
  JTokenPtr second = doc->Get("rows.1.id");
  JObjectPtr other = JObject::New();
  // The node now sits in two containers; Put changes its own name, while the old object goes on
  // finding it under "id".
  other->Put("moved", first);
  EXPECT_EQ(first->Name(), "moved");
  EXPECT_EQ(second->Name(), "id");
  EXPECT_EQ(doc->Get("rows.0.id").get(), first.get());  // still found by its member name
  // Only the test's own pointers keep the nodes alive from here, so a name borrowed from the
  // document would dangle.
  doc.reset();
  EXPECT_EQ(second->Name(), "id");
  EXPECT_EQ(second->AsInt(), 2);
  EXPECT_EQ(other->ToString(), R"({"moved":1})");
}
