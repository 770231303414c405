#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/Localization.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/DataDir.h"
#include "shop/events/ActivityModel.h"

using namespace xq::shop;
using xq::framework::CacheFile;
using xq::framework::JsonLiteDB;
using xq::framework::LanguageEnum;
using xq::framework::Localization;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;

namespace {

// A data folder of its own, in English, for each test.
class ActivityCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("xq_activity_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    xq::runtime::SetDataDir(dir_);
    oldLang_ = Localization::Language();
    Localization::SetLanguage(LanguageEnum::en);
  }
  void TearDown() override {
    Localization::SetLanguage(oldLang_);
    xq::runtime::ClearDataDir();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  LanguageEnum oldLang_ = LanguageEnum::unkonwn;
};

}  // namespace

TEST_F(ActivityCache, InitLoadsTheHeldActivitiesAndTheLoginQueryListsThem) {
  ASSERT_EQ(ActivityConfig::Folder(), "Activity/en/");
  ASSERT_TRUE(CacheFile::Save("Activity/en/Index",
                              R"([{"ID": 3}, {"ID": 4}, {"ID": 5}, {"x": 1}, 6, {"ID": 7}])"));
  ASSERT_TRUE(CacheFile::Save("Activity/en/3", R"({"_id": 3, "version": 2, "title": "a"})"));
  // 4 has no file; 5 is damaged; 7 has no version.
  ASSERT_TRUE(CacheFile::Save("Activity/en/5", R"({"_id": 5, "vers)"));
  ASSERT_TRUE(CacheFile::Save("Activity/en/7", R"({"_id": 7})"));
  ASSERT_TRUE(CacheFile::Save("Activity/zh/Index", R"([{"ID": 9}])"));
  ASSERT_TRUE(CacheFile::Save("Activity/zh/9", R"({"_id": 9, "version": 1})"));

  TestDriver driver;
  RecordingNetwork net;
  ActivityModel model;
  LogCapture log;
  int done = 0;
  model.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 1);
  ASSERT_EQ(model.Config().Activities().size(), 1u);
  EXPECT_EQ(model.Config().Activities()[0].Document->Item("title")->AsString(), "a");
  EXPECT_EQ(log.Count(LogLevel::Error, "activity [5]"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "activity [7]"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "has no ID"), 2);

  xq::runtime::Spawn(model.Proxy()._LoginQuery());
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "Activity.Query");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"list":[[3,2]]})");
  net.calls.clear();
  xq::runtime::Spawn(model.Proxy()._OpenQuery());
  driver.Steps(2);
  EXPECT_TRUE(net.calls.empty());
}

TEST_F(ActivityCache, WithoutAnIndexNothingIsHeldAndTheQuerySendsAnEmptyList) {
  TestDriver driver;
  RecordingNetwork net;
  ActivityModel model;
  LogCapture log;
  model.Init(JsonLiteDB(), nullptr);
  EXPECT_TRUE(model.Config().Activities().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  xq::runtime::Spawn(model.Proxy()._LoginQuery());
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"list":[]})");
}

TEST_F(ActivityCache, AnUnreadableIndexIsLoggedAndHoldsNothing) {
  ASSERT_TRUE(CacheFile::Save("Activity/en/Index", R"({"ID": 3})"));
  ASSERT_TRUE(CacheFile::Save("Activity/en/3", R"({"_id": 3, "version": 2})"));
  ActivityModel model;
  LogCapture log;
  model.Init(JsonLiteDB(), nullptr);
  EXPECT_TRUE(model.Config().Activities().empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "index failed"), 1);
}
