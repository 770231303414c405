// The shop's purchases against the local game server over a real loopback
// socket: VIP earned and the first-purchase pack claimed, a skin bought with
// coins and put to use, props bought with coins and with bamboo, and what
// the server refuses.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/ShopTestSupport.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "shop/events/FirstPayModel.h"
#include "shop/mall/MallSkinItem.h"
#include "shop/vip/VipModel.h"
#include "support/LoopWait.h"

namespace xq::shop {
namespace {

using xq::test::StepUntil;

class MallLoopback : public core::test::ShopFixture {
 protected:
  void SetUp() override {
    moreModules = [](core::NeighbourFactories& n) {
      n.VIP = [] { return std::make_unique<VipModel>(); };
      n.FirstPay = [] { return std::make_unique<FirstPayModel>(); };
    };
    Start();
    driver.clock().SetUnixMillis(gameserver::GameServer::NowUnixSeconds() * 1000);
    gameserver::GameServer::Options o;
    o.port = 0;
    o.record = false;
    ASSERT_TRUE(server.Start(o));
    login =
        xq::test::ConnectAndLogIn(driver, server.Url(), "mall-buyer", *client->Player, ws, wsNet);
    ASSERT_TRUE(login);
    vip = dynamic_cast<VipModel*>(client->VIP);
    firstPay = dynamic_cast<FirstPayModel*>(client->FirstPay);
    ASSERT_TRUE(vip && firstPay);
    vip->VipVo().RewardInfo(framework::RPCResp(nullptr, std::nullopt, login, nullptr));
    firstPay->FirstPayVo().InitFromLogin(*login);
  }
  void TearDown() override {
    wsNet.reset();
    ws.reset();
    server.Stop();
    ShopFixture::TearDown();
  }
  // Runs a request task to its reply.
  framework::RPCResp Await(runtime::Task<framework::RPCResp> task) {
    std::optional<framework::RPCResp> reply;
    runtime::Spawn([](runtime::Task<framework::RPCResp> t,
                      std::optional<framework::RPCResp>& out) -> runtime::Task<void> {
      out = co_await std::move(t);
    }(std::move(task), reply));
    EXPECT_TRUE(StepUntil(driver, [&] { return reply.has_value(); }));
    return reply.value_or(framework::RPCResp());
  }
  std::optional<bool> Buy(int orderId) {
    core::ShopItemDataPtr row;
    for (const auto& list : {shop->CoinShopDataList, shop->PropShopDataList})
      for (const auto& r : list)
        if (r->OrderID == orderId) row = r;
    for (const auto& [type, list] : shop->SkinShopDataList)
      for (const auto& r : list)
        if (r->OrderID == orderId) row = r;
    EXPECT_TRUE(row) << orderId;
    std::optional<bool> done;
    if (row) row->Buy([&](bool ok) { done = ok; });
    StepUntil(
        driver, [&] { return done.has_value(); }, 0, 5);
    return done;
  }

  gameserver::GameServer server;
  std::unique_ptr<framework::WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
  json::JObjectPtr login;
  VipModel* vip = nullptr;
  FirstPayModel* firstPay = nullptr;
};

TEST_F(MallLoopback, GrantsThenASkinBoughtAndUsedThenProps) {
  EXPECT_FALSE(vip->IsVip());
  EXPECT_TRUE(firstPay->CanShow());
  EXPECT_EQ(Amount(10), 5000);

  // VIP row 1 earned: coins to 6,000 and three days of VIP.
  ASSERT_TRUE(Await(vip->Proxy().OnGetReward(1)).Success());
  EXPECT_TRUE(vip->IsVip());
  EXPECT_EQ(vip->RemainDayTime(), "3");
  EXPECT_EQ(Amount(10), 6000);
  EXPECT_FALSE(Await(vip->Proxy().OnGetReward(1)).Success()) << "once a day";

  // The first-purchase pack: granted once, then the offer is gone.
  ASSERT_TRUE(Await(firstPay->Proxy().BuyFirstPayReq(1)).Success());
  EXPECT_EQ(Amount(10), 8000);
  EXPECT_FALSE(firstPay->CanShow());
  EXPECT_FALSE(Await(firstPay->Proxy().BuyFirstPayReq(1)).Success());
  EXPECT_EQ(Amount(10), 8000);

  // Background 102 for 8,000 coins, charged by the server, then used.
  EXPECT_EQ(Buy(4001), true);
  EXPECT_EQ(Amount(10), 0);
  EXPECT_EQ(Amount(102), 1);
  core::ShopItemDataPtr row =
      shop->GetShopItemDataByTypeAndItemID(core::ItemType::BackgroundSkin, 102);
  ASSERT_TRUE(row);
  EXPECT_EQ(MallSkinItem::ClickOf(MallSkinItem::FaceOf(*row, Amount(102))),
            MallSkinItem::Click::Use);
  std::optional<bool> used;
  row->Item->OnUse(1, {}, [&](bool ok) { used = ok; });
  ASSERT_TRUE(StepUntil(driver, [&] { return used.has_value(); }));
  EXPECT_TRUE(*used);
  EXPECT_EQ(skin->GetCurrentSkin(core::ItemType::BackgroundSkin)->ID, 102);

  // No coins left: the shortage tip, no request; bamboo still buys.
  tips.clear();
  EXPECT_EQ(Buy(3001), false);
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(Buy(3003), true);  // 20 bamboo
  EXPECT_EQ(Amount(11), 0);
  EXPECT_EQ(Amount(22), 2);
}

}  // namespace
}  // namespace xq::shop
