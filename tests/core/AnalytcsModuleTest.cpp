/*
 * Follows analytics events from StatEvent through the parameter filter to the host's reportEvent
 * call, and the player account from AnalytcsModule into the OrrinCenter platform service. Event
 * tests trigger an event and inspect the last recorded host call. Account tests start a client,
 * then read OrrinCenter's current user and its newest log entry. Client, OrrinCenter and the
 * installed host are process-wide state, so the fixture sets up and undoes them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/audio/AnalytcsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/SecurityKeys.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

using namespace xq::core;
using xq::framework::OrrinCenter;
using xq::json::JArray;
using xq::json::JObject;
using xq::json::JObjectPtr;
using xq::runtime::HostArg;
using xq::runtime::HostCall;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::ScriptedHost;

namespace {

namespace fs = std::filesystem;

// A scripted host, a private data folder for the platform service (which
// sends nothing: the network reads as unreachable) and in-memory preferences.
class AnalytcsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    dir_ = fs::temp_directory_path() /
           ("xq-analytics-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
    xq::runtime::SetDataDir(dir_);
    OrrinCenter::SetReachability([] { return false; });
    xq::framework::ResetSecurityKeys();
    // Set after the reset, which would otherwise discard this key again.
    xq::framework::AESKey::Set(xq::framework::AESKey::DEFAULT_NAME,
                               {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::ResetHost();
    // The replaced host is kept so that TearDown can put it back for other suites.
    previousHost_ = xq::runtime::InstallHost(host);
    host->SetResult("getDeviceID", "dev-9");
    host->SetResult("getPkgType", "google");
    host->SetResult("getDeviceInfo", R"({"model":"phone-1"})");
  }
  void TearDown() override {
    // The client and the platform service go first, while the scripted host and the data folder
    // are still there; the folder itself is deleted last.
    Client::Destroy();
    OrrinCenter::Destroy();
    OrrinCenter::SetReachability({});
    xq::runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
    xq::framework::ResetSecurityKeys();
    xq::runtime::ClearDataDir();
    fs::remove_all(dir_);
  }
  // The last reportEvent call.
  HostCall LastReport() {
    auto calls = host->Calls("reportEvent");
    // Calling back() on an empty vector is undefined, so with no report an empty call is returned
    // and the caller's check of the argument count fails cleanly.
    return calls.empty() ? HostCall{} : calls.back();
  }

  xq::runtime::TestDriver driver;
  xq::runtime::ScopedMemoryPrefs prefs;
  std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();

 private:
  fs::path dir_;
  std::shared_ptr<xq::runtime::NativeHost> previousHost_;
};

}  // namespace

TEST_F(AnalytcsTest, EventsAreSentUnderTheirIdsWithThreeStallEventsRenamed) {
  const std::map<std::string_view, std::string_view> renamed = {
      {"棋摊进入人数", "点击棋摊"},
      {"玩家创建棋摊数", "成功创建棋摊"},
      {"每日官方棋摊进入人数", "成功进入官方棋摊"}};
  // A set drops duplicates, so its size equals the size of the event list only if no two events
  // share a name.
  std::set<std::string_view> names;
  for (const StatEvent* e : StatEvent::All()) {
    names.insert(e->Name());
    auto it = renamed.find(e->Name());
    // Walks the full list, so an event that gets a differing id without an entry in the table
    // above fails here.
    EXPECT_EQ(e->Id(), it == renamed.end() ? e->Name() : it->second) << e->Name();
  }
  EXPECT_EQ(names.size(), StatEvent::All().size()) << "names are unique";
  EXPECT_EQ(StatEvent::All().front()->Name(), "获取铜币");
  EXPECT_EQ(StatEvent::All().back()->Name(), "玩家使用捐赠玩家数量");

  struct Row {
    // A reference, so the row triggers the event object itself and not a copy of it.
    const StatEvent& event;
    const char* sent;
  };
  for (const Row& r : std::vector<Row>{{StatEvent::商店_竹子购买, "商店_竹子购买"},
                                       {StatEvent::棋摊进入人数, "点击棋摊"},
                                       {StatEvent::玩家创建棋摊数, "成功创建棋摊"},
                                       {StatEvent::每日官方棋摊进入人数, "成功进入官方棋摊"},
                                       {StatEvent::联机对战_开战, "联机对战_开战"}}) {
    r.event.Trigger();
    HostCall call = LastReport();
    ASSERT_EQ(call.args.size(), 2u);
    EXPECT_EQ(call.Arg(0), r.sent);
    EXPECT_EQ(call.args[1].kind, HostArg::Kind::Map);
    EXPECT_TRUE(call.args[1].entries.empty()) << "no parameters: an empty map";
  }
}

TEST_F(AnalytcsTest, ParametersKeepTextsAndNumbersAndTurnOtherValuesIntoText) {
  JObjectPtr p = JObject::New();
  p->Add("mode", "Normal10");
  p->Add("id", 4);
  // Too large for 32 bits, so it shows that whole numbers are not narrowed on the way.
  p->Add("big", int64_t{5000000000});
  p->Add("ratio", 0.25);
  p->Add("half", 0.5f);
  p->Add("win", true);
  p->Add("lose", false);
  p->Add("list", JArray::Parse("[1,2]"));
  p->Add("card", JObject::Parse(R"({"a":1})"));

  // The filter builds a new map in the caller's key order. Texts and numbers pass unchanged, true
  // and false become "True" and "False", and lists and objects become their JSON text.
  JObjectPtr out = AnalytcsModule::FilterParams("x", p);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->KeyList(), (std::vector<std::string>{"mode", "id", "big", "ratio", "half", "win",
                                                      "lose", "list", "card"}));
  EXPECT_EQ(out->ToString(),
            R"({"mode":"Normal10","id":4,"big":5000000000,"ratio":0.25,"half":0.5,)"
            R"("win":"True","lose":"False","list":"[1,2]","card":"{\"a\":1}"})");
  EXPECT_EQ(p->Item("win")->IsBool(), true) << "the caller's map is left as it was";

  StatEvent::道具_使用.Trigger(p);
  HostCall call = LastReport();
  EXPECT_EQ(call.Arg(0), "道具_使用");
  ASSERT_EQ(call.args[1].entries.size(), 9u);
  const auto& e = call.args[1].entries;
  // Entries keep the insertion order, so index 0 is "mode", 1 is "id" and 5 is "win".
  EXPECT_EQ(e[0].key, "mode");
  EXPECT_EQ(e[0].value.kind, HostArg::Kind::String);
  EXPECT_EQ(e[1].value.kind, HostArg::Kind::Int);
  EXPECT_EQ(e[1].value.AsLong(), 4);
  EXPECT_EQ(e[5].key, "win");
  EXPECT_EQ(e[5].value.kind, HostArg::Kind::String);
  EXPECT_EQ(e[5].value.text, "True");
}

TEST_F(AnalytcsTest, ANullValueDropsTheWholeEventWithALoggedLine) {
  LogCapture log;
  // The null sits between two usable values, so a filter that merely skipped it would still send
  // "id" and "after".
  JObjectPtr p = JObject::Parse(R"({"id":4,"who":null,"after":"x"})");
  StatEvent::观战_进入.Trigger(p);
  EXPECT_EQ(host->CallCount("reportEvent"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "观战_进入_打点参数有误"), 1);
  EXPECT_FALSE(log.Contains("after")) << "no parameter value is logged";

  // The dropped event left the host's count at 0, so this call is the first one recorded. Its
  // second argument is a label, which must not turn up among the arguments sent.
  AnalytcsModule::Event("好友入口", "label", JObject::Parse(R"({"id":4})"));
  ASSERT_EQ(host->CallCount("reportEvent"), 1);
  EXPECT_EQ(LastReport().args[1].entries.size(), 1u);
  for (const HostArg& a : LastReport().args) EXPECT_NE(a.ToText(), "label") << "not sent";
}

TEST_F(AnalytcsTest, InitStartsThePlatformServiceWithTheDeviceAsAccountUntilALogin) {
  Client* client = Client::Create(CoreModules({}));
  ASSERT_TRUE(client);
  client->Config->OrrinAppID = "app-7";
  client->Config->VersionCode = 12;
  AnalytcsModule m;
  bool done = false;
  m.Init(xq::framework::JsonLiteDB(), [&] { done = true; });
  // No driver step comes before this check, so Init has to call back before it returns.
  EXPECT_TRUE(done);

  ASSERT_TRUE(OrrinCenter::AppConfig);
  EXPECT_EQ(OrrinCenter::AppConfig->AppID(), "app-7");
  EXPECT_EQ(OrrinCenter::AppConfig->UDID(), "dev-9");
  EXPECT_EQ(OrrinCenter::AppConfig->PkgType(), "google");
  // The text is the version code 12, a dot, and -1 in the patch's place.
  EXPECT_EQ(OrrinCenter::AppConfig->PkgVersion(), "12.-1") << "no patch is ever installed";
  ASSERT_TRUE(OrrinCenter::AppConfig->DeviceInfo());
  EXPECT_EQ(OrrinCenter::AppConfig->DeviceInfo()->ToString(), R"({"model":"phone-1"})");

  EXPECT_EQ(OrrinCenter::CurUid, "dev-9");
  // Reads the newest log entry afresh at each use, so the same lambda serves the device login and
  // the player login below.
  auto last = [] { return OrrinCenter::logList->Item(OrrinCenter::logList->Count() - 1); };
  EXPECT_EQ(last()["type"]->OptString(), "login");
  EXPECT_EQ(last()["uid"]->OptString(), "dev-9");
  EXPECT_EQ(last()["name"]->OptString(), "none");

  m.SetAccount("42", "Wang");
  EXPECT_EQ(OrrinCenter::CurUid, "42");
  EXPECT_EQ(last()["uid"]->OptString(), "42");
  EXPECT_EQ(last()["name"]->OptString(), "Wang");
}

TEST_F(AnalytcsTest, EveryLoginOfAPlayerWithAnIdMakesItTheAccount) {
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
  host->SetReply("init", ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
  Client* client = Client::Create(CoreModules({}));
  ASSERT_TRUE(client);
  client->Init({});
  // Start-up needs driver steps. The loop ends as soon as the client is ready and gives up after
  // 20 steps of 0.1, about 2 seconds, so a stuck start fails and does not hang.
  for (int i = 0; i < 20 && !Client::IsInited(); i++) driver.Step(0.1);
  ASSERT_TRUE(Client::IsInited() && client->Player && client->Player->Me());
  EXPECT_EQ(OrrinCenter::CurUid, "dev-9");
  // A login without a player id leaves the device as the account.
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, "dev-9");
  // The connect event carries no player data here; the id and name set on the player are what the
  // second trigger picks up.
  client->Player->Me()->ID = 42;
  client->Player->Me()->Name = "Wang";
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, "42");
  EXPECT_EQ(OrrinCenter::logList->Item(OrrinCenter::logList->Count() - 1)["name"]->OptString(),
            "Wang");
  // A destroyed client listens no more.
  Client::Destroy();
  // A marker value: a listener still attached would overwrite it when the event fires.
  OrrinCenter::CurUid = "other";
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, "other");
  // This test set up the resource manager itself and the fixture's TearDown does not drop it, so
  // it is dropped here.
  xq::runtime::ResManager::Drop();
}
