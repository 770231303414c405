/*
 * Checks the JSON node tree by building nodes with New, Parse or Create and comparing their text,
 * typed values and exception messages. Much of it rests on one contract between three accessor
 * families: Get gives an empty result on a mismatch, As throws an exception that names the
 * operation and the node, and Opt falls back to a default. Further tests cover indexing, dotted
 * paths, member order and naming, equality, copying, merging and list operations. The last ones
 * stress ownership: very deep or cyclic trees, nodes freed on another thread than their maker's,
 * and nodes freed during thread exit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <list>
#include <optional>
#include <thread>

#include "json/Json.h"

using namespace xq::json;

namespace {

// Runs f and returns the message of the exception of type E it throws.
template <class E, class F>
std::string ErrorOf(F&& f) {
  // Returning text lets callers compare the whole outcome in one EXPECT_EQ: a wrong exception or
  // none at all gives a text that differs from the expected message. The handler for E has to come
  // first, because the broader one would otherwise take an E that derives from std::exception.
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong exception: ") + e.what();
  }
  return "no exception";
}

// An absent pointer gets its own text, so it can't be mistaken for a None or Null node, which both
// print as "null".
std::string Text(const JTokenPtr& t) { return t ? t->ToString() : "<absent>"; }

}  // namespace

// One row per node class: what every accessor family gives. "!" marks a
// JInvalidTypeException from the As accessor (and no value from Get).
struct AccessorRow {
  const char* label;
  JTokenPtr node;
  // The number columns hold what Show makes of the Get result, so they pin the converted value and
  // not just whether there is one.
  const char* asBool;
  const char* asInt;
  const char* asLong;
  const char* asFloat;
  const char* asDouble;
  const char* asString;
  // The result of OptString("def"): plain text for scalars, def for null, none and containers.
  const char* optString;
};

// For bool this overload wins over the template below, which would give "1" or "0" through
// std::to_string.
std::string Show(std::optional<bool> v) { return v ? (*v ? "true" : "false") : "!"; }
template <class T>
std::string Show(std::optional<T> v) {
  if (!v) return "!";
  // Nine digits for float and seventeen for double are enough to tell neighbouring values apart.
  // So -2.9f shows as -2.9000001 when read as float and as -2.9000000953674316 once widened to
  // double.
  if constexpr (std::is_floating_point_v<T>) {
    char b[64];
    std::snprintf(b, sizeof b, std::is_same_v<T, float> ? "%.9g" : "%.17g",
                  static_cast<double>(*v));
    return b;
  } else {
    return std::to_string(*v);
  }
}

TEST(JToken, AccessorFamiliesAgreeForEveryNodeClass) {
  // A long narrows to int without a range check: 4294967301 is 2^32 + 5, so GetInt keeps the low
  // 32 bits and gives 5. Fractions are cut toward zero, so -2.9f gives -2. A bool does not count
  // as a number, and Get does not parse the text "12".
  const AccessorRow rows[] = {
      {"JBool", JBool::New(true), "true", "!", "!", "!", "!", "!", "True"},
      {"JInt", JInt::New(-7), "!", "-7", "-7", "-7", "-7", "!", "-7"},
      {"JLong", JLong::New(4294967301LL), "!", "5", "4294967301", "4.2949673e+09", "4294967301",
       "!", "4294967301"},
      {"JFloat", JFloat::New(-2.9f), "!", "-2", "-2", "-2.9000001", "-2.9000000953674316", "!",
       "-2.9"},
      {"JDouble", JDouble::New(2.5), "!", "2", "2", "2.5", "2.5", "!", "2.5"},
      {"JString", JString::New("12"), "!", "!", "!", "!", "!", "12", "12"},
      {"JNull", JNull::New(), "!", "!", "!", "!", "!", "!", "def"},
      {"JNone", JNone::New("x"), "!", "!", "!", "!", "!", "!", "def"},
      {"JObject", JObject::New(), "!", "!", "!", "!", "!", "!", "def"},
      {"JArray", JArray::New(), "!", "!", "!", "!", "!", "!", "def"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    const JToken& n = *r.node;
    EXPECT_EQ(Show(n.GetBool()), r.asBool);
    EXPECT_EQ(Show(n.GetInt()), r.asInt);
    EXPECT_EQ(Show(n.GetLong()), r.asLong);
    EXPECT_EQ(Show(n.GetFloat()), r.asFloat);
    EXPECT_EQ(Show(n.GetDouble()), r.asDouble);
    EXPECT_EQ(n.GetString().value_or("!"), r.asString);
    EXPECT_EQ(n.OptString("def"), r.optString);

    // As gives the Get value or throws naming the operation; Opt gives the
    // same value, ignoring def, or def.
    if (std::string(r.asInt) == "!") {
      // Position 0 means that the message begins with this text.
      EXPECT_EQ(ErrorOf<JInvalidTypeException>([&] { n.AsInt(); }).find("Try to do AsInt() on "),
                0u);
      // Strings are left out because their Opt accessors parse the text: "12" would give 12 here
      // instead of 99.
      if (!n.IsString()) {
        EXPECT_EQ(n.OptInt(99), 99);
      }
    } else {
      EXPECT_EQ(n.AsInt(), *n.GetInt());
      // 99 is no value in the table, so getting it back would show that Opt used the default
      // despite a usable value.
      EXPECT_EQ(n.OptInt(99), *n.GetInt());
      EXPECT_EQ(n.AsDouble(), *n.GetDouble());
    }
    if (std::string(r.asBool) == "!") {
      EXPECT_THROW(n.AsBool(), JInvalidTypeException);
      if (!n.IsString()) {
        EXPECT_TRUE(n.OptBool(true));
      }
    } else {
      EXPECT_EQ(n.AsBool(), *n.GetBool());
    }
    EXPECT_EQ(n.IsValue(), n.GetValue().has_value());
    EXPECT_EQ(n.GetCollection().get() != nullptr, n.IsObject() || n.IsArray());
    EXPECT_EQ(n.GetArray().get() != nullptr, n.IsArray());
    EXPECT_EQ(n.GetObject().get() != nullptr, n.IsObject());
  }
}

TEST(JToken, KindTestsAndErrorMessagesNameKindAndNode) {
  JObjectPtr o = JObject::Parse(R"({"a":{"b":1},"n":null})");
  // Looking up a missing member gives a None node that carries the requested name, not a null
  // pointer. It also adds nothing to the object, so the count stays 2.
  JTokenPtr x = o["x"];
  EXPECT_TRUE(x->IsNone());
  EXPECT_FALSE(x->IsValid());
  EXPECT_EQ(x->Name(), "x");
  EXPECT_FALSE(x == nullptr);
  EXPECT_FALSE(x == JTokenPtr());
  EXPECT_EQ(o->Count(), 2);

  // Indexing further into a None node throws, and the message carries the name of the member that
  // was missing.
  EXPECT_EQ(ErrorOf<JInvalidTypeException>([&] { x["y"]; }),
            "Try to do Get[string]() on None token! (name=\"x\")");
  EXPECT_EQ(ErrorOf<JInvalidTypeException>([&] { x->AsInt(); }),
            "Try to do AsInt() on None token! (name=\"x\")");
  EXPECT_FALSE(x->GetInt());
  EXPECT_EQ(x->OptInt(5), 5);
  // The array that OptArray supplies for a None node is detached, so adding to it leaves the
  // object as it was.
  JArrayPtr fresh = x->OptArray();
  fresh->Add(1);
  EXPECT_EQ(o->Count(), 2);

  // An explicit null is a stored member and is part of the count of 2, yet it is not IsValid
  // either. IsNull and IsNone tell the two cases apart.
  JTokenPtr n = o["n"];
  EXPECT_TRUE(n->IsNull());
  EXPECT_FALSE(n->IsValid());
  EXPECT_EQ(ErrorOf<JInvalidTypeException>([&] { n->AsInt(); }),
            "Try to do AsInt() on Null token! (name=\"n\")");
  EXPECT_EQ(n->OptInt(7), 7);

  JTokenPtr i = JInt::New(3);
  // Operations that don't fit the node's kind. Just the operation name in the message is compared
  // here; the full wording is pinned above.
  const std::pair<const char*, std::function<void()>> failing[] = {
      {"Get[int]", [&] { i[0]; }},
      {"Set[int]", [&] { i->Set(0, 1); }},
      {"Set[string]", [&] { i->Set("k", 1); }},
      {"Count", [&] { i->Count(); }},
      {"AsValue", [&] { JObject::New()->AsValue(); }},
      {"AsString", [&] { i->AsString(); }},
      {"AsCollection", [&] { i->AsCollection(); }},
      {"AsArray", [&] { i->AsArray(); }},
      {"AsObject", [&] { i->AsObject(); }},
  };
  for (const auto& [op, f] : failing)
    EXPECT_NE(ErrorOf<JInvalidTypeException>(f).find(std::string("Try to do ") + op + "() on "),
              std::string::npos)
        << op;
}

TEST(JToken, StringOptAccessorsParseTheText) {
  struct Row {
    const char* text;
    bool optBool;
    int optInt;
    int64_t optLong;
    double optDouble;
  };
  // The numeric default is 4, so a 4 means that the text was refused. Integers may have blanks
  // around them, but "1,234.5" and "2.5e3" are readable as double alone. 99999999999 does not fit
  // in 32 bits, so OptInt falls back to 4 while OptLong reads it.
  const Row rows[] = {
      {"12", false, 12, 12, 12},    {" -12 ", false, -12, -12, -12},
      {"abc", false, 4, 4, 4},      {"true", true, 4, 4, 4},
      {" FALSE\t", false, 4, 4, 4}, {"1,234.5", false, 4, 4, 1234.5},
      {"2.5e3", false, 4, 4, 2500}, {"99999999999", false, 4, 99999999999LL, 99999999999.0},
      {"", false, 4, 4, 4},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    JTokenPtr s = JString::New(r.text);
    EXPECT_EQ(s->OptBool(false), r.optBool);
    EXPECT_EQ(s->OptInt(4), r.optInt);
    EXPECT_EQ(s->OptLong(4), r.optLong);
    EXPECT_DOUBLE_EQ(s->OptDouble(4), r.optDouble);
    // As and Get stay strict even where the text is a plain number such as "12".
    EXPECT_THROW(s->AsInt(), JInvalidTypeException);
    EXPECT_FALSE(s->GetInt());
    // OptString keeps the blanks, and an empty text does not trigger the default.
    EXPECT_EQ(s->OptString("d"), r.text);
  }
  // With true as the default the result is true, so the false for "abc" in the table came from the
  // default as well.
  EXPECT_TRUE(JString::New("abc")->OptBool(true));
}

TEST(JToken, PlainTextOfScalars) {
  // Float is rounded to 7 significant digits and double to 15: 16777216 becomes 1.677722E+07 and
  // 123456789012345.6 becomes 123456789012346. Exponent form starts when the integer part needs
  // more digits than that (1e14 is plain, 1e15 is not) and below 0.00001. The exponent has a sign
  // and at least two digits. A string comes out without quotes or escapes.
  const std::pair<JTokenPtr, const char*> rows[] = {
      {JBool::New(false), "False"},
      {JInt::New(7), "7"},
      {JLong::New(-9000000000LL), "-9000000000"},
      {JFloat::New(0.1f), "0.1"},
      {JDouble::New(1e20), "1E+20"},
      {JFloat::New(16777216.f), "1.677722E+07"},
      {JDouble::New(3), "3"},
      {JString::New("a\"b"), "a\"b"},
      {JNull::New(), "null"},
      {JNone::New("q"), "null"},
      {JDouble::New(0.00001), "0.00001"},
      {JDouble::New(1.5e-6), "1.5E-06"},
      {JFloat::New(1234567.f), "1234567"},
      {JDouble::New(-0.25), "-0.25"},
      {JDouble::New(1e14), "100000000000000"},
      {JDouble::New(1e15), "1E+15"},
      {JDouble::New(123456789012345.6), "123456789012346"},
      {JFloat::New(1e-5f), "0.00001"},
      {JFloat::New(9.999999e-6f), "9.999999E-06"},
      {JDouble::New(1e-100), "1E-100"},
  };
  for (const auto& [node, text] : rows) EXPECT_EQ(node->ToString(), text);
  EXPECT_EQ(JInt::New(7)->OptString(), "7");
}

TEST(JToken, IndexersOnObjectsAndArrays) {
  JArrayPtr arr = JArray::Parse("[10,20,30]");
  EXPECT_EQ(ErrorOf<JIndexOutOfRangeException>([&] { arr[3]; }),
            "Index 3 out of array range! (count=3,name=\"\")");
  // A negative index does not count from the end; it is out of range like 3 in an array of three.
  EXPECT_EQ(ErrorOf<JIndexOutOfRangeException>([&] { arr[-1]; }),
            "Index -1 out of array range! (count=3,name=\"\")");
  // Text that reads as an integer works as an array index, blanks included. Other text is a type
  // error, not an index error.
  EXPECT_EQ(arr["1"]->AsInt(), 20);
  EXPECT_EQ(arr[" 2 "]->AsInt(), 30);
  EXPECT_EQ(ErrorOf<JInvalidTypeException>([&] { arr["x"]; }),
            "Try to do Get[string]() on Array token! (name=\"\")");
  arr->Set("0", "a");
  // A null pointer is stored as a Null node, so the slot stays filled.
  arr->Set(1, nullptr);
  EXPECT_EQ(arr->ToString(), R"(["a",null,30])");
  // Set replaces existing elements. Index 3 equals the count, and it throws instead of appending.
  EXPECT_THROW(arr->Set(3, 1), JIndexOutOfRangeException);

  JObjectPtr o = JObject::New();
  // An object turns an int key into its decimal text, so 5 and "5" name the same member.
  o->Set(5, "five");
  EXPECT_EQ(o["5"]->AsString(), "five");
  EXPECT_EQ(o[5]->AsString(), "five");

  JObjectPtr nested = JObject::Parse(R"({"a":{"b":1}})");
  // Setting a null pointer overwrites b with a Null node and does not remove the member, hence the
  // count of 1.
  nested["a"]->Set("b", JTokenPtr());
  EXPECT_TRUE(nested->Get("a.b")->IsNull());
  EXPECT_EQ(nested["a"]->Count(), 1);
}

TEST(JToken, PathWalk) {
  JObjectPtr o = JObject::Parse(R"({"a":{"b":1},"l":[{"k":"v"}],"":{"":2}})");
  struct Row {
    const char* path;
    const char* text;
    const char* noneName;
  };
  // Get splits the path at the dots. A missing member on the way does not throw: "x.b" and "a.b.c"
  // end in a None node named after the last step. A numeric step such as the 0 in "l.0.k" indexes
  // an array. The path "." is two empty keys, which lead through the member "" to its own member
  // "" with the value 2.
  const Row rows[] = {
      {"a.b", "1", nullptr},        {"x.b", "null", "b"},    {"a.b.c", "null", "c"},
      {"a.x", "null", "x"},         {"l.0.k", "v", nullptr}, {".", "2", nullptr},
      {"a", R"({"b":1})", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    JTokenPtr t = o->Get(r.path);
    EXPECT_EQ(Text(t), r.text);
    if (r.noneName) {
      EXPECT_TRUE(t->IsNone());
      EXPECT_EQ(t->Name(), r.noneName);
    }
  }
  // A scalar at the root has no members to walk, so the None node takes the whole path as its
  // name.
  EXPECT_EQ(JInt::New(1)->Get("p.q")->Name(), "p.q");
  // Array steps stay strict inside a path: a bad index or a step that is no number throws, where a
  // missing object member would give None.
  EXPECT_THROW(o->Get("l.5"), JIndexOutOfRangeException);
  EXPECT_THROW(o->Get("l.k"), JInvalidTypeException);
}

TEST(JToken, ObjectMembersKeepFirstPositionAndTakeNames) {
  JObjectPtr o = JObject::New();
  o->Add("k", 1);
  o->Add("m", 2);
  // Adding an existing key replaces the value in place, so k stays ahead of m.
  o->Add("k", 3);
  EXPECT_EQ(o->ToString(), R"({"k":3,"m":2})");
  EXPECT_EQ(o->Keys(), (std::vector<std::string>{"k", "m"}));

  // A node holds one name, and setting it under a second key renames it. Lookup still goes by the
  // key it was stored under, but the output uses the node's own name, so both members print as
  // "q".
  JTokenPtr shared = JInt::New(9);
  JObjectPtr two = JObject::New();
  two->Set("p", shared);
  two->Set("q", shared);
  EXPECT_EQ(shared->Name(), "q");
  EXPECT_EQ(two["p"].get(), shared.get());
  EXPECT_EQ(two->ToString(), R"({"q":9,"q":9})");

  EXPECT_TRUE(o->Remove("k"));
  EXPECT_FALSE(o->Remove("k"));
  o->Add("z", true);
  EXPECT_EQ(o->ToString(), R"({"m":2,"z":true})");
}

TEST(JToken, LargeObjectLookupSurvivesGrowthAndRemoval) {
  JObjectPtr o = JObject::New();
  for (int i = 0; i < 300; ++i) o->Add("key" + std::to_string(i), i);
  // A repeated key replaces the value, so the count stays at 300 and key7 reads -7 below.
  o->Add("key7", -7);
  EXPECT_EQ(o->Count(), 300);
  // Removing from the middle checks that members on both sides of the gap are still found under
  // their own keys.
  EXPECT_TRUE(o->Remove("key100"));
  for (int i = 0; i < 300; ++i) {
    JTokenPtr v = o["key" + std::to_string(i)];
    if (i == 100)
      EXPECT_TRUE(v->IsNone());
    else
      EXPECT_EQ(v->AsInt(), i == 7 ? -7 : i);
  }
  // Clear has to empty the key lookup along with the members, or key1 would still be found.
  o->Clear();
  EXPECT_TRUE(o["key1"]->IsNone());
}

TEST(JToken, EqualityAndHash) {
  // Scalars compare by value within one node class, so int 1 and long 1 differ. None nodes are
  // equal whatever their names, and NaN differs from NaN as in IEEE arithmetic.
  EXPECT_TRUE(JInt::New(1) == JInt::New(1));
  EXPECT_FALSE(JInt::New(1) == JLong::New(1));
  EXPECT_TRUE(JNone::New("a") == JNone::New("b"));
  EXPECT_TRUE(JNull::New() == JNull::New());
  EXPECT_FALSE(JNull::New() == JNone::New());
  EXPECT_TRUE(JString::New("é") == JString::New("é"));
  EXPECT_FALSE(JDouble::New(NAN) == JDouble::New(NAN));
  // Objects compare by identity: two parsed from the same text differ, while a second pointer to
  // the same one is equal.
  JObjectPtr a = JObject::Parse(R"({"x":1})");
  EXPECT_FALSE(a == JObject::Parse(R"({"x":1})"));
  EXPECT_TRUE(a == JTokenPtr(a));
  EXPECT_TRUE(JTokenPtr() == JTokenPtr());
  EXPECT_TRUE(JInt::New(5) != JInt::New(6));
  // Nodes that compare equal must hash alike, or a hash container would miss them.
  EXPECT_EQ(JInt::New(5)->GetHashCode(), JInt::New(5)->GetHashCode());
  EXPECT_EQ(JBool::New(true)->GetHashCode(), 1u);
  EXPECT_EQ(JString::New("s")->GetHashCode(), JString::New("s")->GetHashCode());
}

TEST(JToken, CopyIsDeepAndUnnamed) {
  JObjectPtr o = JObject::Parse(R"({"a":{"b":[1,"x",null,2.5,true]}})");
  JObjectPtr c = o->Copy();
  EXPECT_EQ(c->ToString(), o->ToString());
  EXPECT_NE(c["a"].get(), o["a"].get());
  // The original keeps its 5 elements after the copy's array grows, so the inner array is not
  // shared.
  c->Get("a.b")->AsArray()->Add(3);
  EXPECT_EQ(o->Get("a.b")->Count(), 5);
  // A name belongs to the place in the parent, so the copy of a member starts without one.
  EXPECT_FALSE(o["a"]->Copy()->HasName());
  // Parsing 2.5 gives a JFloat node, and the copy keeps that class.
  EXPECT_TRUE(o->Get("a.b.3")->Copy()->Equals(*JFloat::New(2.5f)));
}

TEST(JToken, MergeObjectsAndArrays) {
  JObjectPtr into = JObject::Parse(R"({"a":{"x":1},"l":[1,2]})");
  JObjectPtr from = JObject::Parse(R"({"l":[9],"a":{"y":2},"z":3})");
  // Objects merge member by member and arrays position by position: [9] over [1,2] replaces index
  // 0 and leaves the 2. The new member z goes to the end.
  JObjectPtr r = into->Merge(*from);
  EXPECT_EQ(r.get(), into.get());
  EXPECT_EQ(into->ToString(), R"({"a":{"x":1,"y":2},"l":[9,2],"z":3})");
  // Merge copies what it takes, so the two trees share no node for z.
  EXPECT_NE(into["z"].get(), from["z"].get());
  EXPECT_EQ(into->Merge(*into)->ToString(), into->ToString());

  JArrayPtr arr = JArray::Parse(R"([{"a":1},[1],5])");
  // Index 0 joins two objects, index 1 turns [1] into [7,8], index 2 replaces 5 because the kinds
  // differ, and index 3 lies past the end and is appended.
  arr->Merge(*JArray::Parse(R"([{"b":2},[7,8],{"c":3},4])"));
  EXPECT_EQ(arr->ToString(), R"([{"a":1,"b":2},[7,8],{"c":3},4])");

  // A container merged into itself through a member must not loop.
  JObjectPtr self = JObject::Parse(R"({"k":{"v":1}})");
  self["k"]->AsObject()->Merge(*self);
  EXPECT_EQ(self["k"]->Get("v")->AsInt(), 1);
}

TEST(JToken, CreateFromPlainValues) {
  std::vector<std::vector<int>> nested{{1, 2}, {3}};
  JTokenPtr n = JToken::Create(nested);
  EXPECT_EQ(n->ToString(), "[[1,2],[3]]");
  EXPECT_TRUE(n->Get("0.1")->Equals(*JInt::New(2)));

  const char* nullText = nullptr;
  // Null pointers and empty optionals become Null nodes, while filled optionals and JAny are
  // unwrapped. The null char pointer needs its own treatment, since a std::string must not be
  // built from it.
  const std::pair<JTokenPtr, const char*> rows[] = {
      {JToken::Create(nullptr), "null"},
      {JToken::Create(nullText), "null"},
      {JToken::Create(std::string("s")), "s"},
      {JToken::Create(true), "True"},
      {JToken::Create(1.5f), "1.5"},
      {JToken::Create(int64_t{1} << 40), "1099511627776"},
      {JToken::Create(std::optional<int>()), "null"},
      {JToken::Create(std::optional<double>(0.5)), "0.5"},
      {JToken::Create(JAny(std::string("v"))), "v"},
      {JToken::Create(std::list<std::string>{"a", "b"}), R"(["a","b"])"},
  };
  for (const auto& [node, text] : rows) EXPECT_EQ(node->ToString(), text);
  // The C++ type picks the node class, not the size of the value: an int64_t of 3 becomes a JLong.
  EXPECT_TRUE(JToken::Create(int64_t{3})->Equals(*JLong::New(3)));

  JTokenPtr node = JInt::New(4);
  // An existing node is passed through as it is, without a copy.
  EXPECT_EQ(JToken::Create(node).get(), node.get());
  // int16_t is not widened to int; it is refused at run time with the C++ type name in the
  // message.
  EXPECT_EQ(ErrorOf<JInvalidTypeException>([] { JToken::Create(int16_t{3}); }),
            "Can not cast from short to xq::json::JToken!");
}

TEST(JToken, ArrayListOperations) {
  JArrayPtr a = JArray::New(std::vector<int>{1, 2, 3});
  a->Insert(0, "x");
  // Insert takes indexes from 0 up to the count. Here 4 equals the count and appends; 6 lies
  // beyond the new count of 5 and throws. RemoveAt needs an existing element, so 5 already fails.
  a->Insert(4, JTokenPtr());
  EXPECT_EQ(a->ToString(), R"(["x",1,2,3,null])");
  EXPECT_THROW(a->Insert(6, 1), JIndexOutOfRangeException);
  EXPECT_THROW(a->RemoveAt(5), JIndexOutOfRangeException);
  // Searches go by node equality: a fresh JInt finds the stored one, but a JLong with the same
  // number does not.
  EXPECT_EQ(a->IndexOf(JInt::New(2)), 2);
  EXPECT_TRUE(a->Contains(JNull::New()));
  EXPECT_FALSE(a->Contains(JLong::New(2)));
  EXPECT_TRUE(a->Remove(JInt::New(1)));
  a->RemoveAt(0);
  EXPECT_EQ(a->ToString(), "[2,3,null]");
  EXPECT_EQ(a->First()->AsInt(), 2);
  EXPECT_TRUE(a->Last()->IsNull());
  EXPECT_EQ(a->ToList<int>([](const JTokenPtr& t) { return t->OptInt(-1); }),
            (std::vector<int>{2, 3, -1}));
  // Without a converter the elements are not translated: ToArray gives a default int for each of
  // the three, and ToList gives an empty list.
  EXPECT_EQ(a->ToArray<int>(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(a->ToList<int>().empty());
  std::vector<JTokenPtr> dest(4);
  // Three elements from offset 1 fill slots 1 to 3 of the 4. Offset 2 would need a fifth slot, so
  // it throws.
  a->CopyTo(dest, 1);
  EXPECT_EQ(dest[1]->AsInt(), 2);
  EXPECT_THROW(a->CopyTo(dest, 2), JIndexOutOfRangeException);
  a->Clear();
  // On an empty array First gives a null pointer and does not throw.
  EXPECT_FALSE(a->First());

  struct Item {
    int v;
    JObjectPtr ToJson() const {
      JObjectPtr o = JObject::New();
      o->Add("v", v);
      return o;
    }
  };
  std::vector<Item> items{{1}, {2}};
  // Without a converter From uses the item's own ToJson; the call below passes a function that
  // takes its place.
  EXPECT_EQ(JArray::From(items)->ToString(), R"([{"v":1},{"v":2}])");
  EXPECT_EQ(JArray::From(items, [](const Item& i) { return i.v * 10; })->ToString(), "[10,20]");
}

enum class Colour { Red = 0, Blue = 1 };

TEST(JToken, EnumAccessors) {
  EXPECT_EQ(JInt::New(1)->AsEnum<Colour>(), Colour::Blue);
  // The number is not checked against the enumerators, so 9 comes through although Colour has no
  // name for it.
  EXPECT_EQ(static_cast<int>(JInt::New(9)->AsEnum<Colour>()), 9);
  // Opt parses numeric text for enums too, so "1" gives Blue and not the default.
  EXPECT_EQ(JString::New("1")->OptEnum(Colour::Red), Colour::Blue);
  EXPECT_FALSE(JNull::New()->GetEnum<Colour>());
}

TEST(JToken, DeepTreesAreDestroyedAndCopiedWithoutRecursion) {
  JArrayPtr root = JArray::New();
  // A raw pointer is enough to walk down, because each array is owned by its parent once appended,
  // and root owns the whole chain.
  JArray* cur = root.get();
  for (int i = 0; i < 200000; ++i) {
    JArrayPtr next = JArray::New();
    cur->Append(next);
    cur = next.get();
  }
  // Copy and ToString must refuse this depth with an exception, not recurse until the stack runs
  // out.
  EXPECT_THROW(root->Copy(), JsonException);
  EXPECT_THROW(root->ToString(), JsonException);
  root.reset();  // must not overflow the stack

  JArrayPtr cyc = JArray::New();
  cyc->Append(cyc);
  EXPECT_THROW(cyc->ToString(), JsonException);
  EXPECT_THROW(cyc->Copy(), JsonException);
  // Breaks the cycle, since the array would otherwise keep itself alive after cyc is gone.
  cyc->Clear();
}

TEST(JToken, DocumentOutlivesTheThreadThatParsedIt) {
  std::vector<JTokenPtr> docs;
  for (int round = 0; round < 3; ++round) {
    std::thread worker([&] {
      for (int i = 0; i < 2000; ++i) docs.push_back(JToken::Parse(R"({"a":[1,2,{"b":"text"}]})"));
    });
    // The join comes before the main thread touches docs, so the vector needs no lock.
    worker.join();
    EXPECT_EQ(docs.back()->Get("a.2.b")->AsString(), "text");
    // Frees nodes on the main thread after their maker has ended, while the newer half lives on
    // into the next round. The sizes go from 2000 to 1000, 3000 to 1500 and 3500 to 1750.
    docs.erase(docs.begin(), docs.begin() + static_cast<long>(docs.size() / 2));
  }
  docs.clear();
  EXPECT_EQ(JToken::Parse("[7]")[0]->AsInt(), 7);
}

// A document held by a thread_local dies while the thread's destructors run:
// the whole tree is freed then, and documents made after it still work. It
// runs in a child process, so that a crash or (in sanitizer builds) a node
// left unfreed at exit fails this test alone.
TEST(JToken, DocumentHeldByThreadLocalDiesAtThreadExit) {
  // The threadsafe style runs the test binary afresh for the child instead of going on from a bare
  // fork, which matters for a test that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::atomic<int> afterwards{-1};
        std::thread worker([] {
          // The destructor parses a document during thread exit and follows a.1.0 through [5,[6]]
          // to 6. The result starts at -1, so a destructor that did not run fails the test too. It
          // is static because a local class can't use automatic variables of the enclosing
          // function.
          struct Late {
            ~Late() { afterwards = JToken::Parse(R"({"a":[5,[6]]})")->Get("a.1.0")->AsInt(); }
          };
          thread_local Late late;  // made before `held`, so destroyed after it
          thread_local JTokenPtr held;
          held = JToken::Parse(R"([[1,[2,{"a":[3]}]],{"b":{}}])");
          JToken::Parse("[[]]");  // a container destroyed after `held` was made
        });
        worker.join();
        std::exit(afterwards == 6 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
