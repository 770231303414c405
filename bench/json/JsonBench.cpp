// Parse and write speed of our JSON library beside two anchors, RapidJSON's
// DOM and nlohmann-json, on the documents the client really reads: the
// shipped config tables (assets/Data.json), a desk frame captured from the
// local game server (bench/json/desk-frame.json) and a text table
// (assets/zh/ClientScriptText.json). Larger generated documents of the same
// shapes (a 3 MB config-table document, a desk frame with a long history, a
// text table of 1,000 keys) show how each reader scales.
//
// Every case runs once per round, the three libraries one after another, and
// the rounds repeat (--rounds=N, 5 by default), so that a slow spell of the
// machine falls on all three alike. At the end the medians of the rounds are
// printed with the ratios ours / RapidJSON and ours / nlohmann. Other
// arguments go to Google Benchmark (--benchmark_filter=..., and so on).

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "json/Json.h"
#include "support/Rounds.h"

using xq::json::JToken;
using xq::json::JTokenPtr;

namespace {

using xq::bench::Median;

// Exits with status 1 on an unreadable file instead of returning an empty text. Docs() calls this
// from main ahead of the benchmark run, so a missing asset stops the program before anything is
// timed. Binary mode keeps the bytes as stored, so the size printed and used for the throughput is
// the file's own.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "json_bench: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Deterministic pseudo-random numbers so every run sees the same documents.
struct Lcg {
  // The fixed seed, with a fresh Lcg in each generator, keeps the generated texts independent:
  // adding a draw to DeskFrame leaves TextTable as it was.
  uint32_t s = 12345;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    // The state wraps modulo 2^32, where low bits repeat with short periods; the lowest one just
    // alternates, as both constants are odd. Dropping eight bits keeps that pattern out of draws
    // such as "% 2" and limits a result to 0..16777215.
    return s >> 8;
  }
};

// These words are spliced into JSON text without escaping, so an entry must not hold a quote, a
// backslash or a control character. The Chinese entries give the readers multi-byte characters.
// Adding an entry changes the divisor in Word() and with it all three generated documents.
const char* const kWords[] = {"炮",   "马",   "车",   "兵",   "将",   "士",   "象",  "棋",  "盘",
                              "赛季", "奖励", "金币", "竹子", "Coin", "Item", "VIP", "Box", "Gift"};

std::string Word(Lcg& r) { return kWords[r.Next() % (sizeof kWords / sizeof kWords[0])]; }

std::string ConfigTables() {
  Lcg r;
  std::string s = "{";
  int table = 0;
  // The size is tested between whole tables, so the text ends somewhat above 3 MiB (3,145,728
  // bytes) and no table is cut short.
  while (s.size() < 3 * 1024 * 1024) {
    if (table) s += ",";
    s += "\"Table";
    s += std::to_string(table++) +
         "\":{\"Columns\":[\"Id\",\"Name\",\"Type\",\"Price\",\"Rate\",\"Enabled\",\"Icon\","
         "\"Reward\"],\"Values\":[";
    for (int row = 0; row < 400; ++row) {
      if (row) s += ",";
      s += '[';
      // Eight values in the order of Columns, so a new column needs a new value here. The rate is
      // two integers joined by a dot: 12 and 5 give 12.5, not 12.05. Ids start again at 100000 in
      // each table.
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
    // A nonzero remainder of 9 gives "false", so about one move in nine carries a true check.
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
    // The running number keeps the keys unique, so the libraries' handling of duplicate keys
    // cannot make their trees differ. Twenty keys share a screen number: k = 45 gives
    // UI_SCREEN2_LABEL_45.
    s += "\"UI_SCREEN" + std::to_string(k / 20) + "_LABEL_" + std::to_string(k) + "\":\"";
    int words = 2 + static_cast<int>(r.Next() % 10);
    for (int w = 0; w < words; ++w) s += Word(r);
    s += " {0}\"";
  }
  s += "}";
  return s;
}

struct Doc {
  const char* name;
  std::string text;
};

// Built once, on the first call, and constant afterwards. main registers pointers to the elements,
// and the benchmarks follow them later, so the vector must not grow or move.
const std::vector<Doc>& Docs() {
  static const std::vector<Doc> docs = [] {
    const std::string root = XQ_SOURCE_DIR;
    return std::vector<Doc>{
        {"config-tables", ReadFile(root + "/assets/Data.json")},
        {"desk-frame", ReadFile(root + "/bench/json/desk-frame.json")},
        {"text-table", ReadFile(root + "/assets/zh/ClientScriptText.json")},
        {"config-tables-3MB", ConfigTables()},
        {"desk-frame-long", DeskFrame()},
        {"text-table-1000", TextTable()},
    };
  }();
  return docs;
}

// Call it after the timing loop, when the iteration count is final. The write cases also count the
// source text, not the text they produce, so the three libraries share one base even where their
// output differs in length.
void Count(benchmark::State& state, const Doc& doc) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(doc.text.size()));
}

// --- parse: the whole tree is built and dropped in every iteration

void ParseOurs(benchmark::State& state, const Doc* doc) {
  for (auto _ : state) {
    JTokenPtr t = JToken::Parse(doc->text);
    benchmark::DoNotOptimize(t);
  }
  Count(state, *doc);
}

void ParseRapid(benchmark::State& state, const Doc* doc) {
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse(doc->text.data(), doc->text.size());
    // RapidJSON reports bad input through this flag, while nlohmann::json::parse throws. A run
    // marked with an error is left out of the medians by Collector.
    if (d.HasParseError()) state.SkipWithError("RapidJSON refused the document");
    benchmark::DoNotOptimize(d);
  }
  Count(state, *doc);
}

void ParseNlohmann(benchmark::State& state, const Doc* doc) {
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(doc->text);
    benchmark::DoNotOptimize(j);
  }
  Count(state, *doc);
}

// --- write: compact text of a tree parsed once

void WriteOurs(benchmark::State& state, const Doc* doc) {
  JTokenPtr t = JToken::Parse(doc->text);
  for (auto _ : state) {
    std::string s = t->ToString();
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

void WriteRapid(benchmark::State& state, const Doc* doc) {
  rapidjson::Document d;
  d.Parse(doc->text.data(), doc->text.size());
  for (auto _ : state) {
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    d.Accept(w);
    // The copy makes this case end with a std::string of its own, as the other two do. The buffer
    // and writer are also new in each iteration, so the growth of the buffer is part of the time.
    std::string s(sb.GetString(), sb.GetSize());
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

void WriteNlohmann(benchmark::State& state, const Doc* doc) {
  nlohmann::json j = nlohmann::json::parse(doc->text);
  for (auto _ : state) {
    std::string s = j.dump();
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

// --- indented write: one TAB per level in all three

void WriteIndentedOurs(benchmark::State& state, const Doc* doc) {
  JTokenPtr t = JToken::Parse(doc->text);
  for (auto _ : state) {
    std::string s = t->ToFormatString();
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

void WriteIndentedRapid(benchmark::State& state, const Doc* doc) {
  rapidjson::Document d;
  d.Parse(doc->text.data(), doc->text.size());
  for (auto _ : state) {
    rapidjson::StringBuffer sb;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(sb);
    // PrettyWriter indents by four spaces unless told otherwise, which would make its output
    // longer than that of the other two.
    w.SetIndent('\t', 1);
    d.Accept(w);
    std::string s(sb.GetString(), sb.GetSize());
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

void WriteIndentedNlohmann(benchmark::State& state, const Doc* doc) {
  nlohmann::json j = nlohmann::json::parse(doc->text);
  for (auto _ : state) {
    std::string s = j.dump(1, '\t');
    benchmark::DoNotOptimize(s);
  }
  Count(state, *doc);
}

using Fn = void (*)(benchmark::State&, const Doc*);
// The position in fns is the library's identity: main uses the same index for kLibs and for the
// result columns, with 0 as ours. Reordering one of them without the others would print times
// under the wrong name.
struct Op {
  const char* name;
  Fn fns[3];  // ours, RapidJSON, nlohmann
};
const Op kOps[] = {
    {"Parse", {ParseOurs, ParseRapid, ParseNlohmann}},
    {"Write", {WriteOurs, WriteRapid, WriteNlohmann}},
    {"WriteIndented", {WriteIndentedOurs, WriteIndentedRapid, WriteIndentedNlohmann}},
};
const char* const kLibs[] = {"ours", "rapidjson", "nlohmann"};

// Keeps every run's time per case (name without the round) beside the
// normal console output.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> times;  // ns per iteration

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Failed or empty runs have no usable time per iteration and would distort the median.
      if (r.error_occurred || r.iterations == 0) continue;
      std::string name = r.benchmark_name();
      // "Parse/desk-frame/ours/round:3" becomes "Parse/desk-frame/ours", so all rounds of a case
      // fall under one key. A name without the suffix stays whole, because rfind then returns
      // npos.
      name = name.substr(0, name.rfind("/round:"));
      // The adjusted time comes in the unit the benchmark was registered with. main registers
      // microseconds, so 12.5 is stored as 12500 ns; a different unit there needs its own factor
      // here.
      times[name].push_back(r.GetAdjustedRealTime() *
                            (r.time_unit == benchmark::kMicrosecond ? 1000.0 : 1.0));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = xq::bench::InitializeWithRounds(argc, argv);

  const auto& docs = Docs();
  std::printf("documents:");
  for (const Doc& d : docs) std::printf(" %s %zu bytes;", d.name, d.text.size());
  std::printf(" %d rounds\n", rounds);
  // Benchmarks run in the order of registration by default, so the round has to be the outermost
  // loop and the library the innermost. One round is 3 operations x 6 documents x 3 libraries = 54
  // cases.
  for (int round = 1; round <= rounds; ++round)
    for (const Op& op : kOps)
      for (const Doc& d : docs)
        for (int lib = 0; lib < 3; ++lib) {
          std::string name = std::string(op.name) + "/" + d.name + "/" + kLibs[lib] +
                             "/round:" + std::to_string(round);
          benchmark::RegisterBenchmark(name.c_str(), op.fns[lib], &d)
              ->Unit(benchmark::kMicrosecond);
        }

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf(
      "\nmedians of %d rounds, microseconds; ratio = ours / anchor (below 1: ours is faster)\n",
      rounds);
  std::printf("%-14s %-18s %10s %10s %10s %9s %9s\n", "operation", "document", "ours", "rapidjson",
              "nlohmann", "/rapid", "/nlohmann");
  for (const Op& op : kOps)
    for (const Doc& d : docs) {
      double m[3];
      bool any = false;
      for (int lib = 0; lib < 3; ++lib) {
        // This key must be spelled exactly like the registered name without its round part; a
        // mismatch looks the same as a case that did not run.
        auto it = collector.times.find(std::string(op.name) + "/" + d.name + "/" + kLibs[lib]);
        // Back from nanoseconds to microseconds; 0 stands for a case without results, for instance
        // one left out by --benchmark_filter.
        m[lib] = it == collector.times.end() ? 0 : Median(it->second) / 1000.0;
        any = any || m[lib] > 0;
      }
      // A row is dropped when none of its three cases ran. If just an anchor is absent, its ratio
      // prints as 0.00 instead of dividing by zero; with 30 for ours and 20 for the anchor it
      // prints 1.50.
      if (!any) continue;
      std::printf("%-14s %-18s %10.2f %10.2f %10.2f %9.2f %9.2f\n", op.name, d.name, m[0], m[1],
                  m[2], m[1] > 0 ? m[0] / m[1] : 0.0, m[2] > 0 ? m[0] / m[2] : 0.0);
    }
  benchmark::Shutdown();
  return 0;
}
