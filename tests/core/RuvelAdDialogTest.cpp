// The house-ad dialog on the menu stack of a television build, with the
// shipped layout and texts, against the game server's house-ad service on
// loopback.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/ads/AdsModule.h"
#include "core/ads/RuvelAdDialog.h"
#include "core/ads/RuvelAdInfo.h"
#include "core/ads/RuvelAds.h"
#include "core/links/PlayerLinks.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/focus/FocusManager.h"
#include "gameserver/AdOrderServices.h"
#include "gameserver/HttpServices.h"
#include "support/LoopWait.h"

namespace xq::core::testing {
namespace {

using gameserver::AdOrderServices;
using gameserver::HttpServices;
namespace fs = std::filesystem;

class RuvelAdDialogTest : public StartUpFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(http.Start());
    RuvelAds::SetBaseUrl(http.Url());
    dataDir = fs::temp_directory_path() /
              ("xq_ruveldialog_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dataDir);
    runtime::ResPaths paths = runtime::ResManager::Ins().paths();
    paths.persistentDataDir = dataDir.string();
    runtime::ResManager::Reset(paths);
    framework::UiTextures::SetUploader([this](int w, int h, const std::vector<runtime::Color32>&) {
      return runtime::TextureRef{++uploads, w, h};
    });
    PlayerLinks::Ins().Tip = [this](const std::string& text) { tips.push_back(text); };
    // The service asks for the device.
    NativeModule::PlatformDeviceId = [] { return std::string("tv-box-1"); };
    Start();
    client = Client::Ins();
    ASSERT_TRUE(client && client->Ads && client->Config);
    client->Config->TVMode = true;
    client->Config->RuvelAppID = "ruvel-app";
    framework::FocusManager::TVMode = true;
    framework::FocusManager::Ins().SetEnable(true);
    client->Ads->Ready();
    ASSERT_TRUE(WaitForAd());
  }
  void TearDown() override {
    NativeModule::PlatformDeviceId = nullptr;
    PlayerLinks::Reset();
    framework::FocusManager::TVMode = false;
    framework::UiTextures::SetUploader(nullptr);
    services.reset();
    http.Stop();
    RuvelAds::SetBaseUrl("");
    fs::remove_all(dataDir);
  }

  size_t Fetches() const { return http.RequestsTo(RuvelAds::kGetAdPath).size(); }
  // Until the ad module holds an ad (with that id when one is given).
  bool WaitForAd(int id = 0) {
    return xq::test::StepUntil(ui.time(), [&] {
      auto info = client->Ads->RuvelAdInfo();
      return info && (id == 0 || info->ID == id);
    });
  }
  // Opens the dialog the way the ad module does and waits for its picture.
  RuvelAdDialog* Open() {
    if (!AdsModule::OpenRuvelAdDialog) {
      ADD_FAILURE() << "the dialog is not the ad module's house-ad dialog";
      return nullptr;
    }
    AdsModule::OpenRuvelAdDialog([this](bool r) { answers.push_back(r); });
    ui.Steps(2);
    RuvelAdDialog* d = TopScreen<RuvelAdDialog>();
    if (!d) return nullptr;
    EXPECT_TRUE(xq::test::StepUntil(ui.time(), [&] { return d->img->texture().valid(); }));
    return d;
  }
  bool Shown(const runtime::Ref<runtime::Button>& b) const {
    return b && b->gameObject().activeInHierarchy();
  }
  void Tap(const runtime::Ref<runtime::Button>& b) {
    ASSERT_TRUE(Shown(b));
    runtime::Vector2 at = ui.ScreenCentre(b->gameObject());
    ui.TapAt(at.x, at.y);
    ui.Steps(2);
  }
  // Waits for a claim under way to be answered.
  void WaitForAnswer() {
    EXPECT_TRUE(xq::test::StepUntil(ui.time(), [&] { return !answers.empty(); }));
    ui.Steps(2);
  }

  HttpServices http;
  std::optional<AdOrderServices> services{std::in_place, http};
  fs::path dataDir;
  Client* client = nullptr;
  uint64_t uploads = 0;
  std::vector<std::string> tips;
  std::vector<bool> answers;
};

TEST_F(RuvelAdDialogTest, OpensOnlyWithACurrentAdAndShowsItsGroupPictureAndLateBack) {
  // No current ad: nothing opens.
  client->Ads->GetRuvelAds()->AdInfo = nullptr;
  RuvelAdDialog::Show([this](bool r) { answers.push_back(r); });
  ui.Steps(2);
  EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr);
  EXPECT_TRUE(answers.empty());

  struct Row {
    int type;
    bool install, view;
  };
  for (const Row& r : {Row{1, true, false}, Row{2, false, true}}) {
    AdOrderServices::HouseAd ad;
    ad.id = 10 + r.type;
    ad.type = r.type;
    services->SetAd(ad);
    client->Ads->CloseRuvelAd();
    ASSERT_TRUE(WaitForAd(ad.id));
    RuvelAdDialog* d = Open();
    ASSERT_NE(d, nullptr) << r.type;
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->ID, ad.id);
    EXPECT_EQ(d->goInstall->activeSelf(), r.install) << r.type;
    EXPECT_EQ(d->goView->activeSelf(), r.view) << r.type;
    EXPECT_TRUE(d->img->texture().valid());
    EXPECT_EQ(d->QRCode->texture(), d->info->QRCodeTexture.texture);
    EXPECT_TRUE(d->QRCode->texture().valid());
    EXPECT_TRUE(Shown(d->btnReward));
    // The back button comes after three seconds, not before.
    ui.Run(RuvelAdDialog::kBackDelay - 0.1);
    EXPECT_FALSE(Shown(d->btnBack));
    ui.Run(0.2);
    EXPECT_TRUE(Shown(d->btnBack));
    Tap(d->btnBack);
    EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr);
  }
}

TEST_F(RuvelAdDialogTest, RewardClaimAnswersTheCallerOnceAndClosesTheDialog) {
  struct Row {
    const char* what;
    bool refuse;  // the service no longer has the ad
    bool answer;
    std::vector<std::string> tips;
  };
  const std::vector<Row> rows = {
      {"granted", false, true, {}},
      {"refused", true, false, {"广告不存在"}},
  };
  for (const Row& r : rows) {
    AdOrderServices::HouseAd ad;
    ad.id = r.refuse ? 21 : 20;
    services->SetAd(ad);
    client->Ads->CloseRuvelAd();
    ASSERT_TRUE(WaitForAd(ad.id));
    answers.clear();
    tips.clear();
    RuvelAdDialog* d = Open();
    ASSERT_NE(d, nullptr) << r.what;
    if (r.refuse) {
      AdOrderServices::HouseAd other;
      other.id = 99;
      services->SetAd(other);
    }
    const size_t fetches = Fetches();
    Tap(d->btnReward);
    // A second press while the claim is under way sends nothing more.
    if (TopScreen<RuvelAdDialog>() == d) Tap(d->btnReward);
    WaitForAnswer();
    EXPECT_EQ(answers, std::vector<bool>{r.answer}) << r.what;
    EXPECT_EQ(tips, r.tips) << r.what;
    EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr) << r.what;
    // Closing fetches the next ad.
    EXPECT_TRUE(xq::test::StepUntil(ui.time(), [&] { return Fetches() == fetches + 1; }));
    ui.Run(1);
    EXPECT_EQ(answers.size(), 1u) << r.what;
  }
  EXPECT_EQ(http.RequestsTo(RuvelAds::kGetRewardPath).size(), 2u);
}

// On the remote: the reward button has the first focus, and the arrows reach
// the back button once it shows.
TEST_F(RuvelAdDialogTest, RemoteKeysAloneReachBothButtons) {
  RuvelAdDialog* d = Open();
  ASSERT_NE(d, nullptr);
  ui.Run(RuvelAdDialog::kBackDelay + 0.1);
  ui.Press(runtime::KeyCode::LeftArrow);
  ui.Steps(2);
  ui.Press(runtime::KeyCode::RightArrow);
  ui.Steps(2);
  ui.Press(runtime::KeyCode::Return);
  WaitForAnswer();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr);

  answers.clear();
  ASSERT_TRUE(WaitForAd(1));
  d = Open();
  ASSERT_NE(d, nullptr);
  ui.Run(RuvelAdDialog::kBackDelay + 0.1);
  ui.Press(runtime::KeyCode::LeftArrow);
  ui.Steps(2);
  ui.Press(runtime::KeyCode::Return);
  ui.Run(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr);
}

// The dialog taken away by another screen while the claim is under way: the
// caller still hears the claim's result, not a refusal.
TEST_F(RuvelAdDialogTest, AClaimOutlivingTheDialogStillAnswersItsResult) {
  RuvelAdDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->GetReward();
  d->GetReward();  // pressed again while the claim is under way: nothing more is sent
  menu->Back(true);
  EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr);
  WaitForAnswer();
  ui.Run(1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(http.RequestsTo(RuvelAds::kGetRewardPath).size(), 1u);
}

TEST_F(RuvelAdDialogTest, AnAdAlreadyRewardedShowsTheTipAndSendsNothing) {
  auto info = client->Ads->RuvelAdInfo();
  ASSERT_TRUE(info);
  info->IsRewarded = true;
  RuvelAdDialog* d = Open();
  ASSERT_NE(d, nullptr);
  Tap(d->btnReward);
  ui.Steps(5);
  EXPECT_EQ(tips, std::vector<std::string>{"奖励已经领取过啦"});
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(TopScreen<RuvelAdDialog>(), d);
  EXPECT_TRUE(http.RequestsTo(RuvelAds::kGetRewardPath).empty());
}

TEST_F(RuvelAdDialogTest, BackButtonAndBackKeyCloseAndAnswerFalseOnce) {
  struct Row {
    const char* what;
    bool byKey;
  };
  for (const Row& r : {Row{"button", false}, Row{"key", true}}) {
    answers.clear();
    RuvelAdDialog* d = Open();
    ASSERT_NE(d, nullptr) << r.what;
    if (r.byKey) {
      // Before the back button shows, the back key does not close.
      ui.Press(runtime::KeyCode::Escape);
      ui.Steps(2);
      EXPECT_EQ(TopScreen<RuvelAdDialog>(), d);
    }
    ui.Run(RuvelAdDialog::kBackDelay + 0.1);
    const size_t fetches = Fetches();
    if (r.byKey) {
      ui.Press(runtime::KeyCode::Escape);
      ui.Steps(2);
    } else {
      Tap(d->btnBack);
    }
    EXPECT_EQ(TopScreen<RuvelAdDialog>(), nullptr) << r.what;
    ui.Run(1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << r.what;
    EXPECT_TRUE(xq::test::StepUntil(ui.time(), [&] { return Fetches() == fetches + 1; }));
    ASSERT_TRUE(WaitForAd());
  }
  EXPECT_TRUE(http.RequestsTo(RuvelAds::kGetRewardPath).empty());
}

}  // namespace
}  // namespace xq::core::testing
