// The activity cache: the start-up load of 200 cached activities (index and
// documents read and parsed, pictures' loaders made), and a query reply that
// replaces 100 of them (each document written, the index rewritten).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/Localization.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/DataDir.h"
#include "shop/events/ActivityConfig.h"
#include "shop/events/ActivityVo.h"

namespace {

// Fills a throwaway data folder with activity documents and times ActivityConfig against it in two
// ways. Cache writes the folder in its constructor, and each benchmark then opens it with an
// ActivityConfig of its own, so the data folder setting has to be in place before any InitConfig
// call. The load benchmark repeats InitConfig on a fresh object, while the reply benchmark
// initialises once and repeats UpdateActivityList.
constexpr int kHeld = 200;
constexpr int kReplaced = 100;

// Ids that differ by 7 share a sortId: ids 1 and 8 both get 1, so sorting meets many ties.
std::string Doc(int id, int version) {
  return "{\"_id\":" + std::to_string(id) + ",\"version\":" + std::to_string(version) +
         ",\"sortId\":" + std::to_string(id % 7) +
         ",\"title\":\"Activity title\",\"beginTime\":1700000000,\"endTime\":0,"
         "\"image\":\"http://127.0.0.1:10001/activity/" +
         std::to_string(id) +
         ".png\",\"gotoType\":2,\"content\":\"A notice of a few dozen words, as the "
         "server sends them for a banner that opens a notice.\"}";
}

// A data folder of its own holding 200 cached activities.
class Cache {
 public:
  Cache() {
    dir_ =
        std::filesystem::temp_directory_path() / ("xq_activity_bench_" + std::to_string(getpid()));
    // A run that ended before its destructor may have left a folder under the same process id.
    std::filesystem::remove_all(dir_);
    xq::runtime::SetDataDir(dir_);
    xq::framework::Localization::SetLanguage(xq::framework::LanguageEnum::en);
    xq::shop::ActivityConfig config;
    config.InitConfig(xq::framework::JsonLiteDB());
    for (int id = 1; id <= kHeld; id++)
      config.AddActivity(id, *xq::json::JObject::Parse(Doc(id, 1)), true);
    config.SaveIndex();
  }
  ~Cache() {
    xq::runtime::ClearDataDir();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

void BM_LoadCachedActivities(benchmark::State& state) {
  xq::runtime::Log::SetMinLevel(xq::runtime::LogLevel::Error);
  // Must exist before any config is initialised, since its constructor sets the data folder and
  // fills it.
  Cache cache;
  for (auto _ : state) {
    xq::shop::ActivityConfig config;
    config.InitConfig(xq::framework::JsonLiteDB());
    if (config.activityDict().size() != kHeld) state.SkipWithError("not all loaded");
    benchmark::DoNotOptimize(config.activityDict().size());
  }
}
BENCHMARK(BM_LoadCachedActivities)->Unit(benchmark::kMillisecond);

void BM_ReplyReplacingHalf(benchmark::State& state) {
  xq::runtime::Log::SetMinLevel(xq::runtime::LogLevel::Error);
  Cache cache;
  std::string text = "{";
  // Builds one object keyed by id, {"1":{...},"2":{...}}, with a comma before each entry but the
  // first.
  for (int id = 1; id <= kReplaced; id++)
    text += (id > 1 ? "," : "") + ("\"" + std::to_string(id) + "\":" + Doc(id, 2));
  text += "}";
  // Parsed once ahead of the loop, so the timing covers applying the reply and not reading its
  // text.
  const xq::json::JObjectPtr reply = xq::json::JObject::Parse(text);
  xq::shop::ActivityConfig config;
  config.InitConfig(xq::framework::JsonLiteDB());
  // Keeps a pointer to config, which is declared first and so is destroyed after it.
  xq::shop::ActivityVo vo(&config);
  for (auto _ : state) {
    vo.UpdateActivityList(*reply);
    benchmark::DoNotOptimize(config.activityDict().size());
  }
}
BENCHMARK(BM_ReplyReplacingHalf)->Unit(benchmark::kMillisecond);

}  // namespace
