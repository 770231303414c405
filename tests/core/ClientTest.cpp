/*
 * Follows a client through its whole life: creation from ordered factories, module after module in
 * Init, then Ready, login queries, pause, restart and destruction. The test modules write each
 * call into one shared Trace, so a single comparison checks both the order and the completeness of
 * the calls. Recording supplies a full set of such modules and lets a test replace some by
 * position, often with a real module or a model that runs queries. Coroutines, timers and scene
 * loads move on just when the test driver steps frames. The last test checks the shipped data
 * tables that the modules read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/EventManager.h"
#include "core/client/RedPointSystem.h"
#include "core/client/StandInModule.h"
#include "core/client/SystemModule.h"
#include "core/links/BaseModel.h"
#include "core/links/ClientLink.h"
#include "core/links/IVipModel.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/network/NetworkStateIcon.h"
#include "core/notify/NotificationModule.h"
#include "core/player/PlayerModule.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/prefs/PrefsStore.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"

using namespace xq::core;
using xq::framework::JsonLiteDB;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::Spawn;
using xq::runtime::Task;
using xq::runtime::TestDriver;

namespace {

using Trace = std::vector<std::string>;

// The ways a module can answer in Init: at once, on a later call, twice, never because it throws,
// or properly but with a throw afterwards.
enum class DoneMode { Now, Later, Twice, Throw, ThrowAfterDone };

// Writes its calls into the trace under its name. The trace is held by reference and also written
// on Destroy, so it has to outlive the client.
class RecordingModule : public BaseModule {
 public:
  RecordingModule(std::string name, Trace& trace, DoneMode mode = DoneMode::Now)
      : name_(std::move(name)), trace_(trace), mode_(mode) {}
  void Init(const JsonLiteDB&, Done done) override {
    trace_.push_back("init " + name_);
    switch (mode_) {
      case DoneMode::Now:
        done();
        break;
      case DoneMode::Later:
        // Keeps the callback without calling it. The chain stands still until the test calls
        // pending.
        pending = done;
        break;
      case DoneMode::Twice:
        done();
        done();
        break;
      case DoneMode::Throw:
        // Done has not been called at this point, so the client itself has to move on to the next
        // module.
        throw std::runtime_error("broken table");
      case DoneMode::ThrowAfterDone:
        done();
        // The module has already reported success, so the client must log this without advancing a
        // second time.
        throw std::runtime_error("broken after done");
    }
  }
  void Ready() override { trace_.push_back("ready " + name_); }
  void Destroy() override { trace_.push_back("destroy " + name_); }
  Done pending;

 private:
  std::string name_;
  Trace& trace_;
  DoneMode mode_;
};

class QueryVo : public BaseVO {
 public:
  using BaseVO::DispatchReq;
  explicit QueryVo(Trace& trace) : trace_(trace) {}
  // Shows that the outcome of a request reaches the model's data object; a request without a
  // connection arrives here as failed.
  void DispatchReq(const std::string& action, const xq::framework::RPCResp& resp) override {
    trace_.push_back("vo " + action + (resp.Success() ? " ok" : " failed"));
  }

 private:
  Trace& trace_;
};

// Ok just waits a frame, Throws fails before it first waits, and Offline sends a request while
// nothing is connected.
enum class QueryMode { Ok, Throws, Offline };

class QueryProxy : public BaseProxy {
 public:
  // The data object is borrowed. The model that creates both hands them over together.
  QueryProxy(std::string name, Trace& trace, QueryMode mode, BaseVO* vo)
      : name_(std::move(name)), trace_(trace), mode_(mode), vo_(vo) {}
  BaseVO* GetVo() override { return vo_; }
  Task<void> LoginQuery() override {
    trace_.push_back("login " + name_);
    if (mode_ == QueryMode::Throws) throw std::runtime_error("query failed");
    // The response is dropped on purpose, because the failure is observed through the data object.
    if (mode_ == QueryMode::Offline) (void)co_await Req(name_ + ".Query", nullptr);
    // Keeps the login query unfinished for a frame, so the trace can show that the open query
    // starts without waiting for it.
    co_await xq::runtime::NextFrame();
  }
  Task<void> OpenQuery() override {
    trace_.push_back("open " + name_);
    co_return;
  }

 private:
  std::string name_;
  Trace& trace_;
  QueryMode mode_;
  BaseVO* vo_;
};

class QueryModel : public BaseModel {
 public:
  // Without a mode the model has neither proxy nor data object, which stands for a feature that
  // has nothing to query.
  QueryModel(std::string name, Trace& trace, std::optional<QueryMode> mode)
      : name_(std::move(name)), trace_(trace) {
    std::unique_ptr<QueryVo> vo;
    std::unique_ptr<QueryProxy> proxy;
    if (mode) {
      vo = std::make_unique<QueryVo>(trace);
      // The raw pointer is taken before vo is moved below. Moving the owner does not move the
      // object, so the proxy's pointer stays good.
      proxy = std::make_unique<QueryProxy>(name_, trace, *mode, vo.get());
    }
    RegisterVPC(std::move(vo), std::move(proxy), nullptr);
  }
  void Ready() override {
    BaseModel::Ready();
    // Listens like a feature model does; the client's end must silence it.
    EventManager::Sign_DataChange.Register(
        [this](const ClientEvent&, const EventArgs&) { trace_.push_back("event " + name_); });
  }
  void RedSysRegister() override { trace_.push_back("red " + name_); }
  void Destroy() override { trace_.push_back("destroy " + name_); }

 private:
  std::string name_;
  Trace& trace_;
};

// Both answers come from left, which the test sets directly and which does not run down by itself.
class FakeVip : public IVipModel {
 public:
  class Vo : public IVipVo {
   public:
    using BaseVO::DispatchReq;
    void DispatchReq(const std::string&, const xq::framework::RPCResp&) override {}
    void RewardInfo(const xq::framework::RPCResp&) override {}
  };
  bool IsVip() const override { return left > 0; }
  int64_t DurationTime() const override { return left; }
  IVipVo& VipVo() override { return vo; }
  int64_t left = 0;
  Vo vo;
};

// Tests address modules by their position in kModuleOrder; 2 is Ads and 13 is Activity, for
// example. Changing that order moves the replacements to other modules.
std::string Name(size_t i) { return std::string(kModuleOrder[i]); }

// 32 recording modules, with some replaced by the test.
ModuleFactories Recording(Trace& trace,
                          std::function<std::unique_ptr<BaseModule>(size_t)> special = {}) {
  ModuleFactories out;
  for (size_t i = 0; i < kModuleOrder.size(); i++) {
    // Runs when the client builds the module and not here. The special function is captured by
    // value so that it lives as long as the factory, while the trace is shared by reference.
    out.push_back({Name(i), [&trace, i, special]() -> std::unique_ptr<BaseModule> {
                     if (special) {
                       // A null answer from special means no replacement, and the recording module
                       // is used.
                       if (auto m = special(i)) return m;
                     }
                     return std::make_unique<RecordingModule>(Name(i), trace);
                   }});
  }
  return out;
}

// The upper bound is excluded: from 0 to 2 gives the entries of modules 0 and 1.
Trace Expected(const char* step, size_t from, size_t to) {
  Trace t;
  for (size_t i = from; i < to; i++) t.push_back(std::string(step) + " " + Name(i));
  return t;
}

Trace Concat(std::initializer_list<Trace> parts) {
  Trace out;
  for (const Trace& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class ClientLife : public ::testing::Test {
 protected:
  void SetUp() override { UseAssets(std::string(XQ_SOURCE_DIR) + "/assets"); }
  // The client goes first, because its modules may still use the platform service and the
  // resources while they are destroyed.
  void TearDown() override {
    Client::Destroy();
    // The default modules start the platform service, which must not
    // outlive the stored preferences at exit.
    xq::framework::OrrinCenter::Destroy();
    xq::runtime::ResManager::Drop();
  }
  // A test can call this again to move to another directory, but has to do so before it creates
  // the client.
  void UseAssets(const std::string& dir) {
    xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
    paths.assetsDir = dir;
    xq::runtime::ResManager::Reset(paths);
    xq::framework::ResetSecurityKeys();
  }
  TestDriver driver{0.25};
  // Outlives the client, which TearDown destroys.
  Trace trace;
};

}  // namespace

TEST_F(ClientLife, ModulesInitOneAfterAnotherThenReadyInOrderThenCallbackThenInited) {
  Client* client = Client::Create(Recording(trace));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Config->ServerURL, "ws://127.0.0.1:10000/");
  // Starts as true so that the check below also fails when the callback does not run.
  bool initedInCb = true;
  // The callback comes after the last Ready but before the client counts as inited.
  client->Init([&] {
    trace.push_back("cb");
    initedInCb = Client::IsInited();
  });
  EXPECT_EQ(trace, Concat({Expected("init", 0, 32), Expected("ready", 0, 32), Trace{"cb"}}));
  EXPECT_FALSE(initedInCb);
  EXPECT_TRUE(Client::IsInited());
  EXPECT_TRUE(ClientLink::ClientInited());
  EXPECT_EQ(client->modList().size(), 32u);
}

TEST_F(ClientLife, LateDoneHoldsBackLaterModulesAndSecondDoneIsIgnored) {
  // Borrowed from the client, which owns the module; usable until the client is destroyed.
  RecordingModule* late = nullptr;
  Client* client = Client::Create(Recording(trace, [&](size_t i) -> std::unique_ptr<BaseModule> {
    if (i == 1) {
      auto m = std::make_unique<RecordingModule>(Name(i), trace, DoneMode::Later);
      late = m.get();
      return m;
    }
    if (i == 4) return std::make_unique<RecordingModule>(Name(i), trace, DoneMode::Twice);
    return nullptr;
  }));
  bool cb = false;
  client->Init([&] { cb = true; });
  EXPECT_EQ(trace, Expected("init", 0, 2));
  // Passing frames must change nothing: there is no timeout, and the chain waits for done.
  driver.Steps(3);
  EXPECT_EQ(trace, Expected("init", 0, 2));
  EXPECT_FALSE(cb);
  LogCapture log;
  ASSERT_TRUE(late && late->pending);
  // The first call runs the rest of the chain before it returns, so the full trace can be checked
  // without stepping a frame. The second call is the surplus one.
  late->pending();
  late->pending();
  EXPECT_EQ(trace, Concat({Expected("init", 0, 32), Expected("ready", 0, 32)}));
  EXPECT_TRUE(cb);
  // One line comes from the second call of pending, the other from module 4, which calls done
  // twice in its own Init.
  EXPECT_EQ(log.Count(LogLevel::Error, "twice"), 2);
}

TEST_F(ClientLife, ModuleThrowingInInitIsLoggedAndTheClientGoesOn) {
  for (DoneMode mode : {DoneMode::Throw, DoneMode::ThrowAfterDone}) {
    Client::Destroy();
    // Cleared after Destroy, since destroying the previous client writes entries of its own.
    trace.clear();
    LogCapture log;
    Client* client = Client::Create(Recording(trace, [&](size_t i) -> std::unique_ptr<BaseModule> {
      if (i == 2) return std::make_unique<RecordingModule>(Name(i), trace, mode);
      return nullptr;
    }));
    client->Init({});
    EXPECT_EQ(trace, Concat({Expected("init", 0, 32), Expected("ready", 0, 32)}));
    EXPECT_TRUE(Client::IsInited());
    // Ads is the name of module 2, the one that throws.
    EXPECT_EQ(log.Count(LogLevel::Error, "Ads failed in Init"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "twice"), 0);
  }
}

TEST_F(ClientLife, PauseAndResumeAreIgnoredBeforeInited) {
  auto host = std::make_shared<xq::runtime::ScriptedHost>();
  NativeModule::ResetHost();
  // The host is shared by the process, so the earlier one is kept and put back at the end.
  auto previousHost = xq::runtime::InstallHost(host);
  RecordingModule* late = nullptr;
  Client* client = Client::Create(Recording(trace, [&](size_t i) -> std::unique_ptr<BaseModule> {
    if (i == 7) return std::make_unique<NotificationModule>();
    if (i == 20) {
      auto m = std::make_unique<RecordingModule>(Name(i), trace, DoneMode::Later);
      late = m.get();
      return m;
    }
    return nullptr;
  }));
  // Pauses from inside the callback, when the client is not yet inited, so this one has to be
  // ignored too.
  client->Init([&] { client->OnApplicationPause(true); });
  ASSERT_TRUE(client->Notification);
  // Gives a pause something to schedule; without it the count of localNotification would prove
  // nothing.
  client->Notification->AddRepeat(std::make_shared<NotificationInfo>());
  EXPECT_EQ(host->CallCount("cleanNotification"), 1);  // its own Init
  // Module 20 still holds the chain, so this pair must not reach the notification module.
  client->OnApplicationPause(true);
  client->OnApplicationPause(false);
  late->pending();
  EXPECT_EQ(host->CallCount("localNotification"), 0);  // also not from cb
  client->OnApplicationPause(true);
  client->OnApplicationPause(false);
  EXPECT_EQ(host->CallCount("localNotification"), 1);
  // One call from the module's Init and one from the resume just above.
  EXPECT_EQ(host->CallCount("cleanNotification"), 2);
  // The window's events: focus lost and then minimised pause once; focus
  // back and restored resume once.
  for (bool paused : {true, true, false, false}) client->SetAppPaused(paused);
  // The four calls amount to one pause and one resume, so each count rises by one: from 1 to 2
  // here and from 2 to 3 below.
  EXPECT_EQ(host->CallCount("localNotification"), 2);
  EXPECT_EQ(host->CallCount("cleanNotification"), 3);
  xq::runtime::InstallHost(previousHost);
  NativeModule::ResetHost();
}

TEST_F(ClientLife, PauseWritesTheStoredPreferencesAtOnce) {
  // The process id keeps test runs that go on at the same time from sharing one file.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     ("xq-pause-prefs-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  auto store = std::make_shared<xq::runtime::FilePrefsStore>(
      file, xq::runtime::FilePrefsStore::WriteMode::OncePerFrame);
  auto previous = xq::runtime::PlayerPrefs::Install(store);
  // Init is not called here. Saving on a pause does not depend on the client being inited, unlike
  // the notifications.
  Client* client = Client::Create(Recording(trace));
  xq::runtime::PlayerPrefs::SetString("lang", "zh");
  client->OnApplicationPause(true);  // no frame ends before the app may be ended
  // A second store on the same file reads what is really on disk and not what the installed store
  // has in memory.
  EXPECT_EQ(xq::runtime::FilePrefsStore(file).GetString("lang", ""), "zh");
  // The earlier store goes back in before the file is removed, so that later tests do not write to
  // it.
  xq::runtime::PlayerPrefs::Install(previous);
  std::filesystem::remove(file);
}

TEST_F(ClientLife, QueryModulesToleratesFailuresAndModelsWithoutProxy) {
  Client* client = Client::Create(Recording(trace, [&](size_t i) -> std::unique_ptr<BaseModule> {
    if (i == 13) return std::make_unique<QueryModel>(Name(i), trace, QueryMode::Ok);
    if (i == 16) return std::make_unique<QueryModel>(Name(i), trace, QueryMode::Throws);
    if (i == 21) return std::make_unique<QueryModel>(Name(i), trace, QueryMode::Offline);
    if (i == 23) return std::make_unique<QueryModel>(Name(i), trace, std::nullopt);
    return nullptr;
  }));
  client->Init({});
  LogCapture log;
  // The second round shows that the queries can be repeated after a failure and that the failure
  // is logged again, hence the 2 below.
  for (int round = 0; round < 2; round++) {
    trace.clear();
    // Empty until the coroutine has finished, which tells an unfinished run apart from one that
    // returned false.
    std::optional<bool> result;
    // The coroutine uses the captures stored in this lambda object, so run has to stay in scope
    // until the steps below have finished it.
    auto run = [&]() -> Task<void> { result = co_await client->QueryModules(); };
    Spawn(run(), client->Token());
    // Each proxy's first request starts in module order, login before open.
    EXPECT_EQ(trace, (Trace{"login Activity", "open Activity", "login TimeBox", "open TimeBox",
                            "login LuckyTurn", "vo LuckyTurn.Query failed", "open LuckyTurn"}));
    driver.Steps(4);
    ASSERT_TRUE(result);
    // A query that throws and one that fails for lack of a connection do not turn the overall
    // result into false.
    EXPECT_TRUE(*result);
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "login query of TimeBox failed"), 2);
  EXPECT_TRUE(log.Contains("模块请求耗时："));
  trace.clear();
  // Sign has no proxy and so is missing from the queries, but it still registers its red points.
  // The plain recording modules take no part in either.
  client->RegisteModulesRed();
  EXPECT_EQ(trace, (Trace{"red Activity", "red TimeBox", "red LuckyTurn", "red Sign"}));
}

TEST_F(ClientLife, AdFreeCountdownStopsWhenNeitherVipNorAdFreeTimeIsLeft) {
  Client* client = Client::Create(Recording(trace, [&](size_t i) -> std::unique_ptr<BaseModule> {
    if (i == 10) return std::make_unique<PlayerModule>();
    if (i == 26) return std::make_unique<FakeVip>();
    return nullptr;
  }));
  client->Init({});
  ASSERT_TRUE(client->Player && client->VIP);
  // Sound because the factory for position 26 has just made a FakeVip.
  auto* vip = static_cast<FakeVip*>(client->VIP);
  client->Player->RemoveAdv = 3;
  client->TurnDownAdsTime();
  client->TurnDownAdsTime();  // a second login restarts, not doubles, the countdown
  std::vector<int64_t> seen;
  // From 3 the values must read 2, 1, 0. Two countdowns side by side would already have reached 1
  // after the first second.
  for (int s = 0; s < 3; s++) {
    driver.Run(1.0);
    seen.push_back(client->Player->RemoveAdv);
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 1, 0}));
  driver.Run(1.0);  // the fourth tick stops the repetition
  // With no VIP time and nothing left to count, the repetition has ended, so the new value of 5
  // must stay untouched.
  client->Player->RemoveAdv = 5;
  driver.Run(3.0);
  EXPECT_EQ(client->Player->RemoveAdv, 5);

  // While VIP time is left the countdown goes on past zero ad-free seconds.
  vip->left = 100;
  client->Player->RemoveAdv = 1;
  // The earlier repetition has stopped, so raising the VIP time is not enough and the countdown is
  // started anew.
  client->TurnDownAdsTime();
  // Three ticks from 1 end at 0, so the value does not go below zero while the countdown keeps
  // running.
  driver.Run(3.0);
  EXPECT_EQ(client->Player->RemoveAdv, 0);
  // No new start here: the repetition that is still running has to bring 2 down to 1.
  client->Player->RemoveAdv = 2;
  driver.Run(1.0);
  EXPECT_EQ(client->Player->RemoveAdv, 1);
}

TEST_F(ClientLife, RestartCallsNoStaleListenerOrConfigurationCallback) {
  int created = 0;
  // Starts a client under a new tag, first by the direct call and then again when the Menu scene
  // is loaded, so the trace tells the two generations apart.
  auto start = [&] {
    created++;
    std::string tag = "gen" + std::to_string(created);
    Client* c =
        Client::Create(Recording(trace, [this, tag](size_t i) -> std::unique_ptr<BaseModule> {
          if (i == 23) return std::make_unique<QueryModel>(tag, trace, std::nullopt);
          return nullptr;
        }));
    c->Init({});
  };
  xq::runtime::Scene::Reset();
  xq::runtime::Scene::Ins().RegisterScene("Menu", start);
  start();
  Client* old = Client::Ins();
  int oldChanges = 0;
  // Set on the configuration that is about to go. If it heard the platform event later, oldChanges
  // would leave 0.
  old->Config->OnChange = [&] { oldChanges++; };
  EventManager::Sign_DataChange.Trigger();
  EXPECT_EQ(trace.back(), "event gen1");

  auto* kept = xq::runtime::GameObject::Create("Kept");
  // Such an object normally survives a scene load. The empty scene checked after the restart shows
  // that it is removed here as well.
  xq::runtime::GameObject::DontDestroyOnLoad(kept);
  xq::runtime::GameObject::Create("Screen");
  ASSERT_EQ(xq::runtime::Scene::Ins().roots().size(), 2u);
  trace.clear();
  Client::RestartGame();
  // The old client is gone as soon as the call returns, and the new one appears with the scene
  // load, so there is a time without a client.
  EXPECT_EQ(Client::Ins(), nullptr);
  // The modules are destroyed in creation order; the model at position 23 records its tag instead
  // of its module name.
  EXPECT_EQ(trace, Concat({Expected("destroy", 0, 23), Trace{"destroy gen1"},
                           Expected("destroy", 24, 32)}));
  driver.Steps(2);  // the scene load runs at the end of the frame
  ASSERT_NE(Client::Ins(), nullptr);
  EXPECT_EQ(created, 2);
  EXPECT_TRUE(xq::runtime::Scene::Ins().roots().empty());
  EXPECT_TRUE(Client::IsInited());

  trace.clear();
  EventManager::Sign_DataChange.Trigger();
  // The listener of the first generation was never removed by its model, so its silence comes from
  // the end of the client.
  EXPECT_EQ(trace, (Trace{"event gen2"}));
  int newChanges = 0;
  Client::Ins()->Config->OnChange = [&] { newChanges++; };
  xq::framework::OrrinCenter::OnConfigInited.Raise(xq::json::JObject::Parse(R"({"Guide": true})"));
  EXPECT_EQ(oldChanges, 0);
  EXPECT_EQ(newChanges, 1);
  EXPECT_TRUE(Client::Ins()->Config->Guide);
  // The registered scene refers to start, a local of this test, and must not stay behind.
  xq::runtime::Scene::Reset();
}

TEST_F(ClientLife, MissingDataStartsNoModuleAndReportsTheReason) {
  auto empty = std::filesystem::temp_directory_path() / "xq_core_no_assets";
  // The directory exists but holds nothing, so it is the data that is missing and not the path.
  std::filesystem::create_directories(empty);
  UseAssets(empty.string());
  LogCapture log;
  Client* client = Client::Create(Recording(trace));
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Config->ServerURL, ClientConfig::kBuiltInServerURL);
  std::string reason;
  bool cb = false;
  // Creation still succeeds without data; Init reports the failure through its second callback and
  // leaves the first one uncalled.
  client->Init([&] { cb = true; }, [&](const std::string& r) { reason = r; });
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(cb);
  EXPECT_FALSE(Client::IsInited());
  EXPECT_NE(reason.find("Data"), std::string::npos);
  EXPECT_TRUE(log.Contains("ClientConfig: the resource is missing"));
}

TEST_F(ClientLife, FactoriesOutOfOrderAreRefused) {
  LogCapture log;
  ModuleFactories f = Recording(trace);
  // Two lists are refused: one of full length with two entries swapped, and one in the right order
  // that lacks the last entry.
  std::swap(f[0], f[1]);
  EXPECT_EQ(Client::Create(f), nullptr);
  f = Recording(trace);
  f.pop_back();
  EXPECT_EQ(Client::Create(f), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "creation order"), 2);
}

TEST_F(ClientLife, DefaultModulesStartOnTheShippedData) {
  LogCapture log;
  Client* client = Client::Create(CoreModules({}));
  ASSERT_TRUE(client);
  client->Init({});
  // The native bridge answers "init" (refused: no host here) one frame later.
  driver.Steps(2);
  EXPECT_TRUE(Client::IsInited());
  ASSERT_TRUE(client->System && client->Timer && client->Notification && client->Player);
  EXPECT_EQ(log.Count(LogLevel::Warning, "MiscConfig"), 0);
  EXPECT_EQ(client->System->RankModeCost, 200);
  EXPECT_EQ(client->System->GetLocalization("Item_Coin", xq::framework::LanguageEnum::zh), "金币");
  // The table has Chinese and English texts, so a language without a column of its own gets the
  // English one.
  EXPECT_EQ(client->System->GetLocalization("Item_Coin", xq::framework::LanguageEnum::vi), "Coins");
  // The connection indicator reads the network module's socket while the client lives.
  ASSERT_TRUE(NetworkStateIcon::Connection);
  ASSERT_TRUE(client->Network && client->Network->Ws());
  // Set by hand while the socket is not connected, so the probe must report the live value of 320
  // together with no connection.
  client->Network->Ws()->Ping = 320;
  NetworkStateIcon::Probe probe = NetworkStateIcon::Connection();
  EXPECT_FALSE(probe.connected);
  EXPECT_EQ(probe.ping, 320);
  Client::Destroy();
  // The hook is static and reads the network module, so it has to be cleared when that module
  // goes.
  EXPECT_FALSE(NetworkStateIcon::Connection);
}

TEST(DataTables, EveryTableTheCoreReadsIsThereWithItsColumnsAndBothLanguages) {
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
  JsonLiteDB db;
  ASSERT_TRUE(Client::LoadDataTables(db));
  const std::vector<std::pair<const char*, std::vector<const char*>>> tables = {
      {"Localization", {"Key", "zh", "en"}},
      {"MiscConfig", {"Key", "Value"}},
      {"Item", {"ID", "Name", "Type", "Icon", "Param", "Frame"}},
      {"Shop",
       {"ShopType", "ItemID", "ItemAmount", "CurrencyID", "CurrencyAmount", "OrderID", "Title",
        "Icon"}},
      {"Icon", {"ID", "AtlasName", "SpriteName"}},
      {"SeasonRank", {"RankType", "Score", "UpNeedScore", "Star"}},
      {"SeasonReward", {"MinScore", "MaxScore", "ItemID", "ItemAmount", "UnlockSkin"}},
      {"VIP",
       {"ID", "RewardID1", "RewardAmount1", "RewardID2", "RewardAmount2", "RewardID3",
        "RewardAmount3"}},
      {"FirstPay",
       {"ID", "RewardID1", "RewardAmount1", "RewardID2", "RewardAmount2", "RewardID3",
        "RewardAmount3"}},
      {"FlashSales",
       {"ShowInterval", "BuyInterval", "SkinCount", "InitProb", "IncreaseProb", "FreeAdTime"}},
      {"LuckyTurn", {"ItemID", "ItemAmount", "ItemRatio", "Icon", "Frame"}},
      {"TimeBox", {"StartTime", "EndTime", "ItemID", "ItemAmount", "Type"}},
      {"Frame", {"ID", "Desc"}},
  };
  for (const auto& [name, columns] : tables) {
    SCOPED_TRACE(name);
    auto table = db.Get(name);
    ASSERT_TRUE(table);
    EXPECT_GT(table->RowsCount(), 0);
    // Ordinals start at 0, so the first column passes as well and a negative number means a
    // missing one.
    for (const char* c : columns) EXPECT_GE(table->GetColumeOrdinal(c), 0) << c;
  }
  // Row 1 of VIP and FirstPay is looked up by the features.
  for (const char* name : {"VIP", "FirstPay"}) {
    auto r = db.Get(name)->GetReader();
    // The reader starts in front of the first row and needs a Read before a column can be asked
    // for.
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r["ID"]->AsInt(), 1) << name;
  }
  // Every display-name key of items, shop rows and frames has both texts.
  SystemModule sys;
  // Used without a client: Init with the tables is enough to fill Localization, and the callback
  // has nothing to do.
  sys.Init(db, [] {});
  auto both = [&](const std::string& key) {
    auto it = sys.Localization.find(key);
    // The ASSERT leaves just this lambda, so the loop below goes on and reports further missing
    // keys too.
    ASSERT_NE(it, sys.Localization.end()) << key;
    EXPECT_TRUE(it->second.count("zh") && it->second.count("en")) << key;
  };
  for (auto [table, column] : {std::pair{"Item", "Name"}, {"Shop", "Title"}, {"Frame", "Desc"}}) {
    auto r = db.Get(table)->GetReader();
    while (r.Read()) both(r[column]->AsString());
  }
  // Season ranks ascend in contiguous bands, each tier with its title text.
  std::ifstream keyList(std::string(XQ_SOURCE_DIR) + "/assets/TextKeys.txt");
  std::set<std::string> keys;
  for (std::string line; std::getline(keyList, line);) keys.insert(line);
  auto r = db.Get("SeasonRank")->GetReader();
  // Marks that there is no previous row, so the first row may start at whatever score it has.
  int32_t next = -1;
  while (r.Read()) {
    EXPECT_TRUE(keys.count("SeasonRankName_" + std::to_string(r["RankType"]->AsInt())))
        << r.ToString();
    if (next >= 0) {
      EXPECT_EQ(r["Score"]->AsInt(), next);
    }
    // The score at which the next row has to begin. A row with Score 100 and UpNeedScore 50 must
    // be followed by one with Score 150; a gap or an overlap fails.
    next = r["Score"]->AsInt() + r["UpNeedScore"]->AsInt();
  }
}
