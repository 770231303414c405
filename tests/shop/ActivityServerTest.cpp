// The activities against the local game server on loopback: the first query
// with nothing held, the cache on the next start with only the changes
// answered, the banner pictures over the server's HTTP services, and the
// development gift code that grants a timed frame.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/support/WsNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/Localization.h"
#include "framework/platform/HttpManager.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/CacheFile.h"
#include "gameserver/ActivityActions.h"
#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/ws/WsTransport.h"
#include "shop/events/ActivityModel.h"
#include "support/LoopWait.h"
#include "support/TempResources.h"

namespace xq::shop {
namespace {

using framework::CacheFile;
using json::JObject;

// Runs the client's activity module against a game server and an HTTP service started inside the
// test. SetUp starts both and installs the activity catalog; a test then calls LogIn, which opens
// a fresh line, and StartAndQuery, which plays one start of the module. The data directory, the
// servers and the catalog outlive each model, so a second StartAndQuery in the same test behaves
// like the next launch of the client, with the cache the first one left. LogIn has to come first,
// because the query travels over the line it opens.
class ActivityServer : public ::testing::Test {
 protected:
  void SetUp() override {
    res_.Install();
    runtime::SetDataDir(res_.paths().persistentDataDir);
    // The language is process-wide, so the old one is kept for TearDown. It has to be English here
    // because the cache paths the tests look for contain "en".
    oldLang_ = framework::Localization::Language();
    framework::Localization::SetLanguage(framework::LanguageEnum::en);
    core::ClientLink::SetClientExists(true);
    // The client's clock agrees with the server's.
    driver.clock().SetUnixMillis(gameserver::GameServer::NowUnixSeconds() * 1000);
    gameserver::GameServer::Options o;
    // Port 0 leaves the choice of a free port to the system; LogIn therefore takes the address
    // from server.Url() and does not build it itself.
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
    ASSERT_TRUE(http.Start(0));
    // The catalog stays shared with the test, which changes activities while the server is
    // running. The HTTP service is passed along because the banner pictures are fetched from it.
    catalog = gameserver::InstallActivities(server, &http);
  }
  void TearDown() override {
    // net was built on *ws, so it has to go before ws, and both go before the servers they talk to
    // are stopped.
    net.reset();
    ws.reset();
    framework::HttpManager::DestroyAuto();
    http.Stop();
    server.Stop();
    core::ClientLink::SetClientExists(false);
    framework::Localization::SetLanguage(oldLang_);
    runtime::ClearDataDir();
  }

  // A new line and an English login of the account.
  void LogIn(const std::string& account = "acc-activity") {
    // On a second login the old network object still refers to the old line, so it is dropped
    // before the next statement replaces ws.
    net.reset();
    ws = std::make_unique<framework::WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    ASSERT_TRUE(test::StepUntil(driver, [&] { return ws->IsConnected(); }));
    net = std::make_unique<WsNetwork>(*ws, true);
    std::optional<framework::RPCResp> reply;
    // The account is spliced into the JSON text without escaping, so it must not contain quotes or
    // backslashes.
    ws->ReqNow("User.Login",
               JObject::Parse(R"({"pkgType":"desktop","udid":"dev-1","data":{"openid":")" +
                              account + R"("},"lang":"en","tv":false,"timezone":8})"),
               [&](const framework::RPCResp& r) { reply = r; });
    ASSERT_TRUE(test::StepUntil(driver, [&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Success());
    // Kept for the tests that look into the login's data, such as the bag; each LogIn overwrites
    // it.
    login = reply->Ret->AsObject();
    core::ClientLink::SetLoggedIn(true);
  }
  // A start of the client's module: the cache, then the login query.
  std::unique_ptr<ActivityModel> StartAndQuery() {
    auto model = std::make_unique<ActivityModel>();
    model->Init(framework::JsonLiteDB(), nullptr);
    bool done = false;
    // p and d are parameters and not captures because a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, which is gone after this statement. Both
    // are references, so model and done must outlive the coroutine; the wait below is there for
    // that.
    runtime::Spawn([](ActivityProxy& p, bool& d) -> runtime::Task<void> {
      co_await p._LoginQuery();
      d = true;
    }(model->Proxy(), done));
    // An ASSERT would not compile here, since it returns without a value and this method returns
    // the model.
    EXPECT_TRUE(test::StepUntil(driver, [&] { return done; }));
    return model;
  }
  std::string LastQueryList() const {
    auto calls = server.Received("Activity.Query");
    if (calls.empty()) return "<none>";
    return JObject::Parse(calls.back().text)->Item("P")->Item("list")->ToString();
  }
  // The ids come in the dictionary's own order, and the tests compare them with ascending lists.
  // The const_cast is only there to reach Config(); nothing is changed through it.
  static std::vector<int> Held(const ActivityModel& m) {
    std::vector<int> out;
    for (const auto& [id, info] : const_cast<ActivityModel&>(m).Config().activityDict())
      out.push_back(id);
    return out;
  }

  test::TempResources res_{"xq_activity_server"};
  framework::LanguageEnum oldLang_ = framework::LanguageEnum::unkonwn;
  runtime::TestDriver driver;
  gameserver::GameServer server;
  gameserver::HttpServices http;
  std::shared_ptr<gameserver::ActivityCatalog> catalog;
  std::unique_ptr<framework::WsClient> ws;
  // Members are destroyed from the last to the first, so net also goes before ws when only the
  // destructor clears them.
  std::unique_ptr<WsNetwork> net;
  json::JObjectPtr login;
};

// Three starts share one cache and one server. The first asks with an empty list and gets all
// seven activities, the second sends the versions it holds and gets three differences, and the
// third gets an empty answer.
TEST_F(ActivityServer, TheFirstStartFetchesEverythingAndTheNextOnlyTheChanges) {
  LogIn();
  int found = 0;
  core::EventManager::Activity_FindActivity.Register(
      [&](const core::ClientEvent&, const core::EventArgs&) { found++; });
  {
    // The inner block destroys this model before the next start, so the second one has to take its
    // activities from the cache and not from a live object.
    auto first = StartAndQuery();
    EXPECT_EQ(LastQueryList(), "[]");
    EXPECT_EQ(Held(*first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(*first->Config().Item(1)->Title, "What's new");
    EXPECT_EQ(first->Config().Item(1)->GotoType, GoToType::GotoContent);
    EXPECT_EQ(*first->Config().Item(2)->GotoViewName, "StoreBoard");
    EXPECT_EQ(first->Config().Item(6)->GetState(), ActivityState::Before);
    EXPECT_EQ(first->Config().Item(7)->GetState(), ActivityState::Ended);
    // 6 has not begun and 7 is over. Both are held, as the list above shows, but only 1 to 5 are
    // offered for display.
    std::vector<int> shown;
    for (const auto& a : first->GetAllShowActivity(true)) shown.push_back(a->ID);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(CacheFile::IsFileExist("Activity/en/Index"));
  }

  // The server changes one, withdraws one and adds one.
  json::JObjectPtr changed = JObject::Parse(
      R"({"_id":2,"version":2,"sortId":2,"title":"Store week","beginTime":0,"endTime":0,)"
      R"("gotoType":1,"gotoViewName":"StoreBoard"})");
  catalog->Put(changed);
  // Nothing tells the client about the withdrawal at this moment; it learns of it from the next
  // reply.
  catalog->Withdraw(3);
  catalog->Put(JObject::Parse(
      R"({"_id":9,"version":1,"sortId":0,"title":"New","beginTime":0,"endTime":0,"gotoType":0})"));
  // Clears the first start's traffic, so that the frames read below belong to the second start
  // alone.
  server.ClearFrames();
  auto next = StartAndQuery();
  // Each pair is an id and the version held. 2 is still sent as version 1 although the server now
  // has version 2, and 3 is still listed although it is withdrawn; the server works out the
  // difference from these pairs.
  EXPECT_EQ(LastQueryList(), "[[1,1],[2,1],[3,1],[4,1],[5,1],[6,1],[7,1]]");
  auto replies = server.Frames();
  std::string answer;
  // Keeps the last response the server sent, skipping the client's own frames.
  for (const auto& f : replies)
    if (!f.fromClient && f.text.find("\"Resp\"") != std::string::npos) answer = f.text;
  json::JObjectPtr p = JObject::Parse(answer)->Item("P")->AsObject();
  // The changed 2 and the new 9 come with their data, and the withdrawn 3 comes last with null.
  // The unchanged 1, 4, 5, 6 and 7 are left out.
  EXPECT_EQ(p->Keys(), (std::vector<std::string>{"2", "9", "3"}));
  EXPECT_TRUE(p->Item("3")->IsNull());
  EXPECT_EQ(Held(*next), (std::vector<int>{1, 2, 4, 5, 6, 7, 9}));
  EXPECT_EQ(*next->Config().Item(2)->Title, "Store week");
  // A null in the answer removes the cached file as well as the entry, so the activity cannot
  // return on a later start.
  EXPECT_FALSE(CacheFile::IsFileExist("Activity/en/3"));
  EXPECT_EQ(found, 2);

  // Nothing changed: nothing comes back and the index stays as it was.
  server.ClearFrames();
  auto third = StartAndQuery();
  for (const auto& f : server.Frames()) {
    if (!f.fromClient && f.text.find("\"Resp\"") != std::string::npos) {
      EXPECT_EQ(JObject::Parse(f.text)->Item("P")->ToString(), "{}");
    }
  }
  EXPECT_EQ(Held(*third), Held(*next));
  // The listener holds a reference to the local found, while the event outlives the test, so it
  // must be removed before returning.
  core::EventManager::Activity_FindActivity.RemoveAll();
}

TEST_F(ActivityServer, BannerPicturesComeOverHttpAndThenTheBannersCountAsLoaded) {
  LogIn();
  auto model = StartAndQuery();
  int loaded = 0;
  core::EventManager::Activity_BannerLoaded.Register(
      [&](const core::ClientEvent&, const core::EventArgs&) { loaded++; });
  int pictures = 0;
  for (const auto& [id, info] : model->Config().activityDict()) {
    ASSERT_NE(info->AdvPic, nullptr) << id;
    // The callback may also bring a null picture, which is not counted, but the banner check runs
    // after each callback either way.
    info->LoadTexture([&](runtime::AssetPtr pic) {
      if (pic) pictures++;
      model->CheckBannerLoading();
    });
  }
  ASSERT_TRUE(test::StepUntil(driver, [&] { return loaded > 0; }));
  EXPECT_EQ(loaded, 1);
  // The wait above ended with the event, so seven pictures at this point mean that it did not fire
  // before the last one had arrived.
  EXPECT_EQ(pictures, 7);
  EXPECT_EQ(http.RequestsTo("/activity").size(), 7u);

  // The next start finds them in the picture cache, without asking again.
  http.ClearRequests();
  auto again = std::make_unique<ActivityModel>();
  // No query follows this Init: the activities themselves come from the cache too, and only the
  // pictures are asked for.
  again->Init(framework::JsonLiteDB(), nullptr);
  int later = 0;
  for (const auto& [id, info] : again->Config().activityDict())
    info->LoadTexture([&](runtime::AssetPtr pic) { later += pic ? 1 : 0; });
  ASSERT_TRUE(test::StepUntil(driver, [&] { return later == 7; }));
  EXPECT_TRUE(http.RequestsTo("/activity").empty());
  core::EventManager::Activity_BannerLoaded.RemoveAll();
}

TEST_F(ActivityServer, TheGiftCodeGrantsATimedFrameKeptInTheBag) {
  // A fixed server clock makes the expiry times exact numbers that the test can compare.
  server.SetClock([] { return int64_t{1'800'000'000}; });
  LogIn("acc-frame");
  struct Case {
    const char* code;
    bool ok;
    int64_t seconds;
  };
  // The digits after the code are the seconds granted, and without digits it is 3600. Zero, a
  // negative number, another code and numbers that are too large are refused.
  const std::vector<Case> cases = {
      {"TIMEDFRAME5", true, 5},       {"TIMEDFRAME", true, 3600}, {"TIMEDFRAME0", false, 0},
      {"TIMEDFRAME-5", false, 0},     {"OTHER", false, 0},        {"TIMEDFRAME99999999", false, 0},
      {"TIMEDFRAME2592001", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<framework::RPCResp> reply;
    auto param = JObject::New();
    param->Add("code", std::string(c.code));
    ws->Req("Redeem.Use", param, [&](const framework::RPCResp& r) { reply = r; });
    ASSERT_TRUE(test::StepUntil(driver, [&] { return reply.has_value(); }));
    EXPECT_EQ(reply->Success(), c.ok);
    if (!c.ok) continue;
    auto grant = reply->Ret->AsArray()->Item(0);
    EXPECT_EQ(grant->Item("id")->AsInt(), 402);
    // validTime is a moment and not a duration: five seconds give 1800000005.
    EXPECT_EQ(grant->Item("validTime")->AsLong(), 1'800'000'000 + c.seconds);
  }
  // The last grant stands, and the next login's bag carries it.
  LogIn("acc-frame");
  json::JTokenPtr frame = login->Item("bag")->Item("402");
  EXPECT_EQ(frame->Item("amount")->AsInt(), 1);
  // The frame was granted twice, for 5 and for 3600 seconds. The second grant replaces the first:
  // the amount stays 1 and the time is not 3605.
  EXPECT_EQ(frame->Item("validTime")->AsLong(), 1'800'000'000 + 3600);
}

}  // namespace
}  // namespace xq::shop
