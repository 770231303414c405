// The player, item and bag modules against the local game server over real
// loopback sockets: rewards, card uses, the merge and a second login that
// finds the same coins and bag. The network module is not part of this test;
// a small adapter sends the requests through the RPC client.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/PlayerTestSupport.h"
#include "core/player/MeInfo.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "gameserver/GameServer.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::core::test {
namespace {

using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;

class PlayerServer : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
  }
  void TearDown() override {
    wsNet.reset();
    ws.reset();
    server.Stop();
    PlayerFixture::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // A new connection and an account login; the reply goes to the modules as
  // the login flow hands it over. Returns the login result.
  JObjectPtr Login() {
    wsNet.reset();
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    EXPECT_TRUE(StepUntil([&] { return ws->IsConnected(); }));
    wsNet = std::make_unique<WsNetwork>(*ws, true);
    std::optional<RPCResp> reply;
    ws->ReqNow("User.Login",
               JObject::Parse(R"({"pkgType":"desktop","udid":"dev-9","data":{"openid":"acc-9"},)"
                              R"("lang":"zh","tv":false,"timezone":8,"isNew":true,"version":3})"),
               [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->Success());
    JObjectPtr result = reply->Ret->AsObject();
    std::optional<bool> merged;
    player->ApplyLoginReply(*result, [&](bool ok) { merged = ok; });
    EXPECT_TRUE(StepUntil([&] { return merged.has_value(); }));
    EXPECT_TRUE(*merged);
    return result;
  }
  // Runs a request that reports through a callback and waits for it.
  bool Await(const std::function<void(std::function<void(bool)>)>& start) {
    std::optional<bool> result;
    start([&](bool ok) { result = ok; });
    EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  }

  GameServer server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
};

TEST_F(PlayerServer, CoinsAndBagStayWithThePlayerAcrossConnections) {
  ASSERT_TRUE(framework::PlayerPrefsAES::SetInt("Coin", 300));
  Login();
  MeInfo& me = *player->Me();
  EXPECT_EQ(me.Coin->Amount(), 5300);  // the server's 5000 and the device's 300
  EXPECT_EQ(Amount(20), 3);

  EXPECT_TRUE(Await([&](auto done) { bag->Item(20)->Use(1, {}, done); }));
  EXPECT_EQ(Amount(20), 2);
  EXPECT_TRUE(Await([&](auto done) { player->GetAdCoinReward(100, false, done); }));
  EXPECT_EQ(me.Coin->Amount(), 5400);
  // The server decides: an outsized reward is refused and nothing changes.
  EXPECT_FALSE(Await([&](auto done) { player->GetAdCoinReward(99999, false, done); }));
  EXPECT_EQ(me.Coin->Amount(), 5400);
  EXPECT_TRUE(Await([&](auto done) { bag->Item(22)->Use(1, {"新棋手"}, done); }));
  EXPECT_EQ(me.Name, "新棋手");
  EXPECT_EQ(Amount(22), 0);
  EXPECT_FALSE(Await([&](auto done) { items->Item(202)->OnUse(1, {}, done); }));  // not owned
  EXPECT_TRUE(Await([&](auto done) { items->Item(401)->OnUse(1, {}, done); }));   // the default
  EXPECT_TRUE(Await([&](auto done) { player->GetReviewReward(done); }));
  EXPECT_FALSE(Await([&](auto done) { player->GetReviewReward(done); }));  // only once
  EXPECT_EQ(me.Coin->Amount(), 6400);
  const int bamboo = me.Bamboo->Amount();
  screens = {};
  player->GetAdBamboo();
  ASSERT_TRUE(StepUntil([&] { return !screens.tips.empty(); }));
  EXPECT_GT(me.Bamboo->Amount(), bamboo);
  player->ChangeLocal("广东", "深圳");
  player->UnlockedEndGame = JObject::Parse(R"({"1":5})");
  player->UploadEndGame();
  EXPECT_EQ(framework::PlayerPrefsAES::GetInt("Coin", -1), 0);

  // A refusal scripted by the test.
  server.On("User.LocalGameReward", gameserver::Refuse("今日奖励已领完"));
  EXPECT_FALSE(Await([&](auto done) {
    player->GetLocalGameReward("LocalAiWin", [done](bool ok, ItemInfoPtr) { done(ok); });
  }));
  EXPECT_EQ(me.Coin->Amount(), 6400);
  server.Reset("User.LocalGameReward");
  EXPECT_TRUE(Await([&](auto done) {
    player->GetLocalGameReward("LocalAiWin", [done](bool ok, ItemInfoPtr) { done(ok); });
  }));
  EXPECT_EQ(me.Coin->Amount(), 6450);

  // The next login finds the same state; the merge now sends zeros.
  JObjectPtr again = Login();
  EXPECT_EQ(player->Me()->Coin->Amount(), 6450);
  EXPECT_EQ(Amount(20), 2);
  EXPECT_FALSE(bag->Item(22));
  EXPECT_EQ(player->Me()->Name, "新棋手");
  EXPECT_EQ(player->Local(), "广东|深圳");
  EXPECT_EQ(player->UnlockedEndGame->Item("1")->AsInt(), 5);
}

TEST_F(PlayerServer, PayResultsAreOnlyGivenForTheOwnAccount) {
  Login();
  vip->left = 500;
  EXPECT_FALSE(Await([&](auto done) { player->GetPayResult(done); }));  // nothing paid
  EXPECT_EQ(vip->left, 0);  // the server's own count ("vip" 0) replaces the time
  player->Me()->ID += 1;
  EXPECT_FALSE(Await([&](auto done) { player->GetPayResult(done); }));
}

}  // namespace
}  // namespace xq::core::test
