/*
 * Starts a real client with the core modules on a scripted host and checks how the login module
 * ties them together. The fixture prepares the data folder, keys and host first, then creates the
 * client and starts the needed modules one by one, native first and login last. The tests then
 * push events from the network side or the host side and look at what reached analytics, the
 * player or the host. Much of this state is global, so TearDown has to put it back for the next
 * test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/audio/AnalytcsModule.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/login/LoginModule.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/PlayerModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "support/LoopWait.h"

namespace xq::core {
namespace {

namespace fs = std::filesystem;
using framework::OrrinCenter;

// The login module inside a client of the core's modules, on a scripted host.
class LoginModuleWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs apart, and the counter keeps tests within one
    // process apart, so no two share a data folder.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("xq-login-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
    runtime::SetDataDir(dir_);
    OrrinCenter::SetReachability([] { return false; });
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::ResetHost();
    // The former host is remembered because the installed host is process-wide and TearDown must
    // give it back.
    previousHost_ = runtime::InstallHost(host);
    host->SetResult("getDeviceID", "dev-9");
    // The reply is scripted before the client exists, because starting the native module asks the
    // host for "init" and its done callback waits on the answer.
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    // No "Data" in an empty assets folder: Init creates the modules and starts
    // none of them, so each starts here by hand.
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = dir_.string();
    runtime::ResManager::Reset(paths);
    client = Client::Create(CoreModules({}));
    ASSERT_TRUE(client);
    client->Init({}, [](const std::string&) {});
    ASSERT_TRUE(client && client->Login && client->Native && client->Network && client->Player);
    bool native = false;
    client->Native->Init(db, [&] { native = true; });
    // The native module may finish in a later step, so the driver has to run the loop here; the
    // login module below must be done when its Init returns.
    ASSERT_TRUE(test::StepUntil(driver, [&] { return native; }));
    client->Analytcs->Init(db, [] {});
    client->Player->Init(db, [] {});
    bool done = false;
    client->Login->Init(db, [&] { done = true; });
    ASSERT_TRUE(done);
  }
  // The client goes first, while the host, keys and data folder that its modules use are still in
  // place; the folder itself is removed last.
  void TearDown() override {
    Client::Destroy();
    runtime::ResManager::Drop();
    OrrinCenter::Destroy();
    OrrinCenter::SetReachability({});
    runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
    framework::ResetSecurityKeys();
    runtime::ClearDataDir();
    fs::remove_all(dir_);
  }

  runtime::TestDriver driver;
  runtime::ScopedMemoryPrefs prefs;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  framework::JsonLiteDB db;
  Client* client = nullptr;

 private:
  fs::path dir_;
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

TEST_F(LoginModuleWiringTest, ConnectTellsAnalyticsTheAccountUntilTheModuleIsDestroyed) {
  EXPECT_FALSE(client->Login->UseRuvel());
  std::string before = OrrinCenter::CurUid;
  // An ID of 0 means that no account is logged in, so the connect event must leave the analytics
  // user as it was.
  client->Player->Me()->ID = 0;
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, before) << "no account yet";
  client->Player->Me()->ID = 42;
  client->Player->Me()->Name = "Wang";
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, "42");
  // Destroying the module must take its handler off the static connect event. The account is then
  // 43, and analytics staying at 42 shows that the handler no longer runs.
  client->Login->Destroy();
  client->Player->Me()->ID = 43;
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(OrrinCenter::CurUid, "42");
}

TEST_F(LoginModuleWiringTest, HostLogoutLogsOutOfTheServer) {
  client->Network->Token = "tok";
  host->Event("User.Logout", "");
  EXPECT_TRUE(client->Player->LoginOut);
  EXPECT_FALSE(client->Network->Token);
}

TEST_F(LoginModuleWiringTest, TheNetworkModuleAsksTheHostPlatformLogin) {
  ASSERT_TRUE(client->Network->Links.Login);
  // The true arrives at the host as autoVisitor, and the device id is the one scripted in SetUp.
  client->Network->Links.Login(true, [](json::JObjectPtr) {});
  auto calls = host->Calls("login");
  ASSERT_EQ(calls.size(), 1u);
  json::JObjectPtr ext = json::JObject::OptParse(calls[0].Arg(0));
  EXPECT_TRUE((*ext)["autoVisitor"]->OptBool(false));
  EXPECT_EQ((*ext)["deviceid"]->OptString(), "dev-9");
}

}  // namespace
}  // namespace xq::core
