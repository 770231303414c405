#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "StartUpFixture.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/links/ClientLink.h"
#include "core/start/Services.h"
#include "core/start/StartBoard.h"
#include "core/start/UpgradeOldVersion.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/crypto/Base64.h"

namespace xq::core::testing {
namespace {

using framework::PlayerPrefsAES;
using runtime::LogLevel;
using runtime::PlayerPrefs;

class StartUpServices : public StartUpFixture {
 protected:
  ~StartUpServices() override {
    Services::ServiceList.clear();
    ModMenu::passUpdateTime = 0;
    ClientLink::SetLoggedIn(false);
  }
  // Stores a value the way the previous app version did.
  static void StoreOld(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(
        framework::MD5Util::GetMD5(key),
        runtime::Base64Encode(std::string(UpgradeOldVersion::KEY_SAVE_CODE) + value));
  }
  // A device on which the previous version ran and kept coins and progress;
  // its account is out of the way.
  static void OldDevice() {
    StoreOld("localUdid", "udid-1");
    StoreOld("coinsnum", "300");
    for (int i = 0; i < 95; i++) StoreOld("playover" + std::to_string(i), "1");
    PlayerPrefsAES::SetBool(UpgradeOldVersion::kOldAccountImport, true);
  }
  // The app's own start links, with the fixture's fakes where the app would
  // reach the real network and lobby.
  void UseTheAppsImportHook() {
    StartLinks saved = StartLinks::Ins();
    MenuScene::Register({});
    StartLinks::Action upgrade = StartLinks::Ins().Upgrade;
    StartLinks::Ins() = saved;
    StartLinks::Ins().Upgrade = upgrade;
  }
};

TEST_F(StartUpServices, TheServicesObjectIsMadeOnceTheClientIsReady) {
  Start();
  runtime::GameObject* o = runtime::GameObject::Find(Services::kObjectName);
  ASSERT_NE(o, nullptr);
  EXPECT_NE(o->GetComponent<Services>(), nullptr);
  ASSERT_NE(Client::Ins()->Ads, nullptr);
  EXPECT_EQ(Services::Ad(), &Client::Ins()->Ads->Service);
  // The ad service has nothing to save: the list stays empty.
  EXPECT_TRUE(Services::ServiceList.empty());
}

TEST_F(StartUpServices, SavingAsksEveryListedServiceInOrderAndGoesOnPastAFailure) {
  struct Recorder final : IService {
    Recorder(std::vector<std::string>& out, std::string name, bool fail)
        : out(out), name(std::move(name)), fail(fail) {}
    void Save() override {
      out.push_back(name);
      if (fail) throw std::runtime_error("disk full");
    }
    std::vector<std::string>& out;
    std::string name;
    bool fail;
  };
  std::vector<std::string> saved;
  Services::ServiceList = {std::make_shared<Recorder>(saved, "a", false),
                           std::make_shared<Recorder>(saved, "b", true), nullptr,
                           std::make_shared<Recorder>(saved, "c", false)};
  Services::SaveServices();
  EXPECT_EQ(saved, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(log.Contains("disk full"));
  Services::ServiceList.clear();
  Services::SaveServices();
  EXPECT_EQ(saved.size(), 3u);
}

TEST_F(StartUpServices, UpdateListenerPaths) {
  // A restart reloads the menu scene, whose new root starts a new client.
  int restarts = 0;
  runtime::Scene::Ins().RegisterScene(MenuScene::kSceneName, [&] {
    restarts++;
    menu = MenuScene::Build(false);
  });
  bool inMainBoard = false;
  StartLinks::Ins().InMainBoard = [&] { return inMainBoard; };
  Start();
  ui.time().Run(100);
  const int64_t now = framework::TimeUtil::Timestamp();
  ASSERT_GT(now, 0);

  struct Case {
    const char* what;
    int hasPatch;
    bool inMainBoard;
    int hasPatchAfter;
    int restarts;
  };
  const Case passes[] = {
      {"nothing new, no patch", 0, true, 0, 0},
      {"a downloading patch is ready, elsewhere than the main board", 1, false, 2, 0},
      {"a downloading patch is ready on the main board: restart", 1, true, 0, 1},
      {"a ready patch waits for the main board", 2, false, 2, 0},
  };
  for (const Case& c : passes) {
    SCOPED_TRACE(c.what);
    restarts = 0;
    ModMenu::passUpdateTime = 0;
    menu->hasPatch = c.hasPatch;
    inMainBoard = c.inMainBoard;
    menu->OnPassUpdate();
    EXPECT_EQ(ModMenu::passUpdateTime, now) << "the test clock's time";
    EXPECT_EQ(menu->hasPatch, c.hasPatchAfter);
    ui.Steps(2);
    EXPECT_EQ(restarts, c.restarts);
  }

  // A main update opens its download and changes nothing here.
  restarts = 0;
  menu->hasPatch = 0;
  menu->OnFindMainUpdate();
  ui.Steps(2);
  EXPECT_EQ(menu->hasPatch, 0);
  EXPECT_EQ(restarts, 0);

  // A patch downloads; the next pass makes it ready and the main board's
  // return applies it.
  inMainBoard = false;
  menu->OnFindPatchUpdate("v2 fixes", 1.5f);
  EXPECT_TRUE(log.Contains("Find patch: v2 fixes, 1.5"));
  EXPECT_EQ(menu->hasPatch, 1);
  menu->OnPassUpdate();
  EXPECT_EQ(menu->hasPatch, 2);
  ui.Steps(2);
  EXPECT_EQ(restarts, 0);
  inMainBoard = true;
  menu->RestartIfUpdate();
  EXPECT_EQ(menu->hasPatch, 0);
  ui.Steps(2);
  EXPECT_EQ(restarts, 1);
  ASSERT_TRUE(Client::IsInited());

  menu->OnError("no route");
  EXPECT_EQ(log.Count(LogLevel::Error, "热更新出错: no route"), 1);
}

// The import of the previous version's data is the first step once the client
// is ready, before the start board shows.
TEST_F(StartUpServices, TheImportRunsAtStartWhenLoggedInAndElseWaitsForTheLogin) {
  struct Case {
    const char* what;
    bool loggedIn;
    size_t coinRequests;
    bool imported;
  };
  const Case cases[] = {
      {"logged in", true, 1, true},
      // A request without a login is refused at once: the coins must stay
      // for the first login's import.
      {"not logged in", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    OldDevice();
    core::test::FakeNetwork server;
    // Without a login the network module refuses every request at once.
    server.Script("User.GetAdCoinReward",
                  c.loggedIn ? core::test::Outcome::Success : core::test::Outcome::Refusal,
                  R"({"id":10,"amount":300})");
    ClientLink::SetLoggedIn(c.loggedIn);
    UseTheAppsImportHook();
    Start();
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(server.Of("User.GetAdCoinReward").size(), c.coinRequests);
    EXPECT_EQ(PlayerPrefsAES::GetBool(UpgradeOldVersion::kOldImport, false), c.imported);
    EXPECT_EQ(log.Contains("旧版本数据在登录后导入"), !c.loggedIn);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
  }
}

}  // namespace
}  // namespace xq::core::testing
