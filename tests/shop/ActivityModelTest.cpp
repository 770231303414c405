#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/Localization.h"
#include "framework/rpc/RPCResp.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/DataDir.h"
#include "shop/events/ActivityModel.h"

using namespace xq::shop;
using xq::core::ClientLink;
using xq::core::EventManager;
using xq::framework::CacheFile;
using xq::framework::JsonLiteDB;
using xq::framework::LanguageEnum;
using xq::framework::Localization;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;

namespace {

// A data folder of its own, in English, for each test, and a test clock.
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
    ClientLink::SetClientExists(true);
    driver.clock().SetUnixMillis(kNow * 1000);
  }
  void TearDown() override {
    ClientLink::SetClientExists(false);
    Localization::SetLanguage(oldLang_);
    xq::runtime::ClearDataDir();
    std::filesystem::remove_all(dir_);
  }

  // An activity document with the required keys.
  static std::string Doc(int id, int version, int sortId = 0, int64_t begin = 0, int64_t end = 0,
                         const std::string& more = "") {
    return "{\"_id\":" + std::to_string(id) + ",\"version\":" + std::to_string(version) +
           ",\"sortId\":" + std::to_string(sortId) + ",\"beginTime\":" + std::to_string(begin) +
           ",\"endTime\":" + std::to_string(end) + more + "}";
  }
  // Applies a reply as a successful query answer.
  static void Answer(ActivityModel& model, const std::string& reply) {
    xq::framework::RPCResp resp(nullptr, std::nullopt, xq::json::JToken::Parse(reply), nullptr);
    model.Vo().DispatchReq(ActivityProxy::kQuery, resp);
  }
  static std::string Read(const std::string& path) {
    std::string text;
    CacheFile::Read(path, text);
    return text;
  }
  static std::vector<int> Ids(const std::vector<ActivityInfoPtr>& list) {
    std::vector<int> out;
    for (const auto& a : list) out.push_back(a->ID);
    return out;
  }

  static constexpr int64_t kNow = 1'800'000'000;
  std::filesystem::path dir_;
  LanguageEnum oldLang_ = LanguageEnum::unkonwn;
  TestDriver driver;
};

}  // namespace

TEST_F(ActivityCache, EveryKeySurvivesTheRoundTripInTheFixedOrder) {
  struct Case {
    const char* name;
    std::string doc;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"every key",
       R"({"gotoViewArgs":"a=1","_id":3,"version":2,"sortId":5,"title":"T","beginTime":10,)"
       R"("endTime":20,"image":"http://127.0.0.1:1/a.png","gotoType":1,"content":"C",)"
       R"("gotoViewName":"StoreBoard"})",
       R"({"_id":3,"version":2,"sortId":5,"title":"T","beginTime":10,"endTime":20,)"
       R"("image":"http://127.0.0.1:1/a.png","gotoType":1,"content":"C",)"
       R"("gotoViewName":"StoreBoard","gotoViewArgs":"a=1"})"},
      {"nulls and no picture",
       R"({"_id":4,"version":1,"sortId":0,"title":null,"beginTime":0,"endTime":0,"image":""})",
       R"({"_id":4,"version":1,"sortId":0,"title":null,"beginTime":0,"endTime":0,)"
       R"("image":null,"gotoType":0,"content":null,"gotoViewName":null,"gotoViewArgs":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActivityConfig config;
    config.InitConfig(JsonLiteDB());
    ASSERT_TRUE(config.AddActivity(3, *xq::json::JObject::Parse(c.doc), true));
    config.SaveIndex();
    const int id = config.activityDict().begin()->first;
    EXPECT_EQ(Read("Activity/en/" + std::to_string(id)), c.written);

    ActivityConfig again;
    again.InitConfig(JsonLiteDB());
    ActivityInfoPtr back = again.Item(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToJson()->ToString(), c.written);
    EXPECT_EQ(back->AdvPic != nullptr, id == 3);
    CacheFile::DeleteDir("Activity");
  }
}

TEST_F(ActivityCache, WithoutAPictureLoadTextureAnswersAtOnce) {
  ActivityInfo info(*xq::json::JObject::Parse(Doc(1, 1)));
  int calls = 0;
  info.LoadTexture([&](xq::runtime::AssetPtr pic) {
    calls++;
    EXPECT_EQ(pic, nullptr);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(info.isLoaded);
}

TEST_F(ActivityCache, ADamagedDocumentIsDeletedAndTheRestLoads) {
  ASSERT_TRUE(
      CacheFile::Save("Activity/en/Index", R"([{"ID": 3}, {"ID": 4}, {"ID": 5}, {"ID": 7}])"));
  ASSERT_TRUE(CacheFile::Save("Activity/en/3", Doc(3, 2, 0, 0, 0, R"(,"title":"a")")));
  // 4 has no file; 5 is cut short; 7 has no version.
  ASSERT_TRUE(CacheFile::Save("Activity/en/5", R"({"_id": 5, "vers)"));
  ASSERT_TRUE(
      CacheFile::Save("Activity/en/7", R"({"_id": 7, "sortId": 0, "beginTime": 0, "endTime": 0})"));
  ASSERT_TRUE(CacheFile::Save("Activity/zh/Index", R"([{"ID": 9}])"));
  ASSERT_TRUE(CacheFile::Save("Activity/zh/9", Doc(9, 1)));

  RecordingNetwork net;
  ActivityModel model;
  LogCapture log;
  int done = 0;
  model.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 1);
  ASSERT_EQ(model.Config().activityDict().size(), 1u);
  EXPECT_EQ(*model.Config().Item(3)->Title, "a");
  EXPECT_EQ(log.Count(LogLevel::Error, "Load local activity [5] cache failed! Delete the cache."),
            1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Load local activity [7] cache failed! Delete the cache."),
            1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[4]"), 0) << "a missing file is skipped silently";
  EXPECT_FALSE(CacheFile::IsFileExist("Activity/en/5"));
  EXPECT_FALSE(CacheFile::IsFileExist("Activity/en/7"));
  EXPECT_TRUE(CacheFile::IsFileExist("Activity/en/3"));
  EXPECT_EQ(Read("Activity/en/Index"), R"([{"ID": 3}, {"ID": 4}, {"ID": 5}, {"ID": 7}])")
      << "the index keeps its entries until the next write";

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
  RecordingNetwork net;
  ActivityModel model;
  LogCapture log;
  model.Init(JsonLiteDB(), nullptr);
  EXPECT_TRUE(model.Config().activityDict().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  xq::runtime::Spawn(model.Proxy()._LoginQuery());
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"list":[]})");
}

TEST_F(ActivityCache, ADamagedIndexClearsTheWholeActivityFolder) {
  for (const char* index : {R"({"ID": 3})", R"([{"ID": 3}, {"x": 1}])", R"([{"ID": 3}, 6])",
                            R"([{"ID": "3"}])", "[{\"ID\":"}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(CacheFile::Save("Activity/en/Index", index));
    ASSERT_TRUE(CacheFile::Save("Activity/en/3", Doc(3, 2)));
    ASSERT_TRUE(CacheFile::Save("Activity/zh/Index", R"([{"ID": 9}])"));
    ASSERT_TRUE(CacheFile::Save("Activity/123456", "picture"));
    ActivityModel model;
    LogCapture log;
    model.Init(JsonLiteDB(), nullptr);
    EXPECT_TRUE(model.Config().activityDict().empty());
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Load local activity index failed! Clear all local cache."), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Activity"));
  }
}

TEST_F(ActivityCache, RepliesAddReplaceAndDropAndTheIndexIsWrittenOnlyOnAChange) {
  struct Case {
    const char* name;
    std::vector<int> held;
    std::string reply;
    std::vector<int> after;
    bool indexWritten;
    int missingLogs;
  };
  const std::vector<Case> cases = {
      {"12 added, 7 null and not held",
       {},
       "{\"12\":" + Doc(12, 1) + ",\"7\":null}",
       {12},
       true,
       1},
      {"7 alone, not held", {}, R"({"7":null})", {}, false, 1},
      {"a held one dropped", {7, 8}, R"({"7":null})", {8}, true, 0},
      {"a newer version replaces", {7}, "{\"7\":" + Doc(7, 5) + "}", {7}, true, 0},
      {"any other value drops", {7}, R"({"7":3})", {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CacheFile::DeleteDir("Activity");
    ActivityModel model;
    model.Init(JsonLiteDB(), nullptr);
    for (int id : c.held)
      model.Config().AddActivity(id, *xq::json::JObject::Parse(Doc(id, 1)), true);
    int found = 0;
    EventManager::Activity_FindActivity.Register(
        [&](const xq::core::ClientEvent&, const xq::core::EventArgs&) { found++; });
    LogCapture log;
    Answer(model, c.reply);
    std::vector<int> ids;
    for (const auto& [id, info] : model.Config().activityDict()) ids.push_back(id);
    EXPECT_EQ(ids, c.after);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, " not exists!"), c.missingLogs);
    EXPECT_EQ(CacheFile::IsFileExist("Activity/en/Index"), c.indexWritten);
    for (int id : c.after) EXPECT_TRUE(CacheFile::IsFileExist("Activity/en/" + std::to_string(id)));
    for (int id : c.held) {
      const bool kept = std::find(c.after.begin(), c.after.end(), id) != c.after.end();
      EXPECT_EQ(CacheFile::IsFileExist("Activity/en/" + std::to_string(id)), kept) << id;
    }
    if (c.indexWritten) {
      std::string index = "[";
      for (int id : c.after)
        index += (index.size() > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(id) + "}";
      EXPECT_EQ(Read("Activity/en/Index"), index + "]");
    }
    EventManager::Activity_FindActivity.RemoveAll();
  }
}

TEST_F(ActivityCache, AMemberThatIsNoDecimalIdIsSkippedAndTheRestApplies) {
  ActivityModel model;
  model.Init(JsonLiteDB(), nullptr);
  LogCapture log;
  Answer(model, "{\"x1\":" + Doc(1, 1) +
                    ",\"\":null,\"2.5\":null,\"99999999999\":null,\"12\":" + Doc(12, 1) + "}");
  EXPECT_NE(model.Config().Item(12), nullptr);
  EXPECT_EQ(model.Config().activityDict().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "is no activity id; skipped"), 4);
  EXPECT_EQ(Read("Activity/en/Index"), R"([{"ID":12}])");
}

TEST_F(ActivityCache, AMalformedDocumentInAReplyKeepsTheHeldOne) {
  ActivityModel model;
  model.Init(JsonLiteDB(), nullptr);
  Answer(model, "{\"7\":" + Doc(7, 1, 0, 0, 0, R"(,"title":"old")") + "}");
  LogCapture log;
  Answer(model, R"({"7":{"_id":7,"version":"two"}})");
  ASSERT_NE(model.Config().Item(7), nullptr);
  EXPECT_EQ(*model.Config().Item(7)->Title, "old");
  EXPECT_EQ(log.Count(LogLevel::Error, "activity 7 cannot be read"), 1);
}

TEST_F(ActivityCache, AFailedReplyChangesNothingAndFiresNothing) {
  ActivityModel model;
  model.Init(JsonLiteDB(), nullptr);
  int found = 0;
  EventManager::Activity_FindActivity.Register(
      [&](const xq::core::ClientEvent&, const xq::core::EventArgs&) { found++; });
  xq::framework::RPCResp resp(nullptr, std::string("busy"),
                              xq::json::JToken::Parse("{\"1\":" + Doc(1, 1) + "}"), nullptr);
  model.Vo().DispatchReq(ActivityProxy::kQuery, resp);
  EXPECT_TRUE(model.Config().activityDict().empty());
  EXPECT_EQ(found, 0);
  EventManager::Activity_FindActivity.RemoveAll();
}

TEST_F(ActivityCache, TheShownActivitiesAreFilteredAndOrdered) {
  ActivityModel model;
  model.Init(JsonLiteDB(), nullptr);
  const std::string ads = R"(,"gotoType":1,"gotoViewName":"RemoveAdsDialog")";
  Answer(model,
         "{"
         "\"1\":" +
             Doc(1, 1, 2, kNow - 100, 0) +
             ","  // no end
             "\"2\":" +
             Doc(2, 1, 1, kNow + 10, 0) +
             ","  // not begun
             "\"3\":" +
             Doc(3, 1, 1, kNow - 100, kNow) +
             ","  // ended now
             "\"4\":" +
             Doc(4, 1, 1, kNow - 50, kNow + 10) +
             ","  // later start
             "\"5\":" +
             Doc(5, 1, 1, kNow - 100, kNow + 10) +
             ","
             "\"6\":" +
             Doc(6, 1, 1, kNow - 100, kNow + 10) +
             ","  // same start, larger id
             "\"8\":" +
             Doc(8, 1, 0, kNow - 100, 0, ads) + "}");
  EXPECT_EQ(Ids(model.GetAllShowActivity(true)), (std::vector<int>{8, 4, 6, 5, 1}));
  EXPECT_EQ(Ids(model.GetAllShowActivity(false)), (std::vector<int>{4, 6, 5, 1}));
  EXPECT_EQ(model.Config().Item(2)->GetState(), ActivityState::Before);
  EXPECT_EQ(model.Config().Item(3)->GetState(), ActivityState::Ended);
  EXPECT_EQ(model.Config().Item(4)->GetState(), ActivityState::Started);
  model.Config().Item(4)->_IsShow = false;
  EXPECT_EQ(Ids(model.GetAllShowActivity(false)), (std::vector<int>{6, 5, 1}));
}

TEST_F(ActivityCache, BannersCountAsLoadedOnceEveryPictureWasDelivered) {
  ActivityModel model;
  model.Init(JsonLiteDB(), nullptr);
  int loaded = 0;
  EventManager::Activity_BannerLoaded.Register(
      [&](const xq::core::ClientEvent&, const xq::core::EventArgs&) { loaded++; });
  model.CheckBannerLoading();
  EXPECT_EQ(loaded, 1) << "none held";
  Answer(model, "{\"1\":" + Doc(1, 1) + ",\"2\":" + Doc(2, 1) + "}");
  model.CheckBannerLoading();
  EXPECT_EQ(loaded, 1);
  model.Config().Item(1)->LoadTexture(nullptr);
  model.CheckBannerLoading();
  EXPECT_EQ(loaded, 1);
  model.Config().Item(2)->LoadTexture(nullptr);
  model.CheckBannerLoading();
  EXPECT_EQ(loaded, 2);
  EventManager::Activity_BannerLoaded.RemoveAll();
}
