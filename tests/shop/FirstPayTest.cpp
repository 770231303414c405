// The first-purchase module: the server's count from the login and the
// grant, the offer's visibility, the grant event; and the bamboo event that
// the store board's counter follows.

#include <gtest/gtest.h>

#include <string>

#include "core/ShopTestSupport.h"
#include "core/client/EventManager.h"
#include "core/player/PlayerModule.h"
#include "shop/events/FirstPayModel.h"

namespace xq::shop {
namespace {

using framework::RPCReq;
using framework::RPCResp;
using json::JToken;

class FirstPay : public core::test::ShopFixture {
 protected:
  void SetUp() override {
    moreModules = [](core::NeighbourFactories& n) {
      n.FirstPay = [] { return std::make_unique<FirstPayModel>(); };
    };
    Start();
    model = dynamic_cast<FirstPayModel*>(client->FirstPay);
    ASSERT_NE(model, nullptr);
    handle = core::EventManager::FirstPay_OnDataChangeEvent.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { events++; });
  }
  void TearDown() override {
    core::EventManager::FirstPay_OnDataChangeEvent.Remove(handle);
    ShopFixture::TearDown();
  }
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
  Answer(R"({"rewards":[{"id":10,"amount":9}],"firstPayTimes":1})", false);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(model->Vo().Times, 0);
  EXPECT_EQ(Amount(10), 100);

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
  client->Player->Me()->Bamboo->SetAmount(40);
  EXPECT_EQ(fired, 1);
  client->Player->Me()->Bamboo->SetAmount(40);  // no change, no event
  EXPECT_EQ(fired, 1);
  items->SetAmount(*JToken::Parse(R"({"id":11,"amount":7})"));
  EXPECT_EQ(fired, 2);
  core::PlayerModule::EventBambooChanged.Remove(h);
}

}  // namespace
}  // namespace xq::shop
