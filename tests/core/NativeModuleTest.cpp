/*
 * Drives NativeModule against a ScriptedHost that records each call and answers as a test tells it
 * to. A test sets replies or results, calls an operation, then reads back the recorded method
 * name, arguments and callback ids, and steps the driver so that answers reach their handlers.
 * Much of the module's state is static (the resolved host, the device id, the platform id hook),
 * so the fixture resets it around each test. Member operations that take handlers need a module
 * that has gone through Init, which Started provides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/native/NativeModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/DesktopHost.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"

using namespace xq::core;
using xq::framework::JsonLiteDB;
using xq::framework::PlayerPrefsAES;
using xq::json::JObject;
using xq::json::JObjectPtr;
using xq::runtime::FramePhase;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::ScriptedHost;
using Reply = xq::runtime::ScriptedHost::Reply;

namespace {

std::string Seen(const JObjectPtr& o) { return o ? o->ToString() : "null"; }

class NativeModuleTest : public ::testing::Test {
 protected:
  // Gives each test fixed AES keys, a fresh ScriptedHost and a known platform id. The resolved
  // host is dropped because NativeModule resolves it once and keeps it, so a later test would
  // otherwise go on talking to the host of an earlier one.
  void SetUp() override {
    xq::framework::ResetSecurityKeys();
    xq::framework::AESKey::Set(xq::framework::AESKey::DEFAULT_NAME,
                               {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::ResetHost();
    previousHost_ = xq::runtime::InstallHost(host);
    previousPlatformId_ = NativeModule::PlatformDeviceId;
    NativeModule::PlatformDeviceId = [] { return std::string("platform-id"); };
  }
  void TearDown() override {
    // The earlier host goes back before the module forgets the one it resolved, so the next lookup
    // starts from the restored host. The platform id hook is static and has to be put back by hand
    // too.
    xq::runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
    NativeModule::PlatformDeviceId = previousPlatformId_;
    xq::framework::ResetSecurityKeys();
  }

  // A module whose init the host answers at once; initialised one frame later.
  std::unique_ptr<NativeModule> Started() {
    // With AtOnce the answer is delivered inside Init, and the delegate runs it in the next frame,
    // so one step is enough. Afterwards the reply goes back to None, which leaves a later init
    // unanswered unless the test answers it.
    host->SetReply("init", Reply::AtOnce, "{}");
    auto m = std::make_unique<NativeModule>();
    bool done = false;
    m->Init(db, [&done] { done = true; });
    driver.Step();
    EXPECT_TRUE(done);
    host->SetReply("init", Reply::None, "");
    return m;
  }

  // The driver is declared first and so destroyed last, after the host and the database that the
  // tests use with it.
  xq::runtime::TestDriver driver;
  xq::runtime::ScopedMemoryPrefs prefs;
  std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
  JsonLiteDB db;

 private:
  std::shared_ptr<xq::runtime::NativeHost> previousHost_;
  std::function<std::string()> previousPlatformId_;
};

}  // namespace

TEST_F(NativeModuleTest, InitHoldsBackDoneUntilTheHostAnswers) {
  NativeModule m;
  std::vector<std::string> trace;
  // This hook sees both parts of the answer before done runs. The trace checked below fixes that
  // order, so code waiting for done can count on the configuration having been handled.
  m.OnInitAnswer = [&](JObjectPtr config, JObjectPtr login) {
    trace.push_back("answer " + Seen(config) + " " + Seen(login));
  };
  m.Init(db, [&] { trace.push_back("done"); });
  EXPECT_EQ(host->Lookups()[0], "loadAll(xq.client.AppActivity)");
  auto calls = host->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "setCallback");
  EXPECT_EQ(calls[0].args[0].kind, xq::runtime::HostArg::Kind::Receiver);
  EXPECT_EQ(calls[1].method, "init");
  // Five frames without an answer must not end Init: there is no timeout within these frames, only
  // the host's answer releases done.
  driver.Steps(5);
  EXPECT_TRUE(trace.empty());

  host->Answer(host->LastCallbackId("init"),
               "{\"Config\":{\"SupportQuit\":true},\"LoginData\":{\"openid\":\"p1\"}}");
  // Delivering the answer runs nothing yet; the handler waits for the next frame even though the
  // host called on the main thread.
  EXPECT_TRUE(trace.empty());
  driver.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"answer {\"SupportQuit\":true} {\"openid\":\"p1\"}",
                                             "done"}));
  EXPECT_TRUE(m.InitConfig->Item("SupportQuit")->OptBool(false));
  EXPECT_EQ(m.InitLoginData->Item("openid")->OptString(), "p1");
}

TEST_F(NativeModuleTest, AnInitAnswerWithoutObjectsStillEndsInit) {
  LogCapture log;
  // In these four answers the config and the login data are absent or of another type: two are not
  // objects, one holds a number and a text where objects belong, one is empty. Each must leave
  // both fields null and still call done once, or the client would stay stuck in its start.
  for (const char* answer : {"null", "[]", "{\"Config\":5,\"LoginData\":\"x\"}", "{}"}) {
    NativeModule m;
    int done = 0;
    m.Init(db, [&] { done++; });
    host->Answer(host->LastCallbackId("init"), answer);
    driver.Step();
    EXPECT_EQ(done, 1) << answer;
    EXPECT_FALSE(m.InitConfig) << answer;
    EXPECT_FALSE(m.InitLoginData) << answer;
  }
}

TEST_F(NativeModuleTest, InitAnsweredTwiceCallsDoneOnce) {
  // The host answers the same id twice. The first answer uses up the handler, so the second finds
  // none and done is called once in three frames.
  host->SetReply("init", Reply::Twice, "{}");
  NativeModule m;
  int done = 0;
  m.Init(db, [&] { done++; });
  driver.Steps(3);
  EXPECT_EQ(done, 1);
}

TEST_F(NativeModuleTest, WithoutAHostInitEndsOneFrameLaterWithNothing) {
  // With no host installed, Init logs an error and still ends through the usual delayed path: done
  // is not called inside Init but in the next frame, so callers see the same order with or without
  // a host.
  xq::runtime::InstallHost(nullptr);
  LogCapture log;
  NativeModule m;
  int done = 0;
  m.Init(db, [&] { done++; });
  EXPECT_EQ(done, 0);
  driver.Step();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(m.InitConfig);
  EXPECT_GE(log.Count(LogLevel::Error, "no host application"), 1);
}

TEST_F(NativeModuleTest, ConfigUpdateEventsReachTheConfigurationHook) {
  NativeModule m;
  std::vector<std::string> seen;
  m.RegisterEvent("User.Logout", [&](JObjectPtr) { seen.push_back("logout"); });
  m.OnConfigUpdate = [&](JObjectPtr o) { seen.push_back(Seen(o)); };
  // No step follows the three events below, because events run inside the host's call. The logout
  // handler was registered before Init and must survive it, and the text that is not JSON reaches
  // the hook as null.
  m.Init(db, [] {});
  host->Event("Config.Update", "{\"SupportChat\":false}");
  host->Event("Config.Update", "oops");
  host->Event("User.Logout", "");
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"SupportChat\":false}", "null", "logout"}));
}

TEST_F(NativeModuleTest, CallbackIdsCountUpAndANullHandlerSendsMinusOne) {
  auto m = Started();
  m->Login(nullptr, [](JObjectPtr) {});
  int first = host->LastCallbackId("login");
  m->Order(JObject::New(), [](JObjectPtr) {});
  // One call with two handlers takes two consecutive ids. If login got 10, order gets 11 and this
  // call gets 12 and 13.
  m->ShowVideoAds(
      "", [](JObjectPtr) {}, [](JObjectPtr) {});
  EXPECT_EQ(host->LastCallbackId("order"), first + 1);
  EXPECT_EQ(host->LastCallbackId("showVideoAds", 1), first + 2);
  EXPECT_EQ(host->LastCallbackId("showVideoAds", 2), first + 3);
  m->ConnectSNS("sarro", nullptr);
  EXPECT_EQ(host->Calls("connectSNS").back().Arg(1), "-1");
  // -1 stands for "no handler", so answering it must match nothing. The four handlers still
  // pending are those of login, order and the two of the video ad; connectSNS stored none.
  host->Answer(-1, "{}");
  driver.Steps(2);
  EXPECT_EQ(m->nativeDelegate->PendingCallbacks(), 4u);
}

TEST_F(NativeModuleTest, AnAnswerArrivingInAFrameRunsInTheNextOne) {
  auto m = Started();
  auto& loop = driver.loop();
  int64_t ranIn = -1;
  m->Login(nullptr, [&](JObjectPtr) { ranIn = loop.FrameCount(); });
  int id = host->LastCallbackId("login");
  // Suppose the frame count is 1 now: the answer is delivered during the update of frame 3, which
  // the two steps below reach, and the handler must wait for frame 4. Running it in frame 3 would
  // let a handler run in the middle of the update that delivered its answer.
  int64_t answerFrame = loop.FrameCount() + 2;
  loop.AddCallback(FramePhase::Update, [&] {
    if (loop.FrameCount() == answerFrame) host->Answer(id, "{}");
  });
  driver.Steps(2);
  EXPECT_EQ(ranIn, -1);
  driver.Step();
  EXPECT_EQ(ranIn, answerFrame + 1);
}

TEST_F(NativeModuleTest, UnknownIdsAndSecondAnswersAreIgnored) {
  auto m = Started();
  host->SetReply("login", Reply::Twice, "{\"openid\":\"a\"}");
  std::vector<std::string> seen;
  m->Login(nullptr, [&](JObjectPtr o) { seen.push_back(Seen(o)); });
  // An id far beyond those handed out belongs to no handler. It is dropped without touching the
  // login's own entry, whose two answers still lead to a single run.
  host->Answer(host->LastCallbackId("login") + 50, "{\"openid\":\"stranger\"}");
  driver.Steps(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"openid\":\"a\"}"}));
  EXPECT_EQ(m->nativeDelegate->PendingCallbacks(), 0u);
}

TEST_F(NativeModuleTest, AnswersAndEventsFromAnotherThreadRunOnTheMainThread) {
  auto m = Started();
  host->SetReply("order", Reply::FromThread, "{\"orderId\":\"A1\"}");
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  m->RegisterEvent("IAP.Result", [&](JObjectPtr) {
    seen.push_back("event");
    threads.push_back(std::this_thread::get_id());
  });
  m->Order(JObject::New(), [&](JObjectPtr o) {
    seen.push_back(Seen(o));
    threads.push_back(std::this_thread::get_id());
  });
  // Both calls come from other threads and are queued for the main loop. The first step drains the
  // queue, which runs the event there and then but only schedules the answer, so the event is seen
  // a frame ahead although the order was sent first.
  host->EventFromThread("IAP.Result", "");
  EXPECT_TRUE(seen.empty());
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"event"}));
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"event", "{\"orderId\":\"A1\"}"}));
  for (auto t : threads) EXPECT_EQ(t, std::this_thread::get_id());
  host->Event("IAP.Result", "");  // the host's call on the main thread runs at once
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NativeModuleTest, ALateAnswerAfterARestartNeverReachesTheNewClient) {
  auto old = Started();
  int oldRuns = 0;
  old->Login(nullptr, [&](JObjectPtr) { oldRuns++; });
  int oldId = host->LastCallbackId("login");
  old.reset();

  // A new client gets a new delegate, but ids go on counting across delegates. The late answer
  // below carries an id the new delegate does not know and is dropped; if ids started again at 1,
  // it could log the old player in to the new client.
  auto fresh = Started();
  std::vector<std::string> seen;
  fresh->Login(nullptr, [&](JObjectPtr o) { seen.push_back(Seen(o)); });
  int freshId = host->LastCallbackId("login");
  EXPECT_NE(freshId, oldId);

  host->Answer(oldId, "{\"openid\":\"old-player\"}");
  driver.Steps(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(oldRuns, 0);
  host->Answer(freshId, "{\"openid\":\"new-player\"}");
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"openid\":\"new-player\"}"}));
}

TEST_F(NativeModuleTest, DeviceIdFallsBackToThePlatformForBlankOrAllZeroAnswers) {
  // Pairs the host's answer with the id the module should settle on. Spaces are removed
  // everywhere, so " ab cd " becomes "abcd", and the zero id with a gap and outer spaces still
  // counts as all zeros. One digit other than zero, as in the id ending in 1, is enough to keep
  // the host's answer.
  struct Case {
    const char* host;
    const char* expected;
  };
  const Case cases[] = {
      {"", "platform-id"},
      {"   ", "platform-id"},
      {"00000000-0000-0000-0000-000000000000", "platform-id"},
      {" 0000 0000-0000-0000-0000-000000000000 ", "platform-id"},
      {"00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000001"},
      {" ab cd ", "abcd"},
  };
  for (const Case& c : cases) {
    // The id is kept both in memory and in the preferences. Both must be cleared between cases, or
    // the second case would return the id found by the first. The last check of the loop shows
    // that the chosen id, fallback included, is stored as UDID.
    NativeModule::ResetHost();
    xq::runtime::PlayerPrefs::DeleteAll();
    host->SetResult("getDeviceID", c.host);
    EXPECT_EQ(NativeModule::GetDeviceID(), c.expected) << c.host;
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID"), c.expected) << c.host;
  }
}

TEST_F(NativeModuleTest, TheStoredDeviceIdWinsAndIsAskedForOnce) {
  PlayerPrefsAES::SetString("UDID", "stored-id");
  host->SetResult("getDeviceID", "host-id");
  EXPECT_EQ(NativeModule::GetDeviceID(), "stored-id");
  EXPECT_EQ(host->CallCount("getDeviceID"), 0);

  // With nothing stored and nothing kept in memory, the host is asked. The second call below must
  // be served without the host, which leaves the count at 1.
  xq::runtime::PlayerPrefs::DeleteAll();
  NativeModule::ResetHost();
  EXPECT_EQ(NativeModule::GetDeviceID(), "host-id");
  EXPECT_EQ(NativeModule::GetDeviceID(), "host-id");
  EXPECT_EQ(host->CallCount("getDeviceID"), 1);
}

TEST_F(NativeModuleTest, EveryOperationIdIsReachableByName) {
  // Maps an operation's number to its name. The number is what goes to the host, which replies
  // with the method name to call, so both sides must agree on it; the numbers run from 0 to 6 and
  // from 10 to 50, with a gap between.
  struct Op {
    int id;
    const char* name;
  };
  const Op ops[] = {
      {0, "ins"},
      {1, "setCallback"},
      {2, "reportEvent"},
      {3, "getChannelName"},
      {4, "getPkgType"},
      {5, "getDeviceID"},
      {6, "getDeviceInfo"},
      {10, "init"},
      {11, "login"},
      {12, "logout"},
      {13, "order"},
      {14, "restore"},
      {15, "openUserCenter"},
      {16, "quit"},
      {17, "openWebView"},
      {18, "review"},
      {19, "moreGame"},
      {20, "initAds"},
      {21, "isVideoAdsReady"},
      {22, "showVideoAds"},
      {23, "showInterAds"},
      {24, "showBannerAds"},
      {25, "hideBannerAds"},
      {26, "showNativeAds"},
      {27, "hideNativeAds"},
      {28, "showFloatAds"},
      {29, "hideFloatAds"},
      {30, "initLeaderboard"},
      {31, "showLeaderboard"},
      {32, "reportLeaderboard"},
      {33, "share"},
      {34, "vibrator"},
      {35, "connectSNS"},
      {36, "localNotification"},
      {37, "cleanNotification"},
      {38, "updatePrice"},
      {39, "home"},
      {40, "checkSubscription"},
      {41, "showBoxAds"},
      {42, "hideBoxAds"},
      {43, "cameraScan"},
      {44, "savePhoto"},
      {45, "checkCloudArchive"},
      {46, "uploadCloudArchive"},
      {47, "downloadCloudArchive"},
      {48, "updateAdsConfig"},
      {49, "queryAuthInfo"},
      {50, "fetchAppLinkData"},
  };
  for (const Op& op : ops) {
    // The host names the method with a prefix to prove that the name comes from its reply and not
    // from the table. For id 5 the lookup is getFunc(5) and the result is m_getDeviceID.
    host->SetFunc(op.id, std::string("m_") + op.name);
    EXPECT_EQ(NativeModule::FuncId(op.name), op.id) << op.name;
    EXPECT_EQ(NativeModule::getFunc(op.name), std::string("m_") + op.name) << op.name;
    EXPECT_EQ(host->Lookups().back(), "getFunc(" + std::to_string(op.id) + ")") << op.name;
  }
  LogCapture log;
  std::string error;
  // Two failures with different texts: a name without a number is "not found in dict", while a
  // known number for which the host gives an empty method name is just "not found". Callers can
  // tell from this which side lacks the operation.
  EXPECT_FALSE(NativeModule::getFunc("requestTracking", &error));
  EXPECT_EQ(error, "NativeFunc requestTracking not found in dict");
  host->SetFunc(16, "");
  EXPECT_FALSE(NativeModule::getFunc("quit", &error));
  EXPECT_EQ(error, "NativeFunc quit not found");
}

TEST_F(NativeModuleTest, EachOperationSendsItsArgumentsInOrder) {
  auto m = Started();
  host->ClearRecords();
  auto cb = [](JObjectPtr) {};
  auto obj = [](const char* text) { return JObject::Parse(text); };
  // One call to make and what must reach the host: method is the expected name, run makes the
  // call, and args are compared in order as text. A null handler shows up as "-1", not as "#",
  // since it gets no id.
  struct Case {
    const char* method;
    std::function<void()> run;
    std::vector<std::string> args;  // "#" stands for a callback id
  };
  const Case cases[] = {
      {"reportEvent",
       [&] {
         // Members travel as a map with their types kept. The integer 3 stays as it is, while
         // 5000000000, which does not fit in 32 bits, shows up as 5e+09.
         NativeModule::ReportEvent(
             "Login", obj(R"({"s":"x","i":3,"b":true,"a":[1,"y"],"d":1.5,"l":5000000000})"));
       },
       {"Login", "{s=x, i=3, b=true, a=[1,\"y\"], d=1.5, l=5e+09}"}},
      {"reportEvent", [] { NativeModule::ReportEvent("Open", nullptr); }, {"Open", "{}"}},
      {"getChannelName", [] { NativeModule::GetChannelName(); }, {}},
      {"getPkgType", [] { NativeModule::GetPkgType(); }, {}},
      {"getDeviceInfo", [] { NativeModule::GetDeviceInfo(); }, {}},
      {"login", [&] { m->Login(nullptr, cb); }, {"{}", "#"}},
      {"login",
       [&] { m->Login(obj(R"({"autoVisitor":true,"deviceid":"d1"})"), cb); },
       {"{\"autoVisitor\":true,\"deviceid\":\"d1\"}", "#"}},
      {"logout", [] { NativeModule::Logout(); }, {}},
      {"order",
       [&] { m->Order(obj(R"({"id":"7","count":1})"), cb); },
       {"{\"id\":\"7\",\"count\":1}", "#"}},
      {"restore", [&] { m->Restore(obj(R"({"id":"7"})"), cb); }, {"{\"id\":\"7\"}", "#"}},
      {"openUserCenter", [] { NativeModule::OpenUserCenter(); }, {}},
      {"quit", [] { NativeModule::Quit(); }, {}},
      {"openWebView", [] { NativeModule::OpenNativeView("https://e.org/t"); }, {"https://e.org/t"}},
      {"review", [] { NativeModule::Review(); }, {}},
      {"moreGame", [] { NativeModule::MoreGame(); }, {}},
      {"initAds", [] { NativeModule::InitAds(); }, {}},
      {"isVideoAdsReady", [] { NativeModule::IsVideoAdsReady("p"); }, {"p"}},
      {"showVideoAds", [&] { m->ShowVideoAds("p", cb, cb); }, {"p", "#", "#"}},
      {"showInterAds",
       [&] { m->ShowInterAds("OpenCount", cb, nullptr); },
       {"OpenCount", "#", "-1"}},
      {"showBannerAds", [&] { m->ShowBannerAds("p", cb, cb, true); }, {"p", "#", "#", "true"}},
      {"hideBannerAds", [] { NativeModule::HideBannerAds(); }, {}},
      {"showNativeAds", [] { NativeModule::ShowNativeAds("p", "1,2,3,4"); }, {"p", "1,2,3,4"}},
      {"hideNativeAds", [] { NativeModule::HideNativeAds(); }, {}},
      {"showFloatAds", [] { NativeModule::ShowFloatAds("p", "r"); }, {"p", "r"}},
      {"hideFloatAds", [] { NativeModule::HideFloatAds(); }, {}},
      {"initLeaderboard", [] { NativeModule::InitLeaderboard(); }, {}},
      {"showLeaderboard", [] { NativeModule::ShowLeaderboard("lb"); }, {"lb"}},
      {"reportLeaderboard", [] { NativeModule::ReportLeaderboard("lb", "12"); }, {"lb", "12"}},
      {"share",
       [] { NativeModule::Share("t", "i.png", "https://u"); },
       {"t", "i.png", "https://u"}},
      {"vibrator", [] { NativeModule::Vibrator(200, -1); }, {"200", "-1"}},
      {"connectSNS", [&] { m->ConnectSNS("sarro", cb); }, {"sarro", "#"}},
      {"localNotification",
       [] { NativeModule::LocalNotification("T", "M", 1767225600123LL, true); },
       {"T", "M", "1767225600123", "true"}},
      {"cleanNotification", [] { NativeModule::CleanNotification(); }, {}},
      {"updatePrice", [&] { NativeModule::UpdatePrice(obj(R"({"gold1":1})")); }, {"{\"gold1\":1}"}},
      {"home", [] { NativeModule::Home(); }, {}},
      {"checkSubscription", [&] { m->CheckSubscription(obj("{}"), cb); }, {"{}", "#"}},
      {"showBoxAds", [] { NativeModule::ShowBoxAds("p", "r"); }, {"p", "r"}},
      {"hideBoxAds", [] { NativeModule::HideBoxAds(); }, {}},
      {"cameraScan", [&] { m->CameraScan(cb); }, {"#"}},
      {"savePhoto", [&] { m->SavePhoto(cb, "a.png", "PNG.."); }, {"#", "a.png", "<5 bytes>"}},
      {"checkCloudArchive", [&] { m->CheckCloudArchive("f", cb); }, {"f", "#"}},
      {"uploadCloudArchive", [&] { m->UploadCloudArchive("f", cb); }, {"f", "#"}},
      {"downloadCloudArchive", [&] { m->DownloadCloudArchive("f", cb); }, {"f", "#"}},
      {"updateAdsConfig",
       [&] { NativeModule::UpdateAdsConfig(obj(R"({"IsRemoveAds":true})")); },
       {"{\"IsRemoveAds\":true}"}},
      {"queryAuthInfo", [] { NativeModule::QueryAuthInfo("biz", "u1"); }, {"biz", "u1"}},
      {"fetchAppLinkData", [&] { m->FetchAppLinkData(cb); }, {"#"}},
  };
  for (const Case& c : cases) {
    // Records are cleared before each case so that exactly one call must be found. This also
    // catches an operation that calls the host twice. The ASSERT on the size of the argument list
    // guards the indexing in the loop below.
    host->ClearRecords();
    c.run();
    auto calls = host->Calls();
    ASSERT_EQ(calls.size(), 1u) << c.method;
    EXPECT_EQ(calls[0].method, c.method);
    ASSERT_EQ(calls[0].args.size(), c.args.size()) << c.method;
    for (size_t i = 0; i < c.args.size(); i++) {
      if (c.args[i] == "#")
        EXPECT_GE(calls[0].args[i].AsLong(), 1) << c.method << " " << i;
      else
        EXPECT_EQ(calls[0].Arg(i), c.args[i]) << c.method << " " << i;
    }
  }
  // The text comparison above cannot tell the number 3 from the text "3", so this second report
  // looks at the kinds of the map's entries. They must follow the order of the object's members:
  // string, int, bool, array, double.
  auto report = [&] {
    host->ClearRecords();
    NativeModule::ReportEvent("e", obj(R"({"s":"x","i":3,"b":true,"a":[1],"d":1.5})"));
    return host->Calls()[0].args[1].entries;
  }();
  using Kind = xq::runtime::HostArg::Kind;
  std::vector<Kind> kinds;
  for (auto& e : report) kinds.push_back(e.value.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::String, Kind::Int, Kind::Bool, Kind::JsonArray,
                                      Kind::Double}));
  EXPECT_EQ(host->Calls()[0].args[1].kind, Kind::Map);
}

TEST_F(NativeModuleTest, AnswersOfTheSimpleOperationsAreReadAsThePartSays) {
  // The package type is handed on with its spaces, unlike the device id, from which spaces are
  // removed.
  host->SetResult("getPkgType", " tv ");
  host->SetResult("getChannelName", "store");
  EXPECT_EQ(NativeModule::GetPkgType(), " tv ");
  EXPECT_EQ(NativeModule::GetChannelName(), "store");
  for (auto [answer, ready] :
       {std::pair{"true", true}, {"True", true}, {"false", false}, {"", false}}) {
    host->SetResult("isVideoAdsReady", answer);
    EXPECT_EQ(NativeModule::IsVideoAdsReady(""), ready) << answer;
  }
  host->SetResult("getDeviceInfo", "{\"model\":\"x\"}");
  EXPECT_EQ(NativeModule::GetDeviceInfo()->Item("model")->OptString(), "x");
  host->SetResult("getDeviceInfo", "not json");
  // Text that is not JSON gives an empty object and not null, so callers can read members of the
  // result without a check.
  auto info = NativeModule::GetDeviceInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Count(), 0);

  host->ClearRecords();
  std::vector<std::string> seen;
  NativeModule::RequestTracking([&](JObjectPtr o) { seen.push_back(Seen(o)); });
  // Tracking is answered locally with a true status, inside the call and without the host. A null
  // handler is accepted and leaves the record of calls empty as well.
  NativeModule::RequestTracking(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"Status\":true}"}));
  EXPECT_TRUE(host->Calls().empty());
}

TEST_F(NativeModuleTest, AnOperationTheHostLacksSendsNothingAndAnswersNull) {
  auto m = Started();
  LogCapture log;
  host->SetFunc(13, "");
  std::vector<std::string> seen;
  // An empty method name means the host lacks the operation. Order returns false, sends nothing
  // and stores no handler, but the handler still gets null in the next frame. Callers can thus
  // treat the handler as the one place where the result arrives.
  EXPECT_FALSE(m->Order(JObject::New(), [&](JObjectPtr o) { seen.push_back(Seen(o)); }));
  EXPECT_EQ(log.Count(LogLevel::Error, "NativeFunc order not found"), 1);
  EXPECT_EQ(host->CallCount("order"), 0);
  EXPECT_EQ(m->nativeDelegate->PendingCallbacks(), 0u);
  EXPECT_TRUE(seen.empty());
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"null"}));

  host->SetFunc(16, "");
  EXPECT_FALSE(NativeModule::Quit());
  EXPECT_EQ(host->CallCount("quit"), 0);

  // A module that has not been through Init behaves like a host without the operation: false at
  // once and null one frame later, which brings the answers seen to two.
  NativeModule notStarted;
  EXPECT_FALSE(notStarted.Login(nullptr, [&](JObjectPtr o) { seen.push_back(Seen(o)); }));
  driver.Step();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(NativeModuleTest, TheHostIsResolvedOnceAndMethodNamesOnEveryCall) {
  auto m = Started();
  NativeModule::Quit();
  NativeModule::Quit();
  NativeModule::Review();
  // Resolving the host (class loading, version, instance) happens once for all calls, while the
  // method name is looked up anew each time: two Quit calls give two getFunc(16), one Review gives
  // one getFunc(18).
  auto lookups = host->Lookups();
  auto count = [&](const std::string& s) { return std::count(lookups.begin(), lookups.end(), s); };
  EXPECT_EQ(count("loadAll(xq.client.AppActivity)"), 1);
  EXPECT_EQ(count("getV(2)"), 1);
  EXPECT_EQ(count("getInstance(xq.host.Bridge,ins)"), 1);
  EXPECT_EQ(count("getFunc(16)"), 2);
  EXPECT_EQ(count("getFunc(18)"), 1);

  host->SetHasInstance(false);
  // Without this reset the module would go on using the instance it has already resolved, and the
  // missing one would not be noticed.
  NativeModule::ResetHost();
  LogCapture log;
  EXPECT_FALSE(NativeModule::Quit());
  EXPECT_TRUE(log.Contains("no bridge instance"));
}

TEST_F(NativeModuleTest, TheDesktopHostWithoutAnAnswersFileCarriesTheClientThroughInitAndLogin) {
  LogCapture log;
  xq::runtime::DesktopHostOptions options;
  options.configFile = "/nonexistent/xiangqi/host.json";
  int quits = 0;
  options.onQuit = [&] { quits++; };
  xq::runtime::InstallHost(std::make_shared<xq::runtime::DesktopHost>(std::move(options)));
  NativeModule::ResetHost();

  NativeModule m;
  int done = 0;
  m.Init(db, [&] { done++; });
  // Two frames are needed with this host: it delivers its answer in the first, and the delegate
  // runs the handler in the one after. ScriptedHost's AtOnce reply saves the first of them.
  driver.Step();  // the host's answer arrives
  EXPECT_EQ(done, 0);
  driver.Step();
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(m.InitConfig);
  EXPECT_FALSE(m.InitConfig->Item("TypeName")->OptString().empty());
  EXPECT_FALSE(m.InitLoginData);

  std::vector<std::string> seen;
  JObjectPtr ext = JObject::New();
  ext->Add("autoVisitor", true);
  ext->Add("deviceid", NativeModule::GetDeviceID());
  m.Login(ext, [&](JObjectPtr o) { seen.push_back(o ? o->Item("openid")->OptString() : "null"); });
  m.RegisterEvent("User.Logout", [&](JObjectPtr) { seen.push_back("logged out"); });
  // The login was asked for first, but its answer is still on its way, while the logout event runs
  // as soon as it arrives. That is why "logged out" comes first in the list below.
  NativeModule::Logout();
  driver.Steps(2);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"logged out", "desktop-" + NativeModule::GetDeviceID()}));

  // Starts as true, so the false expected below proves that the handler ran and got null; had it
  // not run, the value would still be true.
  bool paid = true;
  m.Order(JObject::New(), [&](JObjectPtr o) { paid = o != nullptr; });
  driver.Steps(2);
  EXPECT_FALSE(paid);
  NativeModule::Quit();
  EXPECT_EQ(quits, 1);
}
