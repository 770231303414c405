// The stall state's work per frame on a large server: ordering 2,000 stalls
// for the hall and applying the replies that list them. A frame is 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "json/JToken.h"
#include "stall/StallModel.h"

namespace {

using xq::json::JArray;
using xq::json::JObject;
using xq::json::JObjectPtr;
using xq::json::JTokenPtr;
using xq::stall::StallModel;

constexpr int kStalls = 2000;
constexpr double kFrameMs = 16.0;

// Times each run of the body and reports the median in milliseconds and as
// a share of one frame.
template <typename F, typename S>
void Measure(benchmark::State& state, F&& body, S&& setup) {
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    setup();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (ms.empty()) return;
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["of_16ms_frame"] = median / kFrameMs;
}

template <typename F>
void Measure(benchmark::State& state, F&& body) {
  Measure(state, std::forward<F>(body), [] {});
}

JObjectPtr Stall(int id) {
  JObjectPtr s = JObject::New();
  s->Add("id", id);
  s->Add("owner", 900000 + id);
  s->Add("title", "棋摊" + std::to_string(id));
  s->Add("hot", (id * 7919) % 5000);
  s->Add("ownerName", "摊主");
  s->Add("createTime", 1700000000 + id);
  s->Add("notice", std::string(static_cast<size_t>(id % 40), 'n'));
  s->Add("online", id % 30);
  s->Add("collect", id % 9 == 0);
  auto desks = JArray::New();
  for (int k = 0; k < 3; k++) {
    JObjectPtr d = JObject::New();
    d->Add("index", k + 1);
    d->Add("id", id * 10 + k);
    d->Add("stallId", id);
    d->Add("validTime", 0);
    d->Add("coin", 0);
    d->Add("totalTime", 600);
    d->Add("stepTime", 60);
    d->Add("countDown", 30);
    d->Add("stepAdd", 0);
    desks->Append(d);
  }
  s->Put("desks", desks);
  return s;
}

xq::framework::RPCResp Reply(const std::string& action, JTokenPtr ret) {
  return xq::framework::RPCResp(xq::framework::RPCReq::Make(1, action, JObject::New()),
                                std::nullopt, std::move(ret), nullptr);
}

JTokenPtr MyStalls() {
  auto join = JArray::New();
  for (int i = 1; i <= kStalls; i++) join->Append(Stall(i));
  JObjectPtr r = JObject::New();
  r->Put("join", join);
  r->Add("create", 3);
  return r;
}

JTokenPtr HotPage() {
  auto list = JArray::New();
  for (int i = 1; i <= kStalls; i++) list->Append(Stall(i));
  return list;
}

void BM_StallHotSort(benchmark::State& state) {
  StallModel model;
  model.Vo().DispatchReq("ChessStall.ReflshStall", Reply("ChessStall.ReflshStall", HotPage()));
  Measure(state, [&] { benchmark::DoNotOptimize(model.StallHotSort(2)); });
  state.counters["stalls"] = static_cast<double>(model.Vo().HotStalls.size());
}
BENCHMARK(BM_StallHotSort)->Unit(benchmark::kMillisecond);

// A first listing builds every record; later ones refresh the held records.
void BM_ApplyGetMyStall(benchmark::State& state) {
  StallModel model;
  xq::framework::RPCResp resp = Reply("ChessStall.GetMyStall", MyStalls());
  Measure(state, [&] { model.Vo().DispatchReq("ChessStall.GetMyStall", resp); });
}
BENCHMARK(BM_ApplyGetMyStall)->Unit(benchmark::kMillisecond);

// A hot page into an emptied hot list, as the hall reloads its tab.
void BM_ApplyReflshStall(benchmark::State& state) {
  StallModel model;
  xq::framework::RPCResp resp = Reply("ChessStall.ReflshStall", HotPage());
  Measure(
      state, [&] { model.Vo().DispatchReq("ChessStall.ReflshStall", resp); },
      [&] { model.Vo().HotStalls.clear(); });
}
BENCHMARK(BM_ApplyReflshStall)->Unit(benchmark::kMillisecond);

}  // namespace
