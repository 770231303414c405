// The VIP page and dialog over the real layouts: the status line, the
// sweep on the test clock, the videos counted up to the grant, and the
// purchase layout's rewards.

#include <gtest/gtest.h>

#include <string>

#include "core/client/SystemModule.h"
#include "core/links/StartLinks.h"
#include "core/shop/IAPModule.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/ActivityScreens.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/activity/VipPage.h"
#include "shop/store/VipDialog.h"
#include "shop/vip/VipModel.h"

namespace xq::shop {
namespace {

using core::test::Outcome;
using framework::LocalizedUtil;

// Runs the real VipModel inside the test client, with the build switches chosen by each test, so
// the screens read the same record and settings as in play.
class VipScreens : public test::ShopScreens {
 protected:
  // The order matters: the VIP factory has to be set before Start builds the client, and the
  // screens have to be registered before anything shows them. The default leaves rewarded videos
  // switched on.
  void StartVip(bool iap, bool iaa = true) {
    moreModules = [](core::NeighbourFactories& n) {
      n.VIP = [] { return std::make_unique<VipModel>(); };
    };
    Start([iap, iaa](core::ClientConfig& c) {
      c.SupportIAP = iap;
      c.SupportIAA = iaa;
    });
    RegisterActivityScreens();
    VipDialog::Register();
    // Logged in: videos go on without the connect dialog.
    core::StartLinks::Ins().IsLogin = [] { return true; };
    // The shipped texts, so that each line differs from the others.
    framework::LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(framework::LString::Load_ClientScriptText());
    ASSERT_TRUE(framework::LString::Load_UIPrefabText());
    // The client owns the module and this is only a typed view of it, valid until the client is
    // torn down.
    vip = dynamic_cast<VipModel*>(client->VIP);
    ASSERT_NE(vip, nullptr);
  }
  // The login hook and the loaded texts live in singletons that outlast the test, so they are put
  // back before the base class tears down its own part.
  void TearDown() override {
    core::StartLinks::Ins().IsLogin = nullptr;
    framework::LocalizedDict::Ins().UnLoad();
    ShopScreens::TearDown();
  }
  // Looks only at position 1 of the top group. It is null when no group is open, and also when
  // another screen, such as the reward popup, lies on top.
  VipDialog* Dialog() const { return Top<VipDialog>(1); }
  // Builds the product by hand. The rewards sit in the second element of the payload, next to
  // "vip", and there are two of them, unlike the three in the table row used by the video layout.
  static std::shared_ptr<core::IAPProduct> VipProduct() {
    framework::OrrinPayOrder order;
    order.ID = 10;
    order.CnPrice = 18;
    order.Payload = json::JArray::Parse(
        R"([{"bamboo":0},{"vip":1,"rewards":[{"id":10,"amount":3000},{"id":20,"amount":5}]}])");
    return std::make_shared<core::IAPProduct>(std::move(order));
  }
  VipModel* vip = nullptr;
};

// Without purchases the line gives the whole days left: 90000 seconds is one day and a bit, so
// "1", and 3600 seconds gives "0" although VIP still runs. With purchases it uses one text for any
// time left. At zero both builds share the same line.
TEST_F(VipScreens, StatusLineByBuildAndTimeLeft) {
  struct Case {
    bool iap;
    int64_t seconds;
    std::string line;
  };
  for (bool iap : {false, true}) {
    StartVip(iap);
    // Built after StartVip, because the expected lines are looked up in the texts which that call
    // loads.
    const Case cases[] = {
        {false, 90000, LocalizedUtil::t("UI_USERINFODIALOH_VIP_1", {"1"})},
        {false, 3600, LocalizedUtil::t("UI_USERINFODIALOH_VIP_1", {"0"})},
        {false, 0, LocalizedUtil::t("UI_VIPPAGE_ONENABLE_1")},
        {true, 3600, LocalizedUtil::t("UI_VIPPAGE_ONENABLE")},
        {true, 0, LocalizedUtil::t("UI_VIPPAGE_ONENABLE_1")},
    };
    for (const Case& c : cases) {
      if (c.iap != iap) continue;
      SCOPED_TRACE(std::to_string(iap) + " " + std::to_string(c.seconds));
      vip->Vo().RefreshInfo(c.seconds);
      EXPECT_EQ(VipPage::StatusLine(), c.line);
    }
    // Ends this build's client so that the next pass can start another. The framework calls
    // TearDown once more after the body, so it has to bear being run twice.
    TearDown();
  }
}

TEST_F(VipScreens, ButtonOfAnActiveVipWithoutPurchasesOnlyTips) {
  StartVip(false);
  vip->Vo().RefreshInfo(3600);
  runtime::GameObject* holder = runtime::GameObject::Create("Page");
  auto* page = holder->AddComponent<VipPage>();
  // With time left and no purchases, the click gives a tip and opens nothing. Once the time is set
  // to 0, the same click opens the dialog.
  page->OnVipClick();
  driver.Step();
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back(), LocalizedUtil::t("UI_VIPDIALOG_ONBUYCLICK_10"));
  vip->Vo().RefreshInfo(0);
  page->OnVipClick();
  driver.Step();
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(VipScreens, SweepShowsTheEmblemOnceFromHalfASecond) {
  StartVip(false);
  runtime::GameObject* holder = runtime::GameObject::Create("Page");
  // The holder stays inactive while the parts are wired up, because showing it is what starts the
  // sweep; the page must find its references by then.
  holder->SetActive(false);
  auto* emblem = runtime::GameObject::Create("Emblem", holder);
  auto* mask = runtime::GameObject::Create("Mask", holder);
  auto* sweep = holder->AddComponent<LightSweep>();
  sweep->Duration = 1.5f;
  auto* page = holder->AddComponent<VipPage>();
  page->flow = runtime::Ref<LightSweep>(sweep);
  page->UiTweenerVip = runtime::Ref<runtime::GameObject>(emblem);
  page->mask = runtime::Ref<runtime::RectTransform>(&mask->transform());
  holder->SetActive(true);
  EXPECT_FALSE(emblem->activeSelf());
  // The page takes its total time from the sweep's Duration at the moment it is shown.
  EXPECT_FLOAT_EQ(page->totalTime, 1.5f);
  driver.Step();  // 0.25 s
  EXPECT_FALSE(emblem->activeSelf());
  EXPECT_FLOAT_EQ(sweep->RunTime, page->timer);
  // Three steps of 0.25 s make 0.75 s, which is past the half second at which the emblem appears.
  driver.Steps(2);  // 0.75 s
  EXPECT_TRUE(emblem->activeSelf());
  driver.Steps(4);
  // Seven steps would make 1.75 s, so the timer is held at the total of 1.5 s instead of running
  // on.
  EXPECT_FLOAT_EQ(page->timer, 1.5f);
  EXPECT_FLOAT_EQ(page->value, 480);  // the slide completed
  // Each showing starts the sweep again.
  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(page->timer, 0);
  EXPECT_FALSE(emblem->activeSelf());
}

TEST_F(VipScreens, VideosCountUpToTheGrantWhichClosesThroughThePopup) {
  StartVip(false);
  client->System->VipAdTimes = 3;
  VipDialog::Show();
  driver.Step();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->goAd->activeSelf());
  EXPECT_FALSE(Dialog()->goNormal->activeSelf());
  // The video layout lists the three rewards of the table row.
  EXPECT_EQ(Dialog()->rewards.size(), 3u);
  std::vector<std::string> lines{Dialog()->labVipDescAd->text()};
  for (int i = 0; i < 2; i++) {
    // One video is scripted per click. The line then counts down from 3 of 3 through 2 of 3 to 1
    // of 3, and at that last state no further video is due.
    host->ScriptVideo(true, true);
    runtime::Spawn(Dialog()->OnBuyClick());
    driver.Steps(2);
    lines.push_back(Dialog()->labVipDescAd->text());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{LocalizedUtil::t("UI_VIPDIALOG_10", {3, 3}),
                                             LocalizedUtil::t("UI_VIPDIALOG_10", {2, 3}),
                                             LocalizedUtil::t("UI_VIPDIALOG_10", {1, 3})}));
  EXPECT_EQ(framework::PlayerPrefsAES::GetInt("VipWatchAdTimes", 0), 2);

  // The third click claims the grant instead of a video; a refusal keeps the count.
  net.Script("Business.BuyVipPay", Outcome::Refusal);
  runtime::Spawn(Dialog()->OnBuyClick());
  driver.Steps(2);
  // The count is still 2, so the next click asks for the grant again and the player does not have
  // to watch the videos a second time.
  EXPECT_EQ(vip->Config().VipWatchAdTimes, 2);
  net.Script("Business.BuyVipPay", Outcome::Success,
             R"({"rewards":[{"id":10,"amount":6000}],"vip":259200})");
  runtime::Spawn(Dialog()->OnBuyClick());
  driver.Steps(2);
  EXPECT_EQ(vip->Config().VipWatchAdTimes, 0);
  // The default of -1 tells a stored 0 from a key that is absent: the reset has to be written to
  // the store, not just held in memory.
  EXPECT_EQ(framework::PlayerPrefsAES::GetInt("VipWatchAdTimes", -1), 0);
  EXPECT_TRUE(vip->IsVip());
  auto* popup = Top<GetItemDialog>(1);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->listReward);
  // The reply names a single reward, yet the popup shows three, since it lists the package and not
  // the reply.
  EXPECT_EQ(popup->listReward->size(), 3u);  // the table's row 1
  // Confirming the popup has to take the VIP dialog away as well; both are looked for below.
  popup->BtnConfirm->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Top<GetItemDialog>(1), nullptr);
}

TEST_F(VipScreens, PurchaseLayoutListsTheProductsRewardsOnceAtEveryShow) {
  StartVip(true);
  client->IAP->vipIAP = VipProduct();
  // Shown twice, because a list that is filled again without being emptied would hold four rewards
  // the second time.
  for (int show = 0; show < 2; show++) {
    SCOPED_TRACE(show);
    framework::DialogButtons::ShowOnMenu(VipDialog::UINames, {});
    driver.Step();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->goNormal->activeSelf());
    ASSERT_EQ(Dialog()->rewards.size(), 2u);
    EXPECT_EQ(Dialog()->rewards[0]->Amount(), 3000);
    EXPECT_TRUE(Dialog()->btnBuy->interactable());
    Dialog()->Close();
    driver.Step();
  }
  // Without a VIP product: no rewards and nothing to buy.
  client->IAP->vipIAP = nullptr;
  framework::DialogButtons::ShowOnMenu(VipDialog::UINames, {});
  driver.Step();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->rewards.empty());
  EXPECT_FALSE(Dialog()->btnBuy->interactable());
  // Forgets earlier requests, so that the check below sees only what the click sends.
  net.sent.clear();
  runtime::Spawn(Dialog()->OnBuyClick());
  driver.Step();
  EXPECT_TRUE(net.sent.empty());
}

}  // namespace
}  // namespace xq::shop
