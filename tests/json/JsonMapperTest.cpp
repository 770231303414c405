/*
 * Checks the mapping between C++ records and JSON text in both directions. A record lists its
 * members in a static JsonMembers table, which ToJson follows when writing and ToObject uses to
 * match keys when reading. The tests cover a full round trip, the messages for unfit input, the
 * depth limit and custom converters. Registered converters are state shared through JsonMapper, so
 * a test that adds them has to remove them again.
 */
#include <gtest/gtest.h>

#include <map>

#include "json/JsonMapper.h"

using namespace xq::json;

namespace {

enum class Kind { Coin = 10, Bamboo = 11 };
// 2^40 needs more than 32 bits, so a mapper that narrowed enums to int would lose it.
enum class Wide : uint64_t { Big = 1ull << 40 };

struct Reward {
  int32_t id = 0;
  int64_t amount = 0;
  bool operator==(const Reward&) const = default;
  static auto JsonMembers() {
    return std::make_tuple(JsonField("id", &Reward::id), JsonField("amount", &Reward::amount));
  }
};

struct Offer {
  std::string name;
  double price = 0;
  float rate = 0;
  bool enabled = false;
  Kind kind = Kind::Coin;
  Wide wide = Wide::Big;
  // A byte is mapped as a number, while the char below is mapped as a one-character string.
  uint8_t level = 0;
  uint64_t big = 0;
  char grade = 'a';
  std::optional<int> limit;
  std::vector<Reward> rewards;
  std::map<std::string, int> counts;
  std::map<int, std::string> byId;
  std::unique_ptr<Reward> bonus;
  std::chrono::system_clock::time_point start;
  int secret = 0;  // not in the member table
  int Total() const { return static_cast<int>(rewards.size()); }

  static auto JsonMembers() {
    // The order of the entries is the order of the output. The last one calls a method, so it is
    // written but has no field to read into.
    return std::make_tuple(JsonField("name", &Offer::name), JsonField("price", &Offer::price),
                           JsonField("rate", &Offer::rate), JsonField("enabled", &Offer::enabled),
                           JsonField("kind", &Offer::kind), JsonField("wide", &Offer::wide),
                           JsonField("level", &Offer::level), JsonField("big", &Offer::big),
                           JsonField("grade", &Offer::grade), JsonField("limit", &Offer::limit),
                           JsonField("rewards", &Offer::rewards),
                           JsonField("counts", &Offer::counts), JsonField("byId", &Offer::byId),
                           JsonField("bonus", &Offer::bonus), JsonField("start", &Offer::start),
                           JsonGetter("total", &Offer::Total));
  }
};

template <class F>
std::string ErrorOf(F&& f) {
  // Other exception types pass through and fail the test in gtest.
  try {
    f();
  } catch (const JsonException& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace

TEST(JsonMapper, RecordRoundTrips) {
  Offer o;
  o.name = "礼包 \"A\"";
  o.price = 0.1;
  o.rate = 2.5f;
  o.enabled = true;
  o.kind = Kind::Bamboo;
  o.level = 200;
  // The largest uint64_t, which would not survive a detour through a signed 64-bit integer.
  o.big = 18446744073709551615ull;
  o.grade = 'S';
  o.rewards = {{10, 5}, {11, 1ll << 40}};
  o.counts = {{"x", 1}};
  o.byId = {{7, "seven"}};
  o.bonus = std::make_unique<Reward>(Reward{1, 2});
  o.start = std::chrono::sys_days(std::chrono::year(2026) / 12 / 26) + std::chrono::hours(9) +
            std::chrono::minutes(5);
  o.secret = 42;

  // Text beyond ASCII is escaped, enums are written as numbers, int map keys become strings, and
  // the empty limit becomes null. The time is written month first.
  const std::string text = JsonMapper::ToJson(o);
  EXPECT_EQ(
      text,
      R"({"name":"\u793C\u5305 \"A\"","price":0.1,"rate":2.5,"enabled":true,"kind":11,"wide":1099511627776,)"
      R"("level":200,"big":18446744073709551615,"grade":"S","limit":null,"rewards":[{"id":10,"amount":5},)"
      R"({"id":11,"amount":1099511627776}],"counts":{"x":1},"byId":{"7":"seven"},"bonus":{"id":1,"amount":2},)"
      R"("start":"12/26/2026 09:05:00","total":2})");

  // Reading has to accept the key total, although nothing can be stored for it.
  std::optional<Offer> back = JsonMapper::ToObject<Offer>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, o.name);
  EXPECT_EQ(back->price, 0.1);
  EXPECT_EQ(back->rate, 2.5f);
  EXPECT_TRUE(back->enabled);
  EXPECT_EQ(back->kind, Kind::Bamboo);
  EXPECT_EQ(back->wide, Wide::Big);
  EXPECT_EQ(back->level, 200);
  EXPECT_EQ(back->big, o.big);
  EXPECT_EQ(back->grade, 'S');
  EXPECT_FALSE(back->limit);
  EXPECT_EQ(back->rewards, o.rewards);
  EXPECT_EQ(back->counts, o.counts);
  EXPECT_EQ(back->byId, o.byId);
  ASSERT_TRUE(back->bonus);
  EXPECT_EQ(*back->bonus, *o.bonus);
  EXPECT_EQ(back->start, o.start);
  // The 42 was not written, so the new record keeps its default of 0.
  EXPECT_EQ(back->secret, 0);
  EXPECT_EQ(JsonMapper::ToJson(*back), text);

  EXPECT_EQ(JsonMapper::ToJson(std::vector<Reward>{{1, 2}}, true),
            "[\n\t{\n\t\t\"id\": 1,\n\t\t\"amount\": 2\n\t}\n]");
}

TEST(JsonMapper, ReadErrors) {
  struct Row {
    const char* label;
    std::function<void()> read;
    const char* message;
  };
  // The messages name C++ types, and value mismatches quote the value as well. 300 is refused
  // because level is a uint8_t and ends at 255. For a map with int keys the key text itself must
  // be a number, so "k" fails.
  const Row rows[] = {
      {"string into int", [] { JsonMapper::ToObject<Reward>(R"({"id":"x"})"); },
       "Can't assign value 'x' (type std::string) to type int"},
      {"float into int", [] { JsonMapper::ToObject<Reward>(R"({"id":1.5})"); },
       "Can't assign value '1.5' (type float) to type int"},
      {"null into int", [] { JsonMapper::ToObject<Reward>(R"({"id":null})"); },
       "Can't assign null to an Instance of type int"},
      {"array into int", [] { JsonMapper::ToObject<Reward>(R"({"id":[1]})"); },
       "Type int can't act as an array"},
      {"overflow", [] { JsonMapper::ToObject<Offer>(R"({"level":300})"); },
       "Value 300 was either too large or too small for unsigned char"},
      {"two chars", [] { JsonMapper::ToObject<Offer>(R"({"grade":"ab"})"); },
       "Can't assign value 'ab' (type std::string) to type char"},
      {"bad key", [] { JsonMapper::ToObject<std::map<int, int>>(R"({"k":1})"); },
       "Can't assign value 'k' (type std::string) to type int"},
      {"bad text", [] { JsonMapper::ToObject<Reward>(R"({"id":)"); },
       "Input doesn't evaluate to proper JSON text"},
  };
  for (const auto& r : rows) EXPECT_EQ(ErrorOf(r.read), r.message) << r.label;

  JsonReader strict(R"({"id":1,"other":{"deep":[1,2]}})");
  // Unknown keys are skipped by default; with this switched off they are an error.
  strict.SetSkipNonMembers(false);
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<Reward>(strict); }),
            "The type (anonymous namespace)::Reward doesn't have the property 'other'");

  // The whole nested value has to be skipped: the id 9 inside other must not land in the record,
  // whose own id is 3.
  auto lenient =
      JsonMapper::ToObject<Reward>(R"({"other":{"deep":[1,{"id":9}]},"id":3,"total":7})");
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->id, 3);
  // Blank text gives an empty optional, whereas the cut-off text in the table throws.
  EXPECT_FALSE(JsonMapper::ToObject<Reward>("  "));
}

TEST(JsonMapper, WriteDepthLimitAndNullArgument) {
  using Deep = std::vector<std::vector<std::vector<int>>>;
  EXPECT_EQ(JsonMapper::ToJson(Deep{{{1}}}), "[[[1]]]");

  struct Node {
    std::vector<Node> kids;
    static auto JsonMembers() { return std::make_tuple(JsonField("kids", &Node::kids)); }
  };
  Node root;
  Node* cur = &root;
  for (int i = 0; i < 120; ++i) {
    // Each kids vector gets a single element and does not grow again, so cur stays valid. The
    // resulting 120 levels are beyond what the writer allows.
    cur->kids.emplace_back();
    cur = &cur->kids.back();
  }
  EXPECT_NE(ErrorOf([&] {
              JsonMapper::ToJson(root);
            }).find("Max allowed object depth reached while trying to export"),
            std::string::npos);
  // A null pointer as the argument itself is refused, although an empty optional inside a record
  // is written as null.
  EXPECT_EQ(ErrorOf([] { JsonMapper::ToJson(std::unique_ptr<int>()); }),
            "Value cannot be null. (Parameter 'obj')");
}

TEST(JsonMapper, CustomExportersAndImporters) {
  struct Money {
    int64_t cents = 0;
  };
  struct Wallet {
    Money cash;
    static auto JsonMembers() { return std::make_tuple(JsonField("cash", &Wallet::cash)); }
  };
  // Money has no member table, so these two functions do its mapping: 250 cents become "250c", and
  // the importer cuts the last character before it reads the number.
  JsonMapper::RegisterExporter<Money>(
      [](const Money& m, JsonWriter& w) { w.Write(std::to_string(m.cents) + "c"); });
  JsonMapper::RegisterImporter<std::string, Money>(
      [](const std::string& s) { return Money{std::stoll(s.substr(0, s.size() - 1))}; });
  EXPECT_EQ(JsonMapper::ToJson(Wallet{{250}}), R"({"cash":"250c"})");
  EXPECT_EQ(JsonMapper::ToObject<Wallet>(R"({"cash":"99c"})")->cash.cents, 99);

  // Importers are keyed by the JSON type and the target type. This one handles 1 and 0, while the
  // literal true needs no conversion.
  JsonMapper::RegisterImporter<int32_t, bool>([](const int32_t& v) { return v != 0; });
  EXPECT_EQ(JsonMapper::ToObject<std::vector<bool>>("[1,0,true]"),
            (std::vector<bool>{true, false, true}));

  // Without this the converters would stay registered for later tests. The checks below show that
  // the same kinds of input are refused again.
  JsonMapper::UnregisterImporters();
  JsonMapper::UnregisterExporters();
  EXPECT_NE(ErrorOf([] {
              JsonMapper::ToObject<std::vector<bool>>("[1]");
            }).find("Can't assign value '1'"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] {
              JsonMapper::ToObject<Wallet>(R"({"cash":"1c"})");
            }).find("Can't assign value '1c'"),
            std::string::npos);
}
