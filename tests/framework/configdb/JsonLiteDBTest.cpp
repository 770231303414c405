/*
 * Loads small JSON table sets into a JsonLiteDB and checks what its tables, rows and readers give
 * back. Each test builds its own store, so nothing passes from one to the next. Data goes from
 * Load to a table found by name, then to a reader that has to be moved onto a row with Read before
 * it yields a cell. The failure test loads good data first, which lets it tell a failed load that
 * keeps the old tables from one that drops them.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

namespace {

// The odd shapes are deliberate and the tests count on these exact cells. Item has a row of two
// cells and one of four for its three columns. Fallback gives Columns as an object, not an array,
// so its column list has to come from Columes.
constexpr const char* kData = R"({
  "Item": {"Columns": ["ID", "Id", "Name"],
           "Values": [[10, 20, "coin"], [11, 21], [12, 22, null, "extra"]],
           "Comment": "ignored"},
  "Empty": {"Columns": [], "Values": []},
  "Both": {"Columns": ["A"], "Columes": ["B"], "Values": [[1]]},
  "Fallback": {"Columns": {"A": 0}, "Columes": ["B"], "Values": [[2]]}
})";

}  // namespace

TEST(JsonLiteDB, NothingIsFoundBeforeALoad) {
  JsonLiteDB db;
  EXPECT_FALSE(db.inited());
  EXPECT_EQ(db.Get("Item"), nullptr);
}

TEST(JsonLiteDB, ReadsRowsByColumnName) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kData));
  EXPECT_TRUE(db.inited());
  auto item = db["Item"];
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->RowsCount(), 3);
  EXPECT_EQ(item->ColumnsCount(), 3);
  EXPECT_EQ(item->Columns(), (std::vector<std::string>{"ID", "Id", "Name"}));
  EXPECT_EQ(item->GetColumeOrdinal("Name"), 2);
  EXPECT_EQ(item->GetColumeOrdinal("name"), -1);
  EXPECT_EQ(db.Get("item"), nullptr);

  auto r = item->GetReader();
  EXPECT_EQ(r["ID"], nullptr);  // not on a row yet
  EXPECT_EQ(r.ToString(), "");
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r["ID"]->AsInt(), 10);
  EXPECT_EQ(r["Id"]->AsInt(), 20);  // names are case-sensitive columns of their own
  EXPECT_EQ(r["id"], nullptr);
  EXPECT_EQ(r["Name"]->AsString(), "coin");
  EXPECT_EQ(r.ToString(), R"([10,20,"coin"])");

  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r["Name"], nullptr);  // a short row
  EXPECT_EQ(r[1]->AsInt(), 21);

  ASSERT_TRUE(r.Read());
  ASSERT_NE(r["Name"], nullptr);
  EXPECT_TRUE(r["Name"]->IsNull());      // JSON null is a node
  EXPECT_EQ(r[3]->AsString(), "extra");  // surplus cells by position only
  EXPECT_EQ(r[4], nullptr);
  EXPECT_EQ(r[-1], nullptr);

  // The second call repeats the first to show that reading past the end stays false. The reader
  // then stands on no row, so even a valid column name gives null.
  EXPECT_FALSE(r.Read());
  EXPECT_FALSE(r.Read());
  EXPECT_EQ(r["ID"], nullptr);
  EXPECT_EQ(item->GetRow(3), nullptr);
  EXPECT_EQ(item->GetValue(-1, 0), nullptr);
}

TEST(JsonLiteDB, RowsAreTheParsedArraysThemselves) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kData));
  auto item = db["Item"];
  // Addresses are compared, not contents: a row or cell that was copied on access would hold equal
  // data and still fail here.
  EXPECT_EQ(item->GetRow(0).get(), item->GetRow(0).get());
  EXPECT_EQ(item->GetValue(0, 2).get(), (*item->GetRow(0))[2].get());
}

TEST(JsonLiteDB, ColumnListFallbacksAndEmptyTable) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kData));
  // Columns wins when both members are usable arrays; Columes is not merged in.
  EXPECT_EQ(db["Both"]->Columns(), std::vector<std::string>{"A"});
  EXPECT_EQ(db["Fallback"]->Columns(), std::vector<std::string>{"B"});
  auto empty = db["Empty"];
  EXPECT_EQ(empty->RowsCount(), 0);
  EXPECT_EQ(empty->ColumnsCount(), 0);
  EXPECT_FALSE(empty->GetReader().Read());
}

TEST(JsonLiteDB, ReaderOutlivesAReload) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kData));
  auto r = db["Item"]->GetReader();
  // The new data has no Item table, so the reader can only go on if it keeps the old rows alive by
  // itself. It was not on a row before the reload, and its first Read still lands on the coin row.
  ASSERT_TRUE(db.Load(R"({"Other": {"Columns": [], "Values": []}})"));
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r["Name"]->AsString(), "coin");
}

TEST(JsonLiteDB, BadDataFailsWithAReasonAndNeverThrows) {
  struct Case {
    const char* text;
    const char* error;    // fragment of the reason
    bool keepsFirstLoad;  // malformed text leaves the earlier tables readable
    const char* built;    // a table that was built before the bad one, or null
  };
  // The rows differ in how far a load gets. Text that does not parse leaves the earlier tables in
  // use, while text that parses but has the wrong shape costs the store its loaded state. The last
  // row puts Good before Bad, so one table is already built when the load fails.
  const Case cases[] = {
      {"{\"A\": ", "", true, nullptr},
      {"{\"A\": {\"Columns\": [] \"Values\": []}}", "", true, nullptr},
      {"", "not a JSON object", false, nullptr},
      {"[1, 2]", "not a JSON object", false, nullptr},
      {R"({"A": 5})", "AsObject", false, nullptr},
      {R"({"A": {"Values": []}})", "Column not exists", false, nullptr},
      {R"({"A": {"Columns": "x", "Values": []}})", "Column not exists", false, nullptr},
      {R"({"A": {"Columns": ["x", "x"], "Values": []}})", "same key", false, nullptr},
      {R"({"A": {"Columns": [1], "Values": []}})", "AsString", false, nullptr},
      {R"({"A": {"Columns": ["x"]}})", "AsArray() on None token! (name=\"Values\")", false,
       nullptr},
      {R"({"A": {"Columns": ["x"], "Values": [[1], 2]}})", "AsArray", false, nullptr},
      {R"({"Good": {"Columns": [], "Values": []}, "Bad": []})", "table \"Bad\"", false, "Good"},
  };
  for (const Case& c : cases) {
    JsonLiteDB db;
    ASSERT_TRUE(db.Load(kData));
    // Capturing starts after the good load, so the single expected error belongs to the failing
    // one.
    LogCapture cap;
    std::string error;
    EXPECT_FALSE(db.Load(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(cap.Count(LogLevel::Error, "[JsonLiteDB]"), 1) << c.text;
    EXPECT_EQ(db.inited(), c.keepsFirstLoad) << c.text;
    EXPECT_EQ(db.Get("Item") != nullptr, c.keepsFirstLoad) << c.text;
    // tables() still shows what was built before the failure, whereas Get answers null as long as
    // the store is not loaded.
    if (c.built) {
      EXPECT_EQ(db.tables().count(c.built), 1u);
      EXPECT_EQ(db.Get(c.built), nullptr);  // registered, but the store is not loaded
    }
  }
}

TEST(JsonLiteDB, ResetForgetsEverything) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kData));
  db.Reset();
  EXPECT_FALSE(db.inited());
  EXPECT_TRUE(db.tables().empty());
}
