// The first-purchase module: the server's count from the login and the
// grant, the offer's visibility, the grant event; and the bamboo event that
// the store board's counter follows.

#include <gtest/gtest.h>

#include <string>

#include "core/ShopTestSupport.h"
#include "core/client/EventManager.h"
#include "core/links/StartLinks.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/CommonItemIcon.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/events/FirstPayModel.h"
#include "shop/store/FirstPayDialog.h"

namespace xq::shop {
namespace {

using framework::RPCReq;
using framework::RPCResp;
using json::JToken;

// Checks the first-purchase offer from two sides: FirstPay hands login data and replies straight
// to the module, and FirstPayScreens works the button and the dialog on top of it. Both add the
// module through moreModules before Start, which builds it. The count in Times links the parts:
// the login and a successful grant write it, and the offer is open only while it is zero. In the
// screen tests, replies and videos are scripted before the click that uses them.
class FirstPay : public core::test::ShopFixture {
 protected:
  void SetUp() override {
    moreModules = [](core::NeighbourFactories& n) {
      n.FirstPay = [] { return std::make_unique<FirstPayModel>(); };
    };
    Start();
    // The client holds the module by a more general type. The cast gives null if another one was
    // built, which the next line catches.
    model = dynamic_cast<FirstPayModel*>(client->FirstPay);
    ASSERT_NE(model, nullptr);
    handle = core::EventManager::FirstPay_OnDataChangeEvent.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { events++; });
  }
  void TearDown() override {
    // Removes only this fixture's listener, by its handle, and leaves others on the event alone.
    core::EventManager::FirstPay_OnDataChangeEvent.Remove(handle);
    ShopFixture::TearDown();
  }
  // Hands a made-up reply to the module without a network. With ok false the reply carries an
  // error but still the full result, so a test can see that the result of a refused purchase is
  // ignored.
  void Answer(const char* result, bool ok) {
    model->Proxy().GetVo()->DispatchReq(RPCResp(
        RPCReq::Make(1, "Business.BuyFirstPay", nullptr),
        ok ? std::nullopt : std::optional<std::string>("refused"), JToken::Parse(result), nullptr));
  }
  FirstPayModel* model = nullptr;
  core::ListenerHandle handle = 0;
  int events = 0;
};

TEST_F(FirstPay, LoginCountDecidesTheOffer) {
  struct Case {
    const char* login;
    int times;
  };
  // Only a number counts. A missing field, a text or an array in place of the object gives 0,
  // which leaves the offer open. The first case sets 1, so the 0 of the second has to come from
  // the login and is not a leftover.
  for (const Case& c : {Case{R"({"firstPayTimes": 1})", 1}, Case{R"({"firstPayTimes": 0})", 0},
                        Case{"{}", 0}, Case{R"({"firstPayTimes": "x"})", 0}, Case{"[7]", 0}}) {
    SCOPED_TRACE(c.login);
    model->FirstPayVo().InitFromLogin(*JToken::Parse(c.login));
    EXPECT_EQ(model->Vo().Times, c.times);
    EXPECT_EQ(model->CanShow(), c.times == 0);
  }
}

TEST_F(FirstPay, GrantAppliesTotalsCountsAndFiresOnlyOnSuccess) {
  LoginBag(R"({"a":{"id":10,"amount":100}})");
  // The refused reply names 9 of item 10 and a count of 1; neither may reach the bag or the
  // module.
  Answer(R"({"rewards":[{"id":10,"amount":9}],"firstPayTimes":1})", false);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(model->Vo().Times, 0);
  EXPECT_EQ(Amount(10), 100);

  // The amounts are new totals and not additions: item 10 goes from 100 to 2100, not to 2200.
  Answer(R"({"rewards":[{"id":10,"amount":2100},{"id":20,"amount":6}],"firstPayTimes":1})", true);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(model->Vo().Times, 1);
  EXPECT_FALSE(model->CanShow());
  EXPECT_EQ(Amount(10), 2100);
  EXPECT_EQ(Amount(20), 6);
}

TEST_F(FirstPay, VideoPackIsRowOneOfTheTable) {
  ASSERT_EQ(model->VideoRewards().size(), 3u);
  EXPECT_EQ(model->VideoRewards()[0]->Data->ID, 10);
  EXPECT_EQ(model->VideoRewards()[0]->Amount(), 2000);
}

TEST_F(FirstPay, EveryChangeOfTheBambooFiresTheBambooEvent) {
  LoginBag(R"({"b":{"id":11,"amount":15}})");
  int fired = 0;
  core::ListenerHandle h = core::PlayerModule::EventBambooChanged.Register(
      [&](const core::ClientEvent&, const core::EventArgs&) { fired++; });
  // 15 becomes 40, which is a change. Setting 40 again is not, so the event stays at one.
  client->Player->Me()->Bamboo->SetAmount(40);
  EXPECT_EQ(fired, 1);
  client->Player->Me()->Bamboo->SetAmount(40);  // no change, no event
  EXPECT_EQ(fired, 1);
  // The second way to change the amount, through the item store instead of the player's item, has
  // to fire the same event.
  items->SetAmount(*JToken::Parse(R"({"id":11,"amount":7})"));
  EXPECT_EQ(fired, 2);
  core::PlayerModule::EventBambooChanged.Remove(h);
}

}  // namespace
}  // namespace xq::shop

namespace xq::shop {
namespace {

class FirstPayScreens : public test::ShopScreens {
 protected:
  // Takes the place of a SetUp, because each test picks its own build flags and they have to be in
  // the configuration when the client starts.
  void StartFirstPay(bool iap, bool iaa, bool tavona = false) {
    moreModules = [](core::NeighbourFactories& n) {
      n.FirstPay = [] { return std::make_unique<FirstPayModel>(); };
    };
    Start([=](core::ClientConfig& c) {
      c.SupportIAP = iap;
      c.SupportIAA = iaa;
      c.IsTavona = tavona;
    });
    FirstPayDialog::Register();
    core::StartLinks::Ins().IsLogin = [] { return true; };
    model = dynamic_cast<FirstPayModel*>(client->FirstPay);
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override {
    // The login hook sits in a shared object, so it is cleared here and does not reach the next
    // test.
    core::StartLinks::Ins().IsLogin = nullptr;
    ShopScreens::TearDown();
  }
  FirstPayDialog* Dialog() const { return Top<FirstPayDialog>(1); }
  FirstPayModel* model = nullptr;
};

TEST_F(FirstPayScreens, ButtonShowsByBuildAndTheServersCount) {
  struct Case {
    bool iaa;
    int times;
    bool shown;
  };
  // The button needs both a build with SupportIAA and a count of zero; each of the last two cases
  // takes one of them away.
  for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.iaa) + " " + std::to_string(c.times));
    StartFirstPay(false, c.iaa);
    model->Vo().Times = c.times;
    runtime::GameObject* holder = runtime::GameObject::Create("FirstPay");
    holder->AddComponent<FirstPayButton>();
    // The button decides on its visibility while the driver steps, so the count has to be set
    // before this.
    driver.Step();
    EXPECT_EQ(holder->activeSelf(), c.shown);
    EXPECT_EQ(FirstPayButton::ins, holder->GetComponent<FirstPayButton>());
    runtime::GameObject::Destroy(holder);
    // Destruction takes effect in this step, and only then is the shared pointer to the button
    // expected to be null.
    driver.Step();
    EXPECT_EQ(FirstPayButton::ins, nullptr);
    // Called by hand so that the next case starts a new client. The framework calls it once more
    // after the test, so it has to bear a repeated call.
    TearDown();
  }
}

TEST_F(FirstPayScreens, VideoClaimShowsRowOneAndItsConfirmClosesAndHidesTheButton) {
  StartFirstPay(false, true);
  runtime::GameObject* holder = runtime::GameObject::Create("FirstPay");
  holder->AddComponent<FirstPayButton>();
  driver.Step();
  ASSERT_TRUE(holder->activeSelf());
  FirstPayDialog::Show();
  driver.Step();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->objAd->activeSelf());
  EXPECT_FALSE(Dialog()->objNormal->activeSelf());
  // The reply says 7000 while the table says 2000, so the popup's amount below shows which of the
  // two it was filled from.
  net.Script("Business.BuyFirstPay", core::test::Outcome::Success,
             R"({"rewards":[{"id":10,"amount":7000}],"firstPayTimes":1})");
  host->ScriptVideo(true, true);
  Dialog()->OnBuyClick();
  driver.Steps(3);
  ASSERT_FALSE(net.sent.empty());
  EXPECT_EQ(net.sent.back().action, "Business.BuyFirstPay");
  // The request names row 1 of the table. A missing id would read as 0 and fail.
  EXPECT_EQ(net.sent.back().param->Item("id")->OptInt(0), 1);
  auto* popup = Top<GetItemDialog>(1);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->listReward);
  ASSERT_EQ(popup->listReward->size(), 3u);  // the table's row, not the reply's
  EXPECT_EQ((*popup->listReward)[0]->Amount(), 2000);
  // One confirmation closes the popup and the offer under it. The button goes too, since the reply
  // set the count to 1.
  popup->BtnConfirm->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(holder->activeSelf());
}

TEST_F(FirstPayScreens, IconsBeyondTheProductsRewardsAreHidden) {
  StartFirstPay(true, false);
  framework::OrrinPayOrder order;
  order.ID = 11;
  order.CnPrice = 6;
  // The product's rewards stand in the second entry of the payload. Two rewards for three icons
  // leave the last one to be hidden.
  order.Payload = json::JArray::Parse(
      R"([{"bamboo":0},{"firstPay":1,"rewards":[{"id":10,"amount":2000},{"id":20,"amount":3}]}])");
  client->IAP->firstPayIAP = std::make_shared<core::IAPProduct>(std::move(order));
  // Shown twice, so that a second opening is known to give the same rewards and not to add to the
  // first.
  for (int show = 0; show < 2; show++) {
    framework::DialogButtons::ShowOnMenu(FirstPayDialog::UINames, {});
    driver.Step();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_EQ(Dialog()->Rewards.size(), 2u);
    std::vector<ItemIconInfo*> icons = Dialog()->icons();
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(icons[0]->gameObject().activeSelf());
    EXPECT_TRUE(icons[1]->gameObject().activeSelf());
    EXPECT_FALSE(icons[2]->gameObject().activeSelf());
    EXPECT_EQ(icons[0]->labAmount->text(), "x2000");
    Dialog()->Close();
    driver.Step();
  }
  // Without the product: no rewards and the buy button is off.
  client->IAP->firstPayIAP = nullptr;
  framework::DialogButtons::ShowOnMenu(FirstPayDialog::UINames, {});
  driver.Step();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->Rewards.empty());
  // Without a product there is nothing to pay for, so the dialog still opens but cannot be used to
  // buy.
  EXPECT_FALSE(Dialog()->btnBuy->interactable());
  for (ItemIconInfo* icon : Dialog()->icons()) EXPECT_FALSE(icon->gameObject().activeSelf());
}

TEST_F(FirstPayScreens, OnlyTheCloudBuildAsksBeforeThePayment) {
  StartFirstPay(true, false, /*tavona=*/true);
  framework::OrrinPayOrder order;
  order.ID = 11;
  order.CnPrice = 6;
  order.Payload = json::JArray::Parse(R"([{"bamboo":0},{"firstPay":1,"rewards":[]}])");
  client->IAP->firstPayIAP = std::make_shared<core::IAPProduct>(std::move(order));
  framework::DialogButtons::ShowOnMenu(FirstPayDialog::UINames, {});
  driver.Step();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_FALSE(Dialog()->objTitle->activeSelf());
  // Counted before the click, so that exactly one new group can be told from those already open.
  const size_t groups = Groups();
  Dialog()->OnBuyClick();
  driver.Step();
  EXPECT_EQ(Groups(), groups + 1) << "the price question";
  // The click opened a question and did not go straight on to the payment.
  EXPECT_NE(Top<framework::CommonDialog>(1), nullptr);
}

}  // namespace
}  // namespace xq::shop
