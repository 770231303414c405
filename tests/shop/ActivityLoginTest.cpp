// The whole client against the local game server on loopback: the login
// queries carry the activity list, and at 00:00 UTC+8 they run again and
// the sign-in and time-box badges ask their tests again.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/EventManager.h"
#include "core/client/RedPointSystem.h"
#include "core/links/ClientLink.h"
#include "core/links/Events.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "framework/storage/SecurityKeys.h"
#include "gameserver/GameServer.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "shop/ShopModules.h"
#include "shop/events/ActivityModel.h"
#include "support/LoopWait.h"
#include "support/TempResources.h"

namespace xq::shop {
namespace {

class ActivityLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    res_.Install();
    runtime::ResPaths paths = res_.paths();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    runtime::SetDataDir(res_.paths().persistentDataDir);
    framework::ResetSecurityKeys();
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, R"({"Config":{}})");
    host->SetReply("login", runtime::ScriptedHost::Reply::AtOnce,
                   R"({"openid":"activity-player","platform":"desktop"})");
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    gameserver::GameServer::Options o;
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
    runtime::Scene::Reset();
  }
  void TearDown() override {
    core::Client::Destroy();
    server.Stop();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    runtime::ClearDataDir();
    runtime::Scene::Reset();
  }
  bool LoggedIn() const {
    core::Client* c = core::Client::Ins();
    return c && c->Network && c->Network->IsLogin();
  }

  test::TempResources res_{"xq_activity_login"};
  runtime::ScopedMemoryPrefs prefs;
  runtime::TestDriver driver{0.25};
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
  gameserver::GameServer server;
};

TEST_F(ActivityLogin, TheQueriesRunAgainAtMidnightAndTheBadgesAskAgain) {
  // 23:59:50 UTC+8.
  driver.clock().SetUnixMillis(core::test::Utc8(2026, 3, 10, 23, 59, 50) * 1000);
  core::NeighbourFactories n;
  AddShopModules(n);
  core::ModuleFactories modules = core::CoreModules(n);
  const std::string url = server.Url();
  for (auto& m : modules) {
    if (m.field != "Network") continue;
    m.make = [url]() -> std::unique_ptr<core::BaseModule> {
      auto net = std::make_unique<core::NetworkModule>();
      net->UrlOverride = url;
      return net;
    };
  }
  core::Client* client = core::Client::Create(std::move(modules));
  ASSERT_NE(client, nullptr);
  client->Config->CanAutoLogin = true;
  client->Init({});
  ASSERT_TRUE(xq::test::StepUntil(
      driver, [&] { return LoggedIn(); }, 0));
  ASSERT_TRUE(xq::test::StepUntil(
      driver, [&] { return !server.Received("SignIn.GetState").empty(); }, 0));
  EXPECT_EQ(server.Received("Activity.Query").size(), 1u);
  ASSERT_NE(ActivityModel::Ins(), nullptr);
  EXPECT_EQ(ActivityModel::Ins()->Config().activityDict().size(), 7u) << "the server's own";

  // A badge for the sign-in and the time boxes, and the updates it hears.
  core::RedPointSystem::Register();
  runtime::GameObject* go = runtime::GameObject::Create("Red");
  auto* badge = go->AddComponent<core::RedPointSystem>();
  badge->TypeList = {core::RedPointEnum::Sign, core::RedPointEnum::TimeGift};
  std::vector<core::RedPointEnum> updates;
  core::EventManager::RedPoint_UpdateEvent.Register(
      [&](const core::ClientEvent&, const core::EventArgs& a) {
        updates.push_back(std::any_cast<core::RedPointEnum>(a.at(0)));
      });
  auto heard = [&](core::RedPointEnum kind) {
    return std::count(updates.begin(), updates.end(), kind) > 0;
  };

  // Past 00:00 UTC+8 the login queries run again, and their replies make the
  // badges of the sign-in and the time boxes ask their tests again.
  ASSERT_TRUE(xq::test::StepUntil(
      driver, [&] { return server.Received("Activity.Query").size() >= 2; }, 0.25, 30));
  ASSERT_TRUE(xq::test::StepUntil(
      driver,
      [&] { return heard(core::RedPointEnum::Sign) && heard(core::RedPointEnum::TimeGift); }, 0,
      10));
  EXPECT_GE(framework::TimeUtil::Timestamp(), core::test::Utc8(2026, 3, 11, 0, 0, 0));
  EXPECT_FALSE(go->activeSelf()) << "the models' tests answer false until their features come";
  EXPECT_GE(server.Received("TimeBox.Query").size(), 2u);
  // The second query sent what the first one brought.
  const std::string second = server.Received("Activity.Query").back().text;
  EXPECT_NE(second.find("[[1,1],[2,1],[3,1],[4,1],[5,1],[6,1],[7,1]]"), std::string::npos);
}

}  // namespace
}  // namespace xq::shop
