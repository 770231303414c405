#include <benchmark/benchmark.h>

#include <string>

#include "framework/configdb/JsonLiteDB.h"
#include "json/JToken.h"

using xq::framework::JsonLiteDB;
using xq::json::JObject;

namespace {

// About 3 MB: 45 tables of 1,000 rows with 12 columns of numbers and texts,
// shaped like the shop, item and reward tables.
const std::string& DataText() {
  static const std::string text = [] {
    std::string s = "{";
    for (int t = 0; t < 45; ++t) {
      if (t) s += ",";
      s += "\"Table" + std::to_string(t) + "\":{\"Columns\":[";
      for (int c = 0; c < 12; ++c) {
        if (c) s += ",";
        s += "\"Column" + std::to_string(c) + "\"";
      }
      s += "],\"Values\":[";
      for (int r = 0; r < 1000; ++r) {
        if (r) s += ",";
        s.append("[").append(std::to_string(t * 1000 + r));
        s.append(",\"name ").append(std::to_string(r));
        s.append("\",100,2.5,true,\"reward\",[10,20],null,7,\"x\",-1,\"");
        s.append(std::to_string(r % 97)).append("\"]");
      }
      s += "]}";
    }
    s += "}";
    return s;
  }();
  return text;
}

void BM_LoadDataText(benchmark::State& state) {
  const std::string& text = DataText();
  for (auto _ : state) {
    JsonLiteDB db;
    bool ok = db.Load(text);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LoadDataText)->Unit(benchmark::kMillisecond);

// Only the table building, from an already parsed document: rows are shared,
// not copied, so this is small next to the parse.
void BM_LoadParsedObject(benchmark::State& state) {
  auto root = JObject::Parse(DataText());
  for (auto _ : state) {
    JsonLiteDB db;
    bool ok = db.Load(*root);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LoadParsedObject)->Unit(benchmark::kMicrosecond);

// One table lookup and one column lookup, as a config reader does per table
// and per cell.
void BM_TableAndColumnLookup(benchmark::State& state) {
  JsonLiteDB db;
  db.Load(DataText());
  for (auto _ : state) {
    auto table = db.Get("Table37");
    benchmark::DoNotOptimize(table->GetColumeOrdinal("Column11"));
  }
}
BENCHMARK(BM_TableAndColumnLookup);

void BM_ReadTableByColumnName(benchmark::State& state) {
  JsonLiteDB db;
  db.Load(DataText());
  auto table = db.Get("Table5");
  for (auto _ : state) {
    auto r = table->GetReader();
    int64_t sum = 0;
    while (r.Read()) sum += r["Column0"]->AsInt() + r["Column6"]->OptInt(0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * table->RowsCount());
}
BENCHMARK(BM_ReadTableByColumnName)->Unit(benchmark::kMicrosecond);

}  // namespace
