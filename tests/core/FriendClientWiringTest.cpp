#include <gtest/gtest.h>

#include <string>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/FriendLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::core {
namespace {

// The client with its real network module hands the friends module the
// server's clock and the old-version import its login entry.
TEST(FriendClientWiring, TheNetworkModuleGivesTheServerClockAndTheLoginEntry) {
  runtime::LogCapture quiet;
  runtime::TestDriver driver{0.25};
  runtime::ScopedMemoryPrefs prefs;
  runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  runtime::ResManager::Reset(paths);
  framework::ResetSecurityKeys();

  Client* client = Client::Create(CoreModules({}));
  ASSERT_TRUE(client);
  client->Init({});
  driver.Steps(2);
  ASSERT_TRUE(client->Network && client->Friend && client->Player);
  EXPECT_TRUE(static_cast<bool>(client->Network->Links.MergeAccount));

  // Before any login the device clock stands in.
  EXPECT_EQ(FriendLinks::Now(), framework::TimeUtil::Timestamp());
  // A server a day ahead of the device, seen 10 s ago.
  int64_t now = framework::TimeUtil::Timestamp();
  client->Network->ServerTime = now + 86400 - 10;
  client->Network->RefreshServerTime = now - 10;
  EXPECT_EQ(FriendLinks::Now(), now + 86400);

  Client::Destroy();
  EXPECT_FALSE(static_cast<bool>(FriendLinks::Ins().ServerNow));
  runtime::ResManager::Drop();
  framework::ResetSecurityKeys();
}

}  // namespace
}  // namespace xq::core
