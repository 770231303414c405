// Start-up to the main board: the menu scene starts the client with every
// layer's real modules, the start board logs in through the host's store
// login against the in-process game server, and the main board shows.
// "FromProcessStart" is measured once, from this program's static start-up to
// the first main board.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "assembly/ClientAssembly.h"
#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "core/start/MenuScene.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/Localization.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "gameserver/GameServer.h"
#include "lobby/main/MainBoard.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/UiTestDriver.h"

namespace {

using namespace xq;

const auto kProcessStart = std::chrono::steady_clock::now();

struct World {
  gameserver::GameServer server;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  runtime::ScopedMemoryPrefs prefs;

  World() {
    runtime::Log::SetMinLevel(runtime::LogLevel::Error);
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    gameserver::GameServer::Options o;
    o.port = 0;
    o.record = false;
    server.Start(o);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
    host->SetReply("login", runtime::ScriptedHost::Reply::AtOnce,
                   R"({"openid":"bench-player","platform":"desktop"})");
    core::NativeModule::ResetHost();
    runtime::InstallHost(host);
  }
  // A fresh scene knows no scenes yet: the client is put together on it.
  void Register() const {
    assembly::ClientParts parts;
    parts.serverUrl = server.Url();
    assembly::Assemble(parts);
  }
  ~World() { server.Stop(); }
};

bool MainBoardOnTop() {
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!menu || !menu->TopGroup()) return false;
  for (const auto& item : menu->TopGroup()->items)
    if (item.Instance && item.Instance->GetComponent<lobby::MainBoard>()) return true;
  return false;
}

// One start: the menu scene loaded until the main board is on top; false
// after a wall-clock limit.
bool StartOnce(runtime::UiTestDriver& ui) {
  ui.scene().LoadScene(core::MenuScene::kSceneName);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!MainBoardOnTop()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    ui.Step(0);
    std::this_thread::yield();
  }
  return true;
}

void Stop() {
  runtime::Scene::Reset();
  core::Client::Destroy();
}

void BM_StartToMainBoard(benchmark::State& state) {
  static World world;
  static double fromProcessStart = [] {
    runtime::UiTestDriver ui;
    world.Register();
    bool ok = StartOnce(ui);
    const auto end = std::chrono::steady_clock::now();
    Stop();
    return ok ? std::chrono::duration<double, std::milli>(end - kProcessStart).count() : -1.0;
  }();
  for (auto _ : state) {
    state.PauseTiming();
    runtime::UiTestDriver ui;
    world.Register();
    state.ResumeTiming();
    bool ok = StartOnce(ui);
    state.PauseTiming();
    Stop();
    if (!ok) {
      state.SkipWithError("the main board did not show");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["FromProcessStart_ms"] = fromProcessStart;
}
BENCHMARK(BM_StartToMainBoard)->Unit(benchmark::kMillisecond);

}  // namespace
