// The login round trip against the in-process game server over loopback: from
// opening the connection to EvtConnect (the login call, its reply applied, the
// module queries). "Fresh" logs in with account data after a logout;
// "Reconnect" opens again after a lost connection and logs in with the token.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/client/TimerModule.h"
#include "core/links/ModuleFactories.h"
#include "core/network/NetworkModule.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace {

using namespace xq;

// Holds the server and the link to the client under test. The module factories and the connect
// handler keep a pointer to this object, so it must stay in place while the client lives.
struct Rig {
  gameserver::GameServer server;
  // Not owned: the module belongs to the client, so this pointer is of no use after
  // Client::Destroy.
  core::NetworkModule* net = nullptr;
  // Grows by one per EvtConnect and is not set back; waiters compare it with a target count.
  int connects = 0;

  bool Start() {
    runtime::Log::SetMinLevel(runtime::LogLevel::Error);
    runtime::FrameLoop::Reset();
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    gameserver::GameServer::Options o;
    // Port 0 lets the system pick a free port, so the address has to be read from the server once
    // it has started.
    o.port = 0;
    o.record = false;
    if (!server.Start(o)) return false;
    core::ModuleFactories f;
    for (size_t i = 0; i < core::kModuleOrder.size(); i++) {
      f.push_back(
          {std::string(core::kModuleOrder[i]), [this, i]() -> std::unique_ptr<core::BaseModule> {
             if (i == 4) {
               auto n = std::make_unique<core::NetworkModule>();
               n->UrlOverride = server.Url();
               // Answers at once with fixed account data, so no sign-in step adds to the measured
               // time.
               n->Links.Login = [](bool, std::function<void(json::JObjectPtr)> done) {
                 done(json::JObject::Parse(R"({"type":1,"openid":"bench","token":"t"})"));
               };
               n->Links.BackToStart = [] {};
               net = n.get();
               return n;
             }
             if (i == 8) return std::make_unique<core::TimerModule>();
             return std::make_unique<core::StandInModule>();
           }});
    }
    core::Client* client = core::Client::Create(std::move(f));
    if (!client) return false;
    client->Config->CanAutoLogin = true;
    // Registered before Init, so the first connect cannot be missed.
    core::NetworkModule::EvtConnect.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { connects++; }, client->Token());
    client->Init({});
    return WaitConnect(1);
  }
  // Runs frames on this thread until the count is reached, or gives up after ten seconds. Returns
  // at once if it already is.
  bool WaitConnect(int count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (connects < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime::FrameLoop::Ins().Frame(0);
      std::this_thread::yield();
    }
    return true;
  }
  ~Rig() {
    // The client goes first, while the server it talks to still runs.
    core::Client::Destroy();
    server.Stop();
    runtime::ResManager::Drop();
  }
};

void Run(benchmark::State& state, bool fresh) {
  Rig rig;
  if (!rig.Start()) {
    state.SkipWithError("no first login");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (fresh) {
      rig.net->OnLogout();
    } else {
      rig.net->Ws()->Close();
    }
    // Read after the old connection is dropped and before the new one opens. After Start the count
    // is 1, so the first iteration waits for 2.
    int next = rig.connects + 1;
    state.ResumeTiming();
    rig.net->Ws()->Connect();
    if (!rig.WaitConnect(next)) {
      state.SkipWithError("login did not finish");
      break;
    }
  }
}

void BM_LoginRoundTrip_Fresh(benchmark::State& state) { Run(state, true); }
void BM_LoginRoundTrip_Reconnect(benchmark::State& state) { Run(state, false); }
// Wall time, because the server's share of the work would not show in this thread's CPU time.
BENCHMARK(BM_LoginRoundTrip_Fresh)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoginRoundTrip_Reconnect)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
