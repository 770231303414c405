/*
 * Runs the house-ad client against an HTTP service on loopback: fetching an ad, claiming its
 * reward, loading its picture and opening its dialog. The client answers through callbacks, so the
 * fixture's helpers wrap a call and step the driver until the callback has fired. Requests go to
 * the base URL that SetUp installs, and a test picks the next answer by replacing a route or
 * calling SetAd on the service. Pictures are cached on disk below the resource manager's
 * persistent directory, so each test works in a folder named after itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "core/ads/RuvelAdInfo.h"
#include "core/ads/RuvelAds.h"
#include "gameserver/AdOrderServices.h"
#include "gameserver/HttpServices.h"
#include "support/LoopWait.h"

using namespace xq::core;
using xq::core::test::AdsFixture;
using xq::gameserver::AdOrderServices;
using xq::gameserver::HttpServiceReply;
using xq::gameserver::HttpServiceRequest;
using xq::gameserver::HttpServices;
using xq::test::StepUntil;
namespace fs = std::filesystem;

namespace {

// The house-ad client against the game server's house-ad service on
// loopback, with its picture cache in a folder of its own.
class HouseAds : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(http.Start());
    RuvelAds::SetBaseUrl(http.Url());
    client->Config->RuvelAppID = "ruvel-app";
    dataDir = fs::temp_directory_path() /
              ("xq_houseads_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that ended before TearDown may have left pictures here; one of them would turn an
    // expected download into a cache hit and spoil the request counts.
    fs::remove_all(dataDir);
    // Starts from the current paths and changes one field, so the other resource folders stay as
    // the base fixture set them.
    xq::runtime::ResPaths paths = xq::runtime::ResManager::Ins().paths();
    paths.persistentDataDir = dataDir.string();
    xq::runtime::ResManager::Reset(paths);
  }
  void TearDown() override {
    // The service was built on http, so it goes before http stops. The base URL is static and
    // would otherwise carry this test's address into the next one.
    services.reset();
    http.Stop();
    RuvelAds::SetBaseUrl("");
    AdsFixture::TearDown();
    fs::remove_all(dataDir);
  }

  struct Fetch {
    bool ok = false;
    std::shared_ptr<RuvelAdInfo> info;
    std::string error;
  };
  // The callback writes to a local, so the helper keeps stepping until it has run. With no answer
  // in time the test is marked failed and the caller gets a default Fetch: ok false, info null.
  Fetch GetAd(RuvelAds& ads) {
    std::optional<Fetch> got;
    ads.GetAd([&](bool ok, std::shared_ptr<RuvelAdInfo> info, const std::string& error) {
      got = Fetch{ok, info, error};
    });
    EXPECT_TRUE(StepUntil(driver, [&] { return got.has_value(); }));
    return got.value_or(Fetch{});
  }
  // An empty result means the callback never came, false means the claim was turned down.
  // Comparing with false therefore also checks that an answer arrived.
  std::optional<bool> Claim(RuvelAdInfo& info) {
    std::optional<bool> got;
    info.GetReward([&](bool r) { got = r; });
    EXPECT_TRUE(StepUntil(driver, [&] { return got.has_value(); }));
    return got;
  }
  // The callback carries no result: it fires after a failed download too, so callers look at
  // ADTexture to learn the outcome.
  void LoadPicture(RuvelAdInfo& info) {
    bool done = false;
    info.LoadADTextureAysnc([&] { done = true; });
    EXPECT_TRUE(StepUntil(driver, [&] { return done; }));
  }

  // Declared before services, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  HttpServices http;
  std::optional<AdOrderServices> services{std::in_place, http};
  fs::path dataDir;
};

// The service's answer codes as the client reports them.
TEST_F(HouseAds, ServiceAnswers) {
  struct Row {
    int status;
    const char* body;
    bool ok;
    const char* error;
  };
  // The HTTP status is 200 throughout, so the body alone decides. Code 1 with an object as data is
  // an ad, another code reports its msg, and a body or data of the wrong shape gives one fixed
  // text.
  const std::vector<Row> rows = {
      {200, R"({"code":1,"data":{"id":7,"type":2,"url":"https://a/b","img":""},"msg":""})", true,
       ""},
      {200, R"({"code":0,"data":null,"msg":"暂无广告"})", false, "暂无广告"},
      {200, R"({"code":2,"msg":"app_id 无效"})", false, "app_id 无效"},
      {200, "not json", false, "返回值为空"},
      {200, "", false, "返回值为空"},
      {200, "[1,2]", false, "返回值为空"},
      {200, R"({"code":1,"data":"text","msg":""})", false, "返回值为空"},
  };
  // One client serves all rows, so the ad of the first row, id 7 and type 2, has to outlive the
  // six failures after it to pass the checks below the loop.
  RuvelAds ads;
  for (const Row& r : rows) {
    const std::string body = r.body;
    const int status = r.status;
    http.Route("/api/Adv/get_adv", [body, status](const HttpServiceRequest&) {
      return HttpServiceReply::Json(body, status);
    });
    Fetch f = GetAd(ads);
    EXPECT_EQ(f.ok, r.ok) << r.body;
    EXPECT_EQ(f.error, r.error) << r.body;
    EXPECT_EQ(f.info != nullptr, r.ok) << r.body;
  }
  ASSERT_TRUE(ads.AdInfo);
  EXPECT_EQ(ads.AdInfo->ID, 7);  // a failed fetch keeps the last ad
  EXPECT_EQ(ads.AdInfo->ADType, RuvelAdType::View);
  // The address can also come from the configuration.
  RuvelAds::SetBaseUrl("");
  SetConfig(RuvelAds::kUrlSetting, "\"" + http.Url("/") + "\"");
  EXPECT_EQ(RuvelAds::BaseUrl(), http.Url());
  // The last row's handler is still on the route. Getting its error text, and not a transport
  // error, shows that the request reached the service through the configured address.
  EXPECT_EQ(GetAd(ads).error, "返回值为空");
  // A transport failure reports the transport's text.
  http.Stop();
  Fetch f = GetAd(ads);
  EXPECT_FALSE(f.ok);
  EXPECT_FALSE(f.error.empty());
}

TEST_F(HouseAds, FetchAndRewardClaimedOncePerAd) {
  RuvelAds ads;
  Fetch f = GetAd(ads);
  ASSERT_TRUE(f.ok) << f.error;
  ASSERT_TRUE(f.info);
  EXPECT_EQ(f.info->ID, 1);
  EXPECT_EQ(f.info->ADType, RuvelAdType::Install);
  EXPECT_FALSE(f.info->IsRewarded);
  // The picture folder is the persistent directory plus /ADImages/ plus the ad's id, so two ads
  // with different ids do not share one.
  EXPECT_EQ(f.info->texturePath, dataDir.string() + "/ADImages/1");
  auto sent = http.RequestsTo("/api/Adv/get_adv");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Form("app_id"), "ruvel-app");
  EXPECT_EQ(sent[0].Form("udid"), NativeModule::GetDeviceID());

  EXPECT_EQ(Claim(*f.info), true);
  EXPECT_TRUE(f.info->IsRewarded);
  EXPECT_EQ(http.RequestsTo("/api/Adv/get_adv_reward").at(0).Form("adv_id"), "1");
  // The next fetch knows it was rewarded; a second claim gives nothing.
  Fetch again = GetAd(ads);
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.info->IsRewarded);
  EXPECT_EQ(Claim(*again.info), false);

  // A claim the service refuses shows its text.
  AdOrderServices::HouseAd other;
  other.id = 2;
  // The held ad still has id 1 while the service now offers id 2, so this claim names an ad the
  // service no longer has.
  services->SetAd(other);
  screens.tips.clear();
  EXPECT_EQ(Claim(*again.info), false);
  EXPECT_EQ(screens.tips, (std::vector<std::string>{"广告不存在"}));
  // The image address is spliced in because it contains the port of this run. The type is written
  // as its number, 1 for Install.
  EXPECT_EQ(again.info->ToJson()->ToString(),
            R"({"id":1,"type":1,"url":"https://example.com/app","img":")" + again.info->ImageUrl +
                R"(","rewarded":true})");
}

TEST_F(HouseAds, PictureIsDownloadedCachedAndGivesTheQRCode) {
  RuvelAds ads;
  Fetch f = GetAd(ads);
  ASSERT_TRUE(f.ok);
  // rfind with position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(f.info->ImageUrl.rfind("http://127.0.0.1:", 0), 0u);  // loopback: allowed
  LoadPicture(*f.info);
  ASSERT_TRUE(f.info->ADTexture);
  EXPECT_TRUE(f.info->QRCodeTexture.ok());
  EXPECT_EQ(http.RequestsTo(AdOrderServices::kImagePath).size(), 1u);
  EXPECT_TRUE(fs::is_directory(f.info->texturePath));
  EXPECT_FALSE(fs::is_empty(f.info->texturePath));

  // The same ad again: the picture comes from the cache, now or later.
  RuvelAdInfo cached(*f.info->ToJson());
  // Loads without a callback and is checked with no driver step in between, which works because
  // the picture is already on disk.
  cached.LoadADTexture();
  EXPECT_TRUE(cached.ADTexture);
  EXPECT_TRUE(cached.QRCodeTexture.ok());
  RuvelAdInfo later(*f.info->ToJson());
  LoadPicture(later);
  EXPECT_TRUE(later.ADTexture);
  EXPECT_EQ(http.RequestsTo(AdOrderServices::kImagePath).size(), 1u);
}

TEST_F(HouseAds, PicturesOnlyOverHttpsAndFailedDownloadsLeaveNoPicture) {
  struct Row {
    const char* img;
    bool allowed;
  };
  for (const Row& r :
       {Row{"https://cdn.example.com/a.png", true}, Row{"HTTPS://cdn.example.com/a.png", true},
        Row{"http://127.0.0.1:8080/a.png", true}, Row{"http://localhost/a.png", true},
        Row{"http://[::1]:80/a.png", true}, Row{"http://cdn.example.com/a.png", false},
        Row{"http://127.0.0.1.example.com/a.png", false},
        Row{"http://user@evil.example/@127.0.0.1/", false}, Row{"ftp://127.0.0.1/a.png", false},
        Row{"file:///etc/passwd", false}, Row{"https:///a.png", false}}) {
    EXPECT_EQ(RuvelAdInfo::ImageUrlAllowed(r.img), r.allowed) << r.img;
  }

  // Refused before any request: plain HTTP to another host.
  auto plain = xq::json::JObject::Parse(R"({"id":5,"type":1,"url":"https://a","img":"http://)" +
                                        std::string("cdn.example.com/a.png") + R"("})");
  RuvelAdInfo refused(*plain);
  bool done = false;
  refused.LoadADTextureAysnc([&] { done = true; });
  EXPECT_TRUE(done);  // at once: no download was started
  EXPECT_EQ(xq::framework::DownloadTexture::InFlight(), 0u);
  driver.Steps(2);
  EXPECT_FALSE(refused.ADTexture);
  EXPECT_FALSE(refused.QRCodeTexture.ok());

  // A download that fails or is not a picture: nothing shown, nothing cached.
  http.Route("/bad.png",
             [](const HttpServiceRequest&) { return HttpServiceReply::Text("not a picture"); });
  // The first path answers with text that is no image, the second has no route. Both ads use id 6
  // and so share a folder, where a file left by the first would show up in the second check.
  for (const std::string path : {"/bad.png", "/missing.png"}) {
    auto j = xq::json::JObject::New();
    j->Add("id", 6);
    j->Add("url", "https://a");
    j->Add("img", http.Url(path));
    RuvelAdInfo info(*j);
    LoadPicture(info);
    EXPECT_FALSE(info.ADTexture) << path;
    EXPECT_FALSE(info.QRCodeTexture.ok()) << path;
    EXPECT_TRUE(!fs::exists(info.texturePath) || fs::is_empty(info.texturePath)) << path;
  }
}

TEST_F(HouseAds, ShowRuvelAdOnlyInTelevisionBuilds) {
  std::vector<bool> rewards;
  int opened = 0;
  AdsModule::OpenRuvelAdDialog = [&](std::function<void(bool)> onReward) {
    opened++;
    onReward(true);
  };
  // Outside TV mode the callback is not called either: an answer here would be an extra entry in
  // rewards, which must end as true, false.
  ads->ShowRuvelAd([&](bool r) { rewards.push_back(r); });
  driver.Steps(2);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(http.Requests().empty());

  client->Config->TVMode = true;
  // In TV mode this starts the first fetch, and the ad appears once the reply has been stepped
  // through.
  ads->Ready();
  ASSERT_TRUE(ads->GetRuvelAds());
  ASSERT_TRUE(StepUntil(driver, [&] { return ads->RuvelAdInfo() != nullptr; }));
  EXPECT_TRUE(ads->IsRuvelAdReady());
  ads->ShowRuvelAd([&](bool r) { rewards.push_back(r); });
  EXPECT_EQ(opened, 1);
  // No ad to fetch: the service's text and no reward.
  services->SetAd(std::nullopt);
  // Marks the held ad as used up, so the next call has to fetch a new one instead of opening the
  // dialog again.
  ads->RuvelAdInfo()->IsRewarded = true;
  screens.tips.clear();
  ads->ShowRuvelAd([&](bool r) { rewards.push_back(r); });
  ASSERT_TRUE(StepUntil(driver, [&] { return rewards.size() == 2; }));
  EXPECT_EQ(rewards, (std::vector<bool>{true, false}));
  EXPECT_EQ(screens.tips, (std::vector<std::string>{"暂无广告"}));
  // The hook is static and its lambda refers to the local counter, so it is cleared before that
  // goes out of scope.
  AdsModule::OpenRuvelAdDialog = nullptr;
}

}  // namespace
