// Parse and write speed of our JSON library beside nlohmann-json's DOM, on
// three documents shaped like the client's traffic: a 3 MB config-table
// document, a desk frame of a few kilobytes and a text table of 1,000 keys.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "json/Json.h"

using xq::json::JToken;
using xq::json::JTokenPtr;

namespace {

// Deterministic pseudo-random numbers so every run sees the same documents.
struct Lcg {
  uint32_t s = 12345;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
};

const char* const kWords[] = {"炮",   "马",   "车",   "兵",   "将",   "士",   "象",  "棋",  "盘",
                              "赛季", "奖励", "金币", "竹子", "Coin", "Item", "VIP", "Box", "Gift"};

std::string Word(Lcg& r) { return kWords[r.Next() % (sizeof kWords / sizeof kWords[0])]; }

std::string ConfigTables() {
  Lcg r;
  std::string s = "{";
  int table = 0;
  while (s.size() < 3 * 1024 * 1024) {
    if (table) s += ",";
    s += "\"Table";
    s += std::to_string(table++) +
         "\":{\"Columns\":[\"Id\",\"Name\",\"Type\",\"Price\",\"Rate\",\"Enabled\",\"Icon\","
         "\"Reward\"],\"Values\":[";
    for (int row = 0; row < 400; ++row) {
      if (row) s += ",";
      s += '[';
      s += std::to_string(100000 + row) + ",\"" + Word(r) + Word(r) + " " + std::to_string(row) +
           "\"," + std::to_string(r.Next() % 12) + "," + std::to_string(r.Next() % 100000) + "," +
           std::to_string(r.Next() % 1000) + "." + std::to_string(r.Next() % 100) + "," +
           (r.Next() % 2 ? "true" : "false") + ",\"Icons/item_" + std::to_string(r.Next() % 500) +
           ".png\",[{\"id\":10,\"amount\":" + std::to_string(r.Next() % 5000) +
           "},{\"id\":11,\"amount\":" + std::to_string(r.Next() % 50) + "}]]";
    }
    s += "]}";
  }
  s += "}";
  return s;
}

std::string DeskFrame() {
  Lcg r;
  std::string s =
      "{\"action\":\"Game.DeskInfo\",\"seq\":48213,\"error\":null,\"ret\":{\"deskId\":90321,"
      "\"mode\":3,\"state\":2,"
      "\"fen\":\"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR "
      "w\",\"timeOption\":{\"total\":600,"
      "\"step\":60,\"add\":5},\"players\":[";
  for (int p = 0; p < 2; ++p) {
    if (p) s += ",";
    s += "{\"uid\":" + std::to_string(100000 + r.Next() % 900000) + ",\"name\":\"" + Word(r) +
         Word(r) + "\",\"avatar\":\"https://example.invalid/a/" + std::to_string(r.Next()) +
         ".png\",\"score\":" + std::to_string(1200 + r.Next() % 800) +
         ",\"rank\":" + std::to_string(r.Next() % 30) + ",\"vip\":" + std::to_string(r.Next() % 8) +
         ",\"side\":" + std::to_string(p) + ",\"remain\":" + std::to_string(r.Next() % 600000) +
         ",\"ready\":true,\"items\":[";
    for (int i = 0; i < 6; ++i) {
      if (i) s += ",";
      s += "{\"id\":" + std::to_string(r.Next() % 100) +
           ",\"amount\":" + std::to_string(r.Next() % 99) +
           ",\"validTime\":" + std::to_string(1700000000 + r.Next() % 10000000) + "}";
    }
    s += "]}";
  }
  s += "],\"moves\":[";
  for (int m = 0; m < 120; ++m) {
    if (m) s += ",";
    s += std::to_string(r.Next() % 65536);
  }
  s += "],\"history\":[";
  for (int m = 0; m < 40; ++m) {
    if (m) s += ",";
    s += "{\"side\":" + std::to_string(m % 2) + ",\"move\":" + std::to_string(r.Next() % 65536) +
         ",\"think\":" + std::to_string(r.Next() % 30000) +
         ",\"check\":" + (r.Next() % 9 ? "false" : "true") + "}";
  }
  s += "],\"watchers\":" + std::to_string(r.Next() % 300) + "}}";
  return s;
}

std::string TextTable() {
  Lcg r;
  std::string s = "{";
  for (int k = 0; k < 1000; ++k) {
    if (k) s += ",";
    s += "\"UI_SCREEN" + std::to_string(k / 20) + "_LABEL_" + std::to_string(k) + "\":\"";
    int words = 2 + static_cast<int>(r.Next() % 10);
    for (int w = 0; w < words; ++w) s += Word(r);
    s += " {0}\"";
  }
  s += "}";
  return s;
}

const std::string& Doc(int which) {
  static const std::string docs[] = {ConfigTables(), DeskFrame(), TextTable()};
  return docs[which];
}

// Sizes of the generated documents, printed once per run.
const bool kSizesShown = [] {
  std::printf("documents: config-tables %zu bytes, desk-frame %zu bytes, text-table %zu bytes\n",
              Doc(0).size(), Doc(1).size(), Doc(2).size());
  return true;
}();

void SetLabel(benchmark::State& state, int which) {
  static const char* const names[] = {"config-tables", "desk-frame", "text-table"};
  state.SetLabel(names[which]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Doc(which).size()));
}

void BM_ParseOurs(benchmark::State& state) {
  const std::string& text = Doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    JTokenPtr t = JToken::Parse(text);
    benchmark::DoNotOptimize(t);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

void BM_ParseNlohmann(benchmark::State& state) {
  const std::string& text = Doc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

void BM_WriteOurs(benchmark::State& state) {
  JTokenPtr t = JToken::Parse(Doc(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string s = t->ToString();
    benchmark::DoNotOptimize(s);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

void BM_WriteNlohmann(benchmark::State& state) {
  nlohmann::json j = nlohmann::json::parse(Doc(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string s = j.dump();
    benchmark::DoNotOptimize(s);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

// Indented output: ours puts one TAB per level; nlohmann is asked for the same.
void BM_WriteIndentedOurs(benchmark::State& state) {
  JTokenPtr t = JToken::Parse(Doc(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string s = t->ToFormatString();
    benchmark::DoNotOptimize(s);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

void BM_WriteIndentedNlohmann(benchmark::State& state) {
  nlohmann::json j = nlohmann::json::parse(Doc(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string s = j.dump(1, '\t');
    benchmark::DoNotOptimize(s);
  }
  SetLabel(state, static_cast<int>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_ParseOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseNlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteNlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteIndentedOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteIndentedNlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
