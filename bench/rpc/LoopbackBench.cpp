// The RPC client against the in-process game server over loopback sockets:
// round trips with one call on the wire at a time, and a flood of pushes
// with the memory it takes to absorb it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "runtime/core/FrameLoop.h"

namespace {

using namespace xq;

// A high-water mark that never falls, in KiB on Linux. Growth shows up only where memory use
// passes the earlier peak of the whole process.
long PeakRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Rig {
  gameserver::GameServer server;
  std::unique_ptr<framework::WsClient> ws;

  bool Start() {
    runtime::FrameLoop::Reset();
    gameserver::GameServer::Options o;
    // Port 0 lets the system pick a free port, so the address is known only after Start and is
    // read from Url().
    o.port = 0;
    o.record = false;
    if (!server.Start(o)) return false;
    ws = std::make_unique<framework::WsClient>();
    ws->URL = server.Url();
    ws->Connect();
    // Both ends must agree: the client may see the connection before the server has counted it.
    return StepUntil([&] { return ws->IsConnected() && server.ConnectionCount() == 1; });
  }
  // Runs frames without sleeping until done() holds, or gives up after 30 seconds. The counters
  // read by done() are plain variables, so the callbacks that change them have to run inside
  // Frame() on this thread.
  template <class F>
  bool StepUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime::FrameLoop::Ins().Frame();
    }
    return true;
  }
  ~Rig() {
    // The client goes first, while its server is still running.
    ws.reset();
    server.Stop();
  }
};

void BM_LoopbackRoundTrip(benchmark::State& state) {
  Rig rig;
  if (!rig.Start()) return state.SkipWithError("no connection");
  int64_t done = 0;
  for (auto _ : state) {
    int64_t want = done + 1;
    // A failed reply adds 0, so it ends in the timeout just as a lost one does.
    rig.ws->Req("User.Online", nullptr, [&](const framework::RPCResp& r) { done += r.Success(); });
    if (!rig.StepUntil([&] { return done == want; })) return state.SkipWithError("reply lost");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime();

void BM_PushFlood(benchmark::State& state) {
  const int pushes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Rig rig;
    if (!rig.Start()) return state.SkipWithError("no connection");
    runtime::Lifetime owner;
    int received = 0;
    rig.ws->Router.Register(
        "Game", "OnAddMove", [&](const framework::RPCReqPtr&) { received++; }, owner.Token());
    auto param = json::JObject::New();
    param->Add("mv", 13398);
    long rssBefore = PeakRssKiB();
    size_t maxPending = 0;
    state.ResumeTiming();

    std::thread flood([&] {
      for (int i = 0; i < pushes; i++) rig.server.Push(1, "Game.OnAddMove", param);
    });
    bool ok = rig.StepUntil([&] {
      // Sampled once before each frame, so this is the largest backlog seen, not necessarily the
      // true peak.
      maxPending = std::max(maxPending, rig.ws->PendingEvents());
      return received == pushes;
    });
    // Joined before the early return below, since destroying a joinable std::thread ends the
    // program.
    flood.join();

    state.PauseTiming();
    if (!ok) return state.SkipWithError("pushes lost");
    state.counters["peak_rss_growth_MiB"] = (PeakRssKiB() - rssBefore) / 1024.0;
    state.counters["max_queued_events"] = static_cast<double>(maxPending);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * pushes);
}
// One iteration, because a second flood would be measured against the peak left by the first.
BENCHMARK(BM_PushFlood)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
