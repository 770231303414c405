// One online purchase end to end over real loopback sockets: the purchase
// module orders through the platform's order service, the scripted host pays,
// and the game server grants what the service marked paid.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AdsTestSupport.h"
#include "core/links/StartLinks.h"
#include "core/player/MeInfo.h"
#include "core/shop/IAPProduct.h"
#include "core/support/WsNetwork.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/rpc/WsClient.h"
#include "gameserver/AdOrderServices.h"
#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::core::test {
namespace {

using framework::OrrinCenter;
using framework::RPCResp;
using framework::WsClient;
using gameserver::AdOrderServices;
using gameserver::GameServer;
using json::JArrayPtr;
using xq::test::StepUntil;

// Joins an HTTP server with the order service, a game server, and a client logged in to it over a
// WebSocket. The service is tied to the game server by GrantOn, so a paid order can travel from
// one to the other without passing through the client.
class IAPServerGrant : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    GameServer::Options o;
    // Port 0 lets the system pick a free port, so the address is read from the server after it has
    // started.
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    ASSERT_TRUE(http.Start());
    // Left empty until http is running. Being optional, it can also be reset in a test to play an
    // order service that has gone away.
    services.emplace(http);
    services->GrantOn(server);
    OrrinCenter::SetBaseUrl(http.Url());
    StartLinks::Ins().IsLogin = [] { return true; };

    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    // Connecting takes several driver steps, and the login request below needs the open
    // connection.
    ASSERT_TRUE(StepUntil(driver, [&] { return ws->IsConnected(); }));
    wsNet = std::make_unique<WsNetwork>(*ws, true);
    std::optional<RPCResp> reply;
    ws->ReqNow("User.Login",
               JObject::Parse(R"({"pkgType":"desktop","udid":"dev-7","data":{"openid":"acc-7"},)"
                              R"("lang":"zh","tv":false,"timezone":8,"isNew":true,"version":3})"),
               [&](const RPCResp& r) { reply = r; });
    ASSERT_TRUE(StepUntil(driver, [&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Success());
    std::optional<bool> merged;
    player->ApplyLoginReply(*reply->Ret->AsObject(), [&](bool ok) { merged = ok; });
    // The account set below is taken from the player, whose id is filled in by the login reply, so
    // the merge has to finish first.
    ASSERT_TRUE(StepUntil(driver, [&] { return merged.has_value(); }));
    // The platform knows the player by the game's player id, as after a login.
    OrrinCenter::SetAccount(std::to_string(player->Me()->ID), player->Me()->Name);
  }
  void TearDown() override {
    // The network wrapper was built on the client, so it goes first, then the client, and the
    // servers stop once nobody is connected through them.
    wsNet.reset();
    ws.reset();
    StartLinks::Ins().IsLogin = nullptr;
    services.reset();
    http.Stop();
    server.Stop();
    AdsFixture::TearDown();
  }
  // Asks the game server to grant what has been paid and tells whether anything was. This changes
  // state: a true answer uses up the orders it covers, so the place of each call in a test
  // matters.
  std::optional<bool> Granted() {
    std::optional<bool> granted;
    iap->UpdateResults([&](bool g) { granted = g; }, false);
    EXPECT_TRUE(StepUntil(driver, [&] { return granted.has_value(); }));
    return granted;
  }

  GameServer server;
  gameserver::HttpServices http;
  std::optional<AdOrderServices> services;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
};

TEST_F(IAPServerGrant, APaidOrderIsGrantedOnceByTheGameServer) {
  services->SetProducts(
      R"([{"id":1,"name":"P1","payload":[{"bamboo":60}],"info":{"name":"Pack","desc":"d",)"
      R"("type":0},"usPrice":0.99,"cnPrice":6,"order":1,"googlePlayID":"s1"}])");
  services->SetPayOnCreate(true);
  bool listed = false;
  iap->UpdateProducts([&] { listed = true; });
  ASSERT_TRUE(StepUntil(driver, [&] { return listed; }));
  ASSERT_EQ(iap->Products.count(1), 1u);
  std::shared_ptr<IAPProduct> pack = iap->Products.at(1);

  MeInfo& me = *player->Me();
  // The balance is compared with this starting value, as a new player may already own some.
  const int bamboo = me.Bamboo->Amount();
  // Nothing paid yet: nothing to grant.
  EXPECT_EQ(Granted(), false);

  host->ScriptPayment(R"({"Status":true})");
  std::optional<std::string> bought;
  // Writes a null result as "null", so a failed purchase cannot be mistaken for the empty array of
  // an online one.
  pack->Consumable([&](JArrayPtr a) { bought = a ? a->ToString() : "null"; }, true);
  ASSERT_TRUE(StepUntil(driver, [&] { return bought.has_value(); }));
  EXPECT_EQ(*bought, "[]");  // the server grants it
  ASSERT_EQ(services->Orders().size(), 1u);

  EXPECT_EQ(Granted(), true);
  EXPECT_EQ(me.Bamboo->Amount(), bamboo + 60);
  // Granted once: asking again gives nothing more.
  EXPECT_EQ(Granted(), false);
  EXPECT_EQ(me.Bamboo->Amount(), bamboo + 60);

  // An order the store paid but the service never marked paid is not granted.
  services->SetPayOnCreate(false);
  // Without the reset the wait below would end at once on the value of the first purchase.
  bought.reset();
  pack->Consumable([&](JArrayPtr a) { bought = a ? a->ToString() : "null"; }, true);
  ASSERT_TRUE(StepUntil(driver, [&] { return bought.has_value(); }));
  EXPECT_EQ(Granted(), false);
  ASSERT_EQ(services->Orders().size(), 2u);
  // Orders are listed as created, so index 1 is the second purchase. Once it is marked paid, its
  // 60 joins the first 60 for a total of 120.
  EXPECT_TRUE(services->Pay(services->Orders()[1]));
  EXPECT_EQ(Granted(), true);
  EXPECT_EQ(me.Bamboo->Amount(), bamboo + 120);
}

// Another player cannot collect the orders, and once the order service is
// gone the server grants nothing (and does not fail).
TEST_F(IAPServerGrant, OnlyTheBuyerCollectsAndAGoneServiceGrantsNothing) {
  services->SetProducts(
      R"([{"id":1,"name":"P1","payload":[{"bamboo":60}],"info":{"name":"Pack","desc":"d",)"
      R"("type":0},"usPrice":0.99,"cnPrice":6,"order":1,"googlePlayID":"s1"}])");
  services->SetPayOnCreate(true);
  bool listed = false;
  iap->UpdateProducts([&] { listed = true; });
  ASSERT_TRUE(StepUntil(driver, [&] { return listed; }));
  std::shared_ptr<IAPProduct> pack = iap->Products.at(1);
  host->ScriptPayment(R"({"Status":true})");
  std::optional<std::string> bought;
  pack->Consumable([&](JArrayPtr a) { bought = a ? a->ToString() : "null"; }, true);
  // The order is now paid but not collected, so there is something to grant when the wrong player
  // asks.
  ASSERT_TRUE(StepUntil(driver, [&] { return bought.has_value(); }));

  // Asked for another uid: refused.
  std::optional<RPCResp> other;
  JObjectPtr param = JObject::New();
  // The connection is logged in as this player, and the id one higher belongs to somebody else.
  param->Add("uid", player->Me()->ID + 1);
  ws->Req("COrder.GetPayOrderResult", param, [&](const RPCResp& r) { other = r; });
  ASSERT_TRUE(StepUntil(driver, [&] { return other.has_value(); }));
  EXPECT_FALSE(other->Success());

  MeInfo& me = *player->Me();
  const int coins = me.Coin->Amount();
  services.reset();
  // The paid order is still uncollected, but its service no longer exists. Granted() also requires
  // a reply, so this shows that the game server still answers.
  EXPECT_EQ(Granted(), false);
  EXPECT_EQ(me.Coin->Amount(), coins);
}

// The first-pay pack: the goods of both its entries.
TEST_F(IAPServerGrant, EveryGoodsEntryOfAnOrderIsGranted) {
  // The second entry carries both goods and the "firstPay" mark, which sends the product to the
  // first-pay slot instead of the ordinary list.
  services->SetProducts(
      R"([{"id":2,"name":"P2","payload":[{"bamboo":6},{"coin":500,"firstPay":1}],"info":{)"
      R"("name":"Pack","desc":"d","type":0},"usPrice":0.99,"cnPrice":6,"order":1,)"
      R"("googlePlayID":"s2"}])");
  services->SetPayOnCreate(true);
  bool listed = false;
  iap->UpdateProducts([&] { listed = true; });
  ASSERT_TRUE(StepUntil(driver, [&] { return listed; }));
  ASSERT_TRUE(iap->firstPayIAP);
  host->ScriptPayment(R"({"Status":true})");
  std::optional<std::string> bought;
  iap->firstPayIAP->Consumable([&](JArrayPtr a) { bought = a ? a->ToString() : "null"; }, true);
  ASSERT_TRUE(StepUntil(driver, [&] { return bought.has_value(); }));
  MeInfo& me = *player->Me();
  // Read after the purchase and before the grant, so the gains of 500 and 6 come from the game
  // server and not from Consumable.
  const int coins = me.Coin->Amount(), bamboo = me.Bamboo->Amount();
  EXPECT_EQ(Granted(), true);
  EXPECT_EQ(me.Coin->Amount(), coins + 500);
  EXPECT_EQ(me.Bamboo->Amount(), bamboo + 6);
}

}  // namespace
}  // namespace xq::core::test
