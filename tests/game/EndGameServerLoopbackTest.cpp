// The endgame module against the local game server over real loopback
// sockets: a paid chapter unlock charges the coins and is kept for the next
// login, a second unlock costs nothing, a poor player is refused, and the
// daily puzzle query brings a puzzle whose solution mates. The network module is not part
// of this test; a small adapter sends the requests through the RPC client.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "board/CChessRecord.h"
#include "board/endgame/EndGameValidator.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerModule.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/Localization.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "game/GameModules.h"
#include "game/endgame/EndGameModel.h"
#include "gameserver/GameServer.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using core::Client;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;
using json::JObjectPtr;

class EndGameServerLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    framework::Localization::Init(framework::LanguageEnum::zh);
    core::NeighbourFactories n;
    AddGameModules(n);
    client_ = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver_);
    model_ = dynamic_cast<EndGameModel*>(client_->EndGame);
    ASSERT_TRUE(model_);
    player_ = client_->Player;
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
  }
  void TearDown() override {
    net_.reset();
    ws_.reset();
    server_.Stop();
    core::ClientLink::SetLoggedIn(false);
    Client::Destroy();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver_, done); }
  // A new connection and a login of the account; the modules take the reply
  // as the login flow hands it over.
  void Login(const std::string& account) {
    net_.reset();
    ws_ = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws_->URL = server_.Url();
    ws_->Connect();
    ASSERT_TRUE(StepUntil([&] { return ws_->IsConnected(); }));
    net_ = std::make_unique<WsNetwork>(*ws_, true);
    std::optional<RPCResp> reply;
    ws_->ReqNow("User.Login",
                JObject::Parse(R"({"pkgType":"desktop","udid":"dev-1","data":{"openid":")" +
                               account + R"("},"lang":"zh","tv":false,"timezone":8})"),
                [&](const RPCResp& r) { reply = r; });
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Success());
    std::optional<bool> merged;
    player_->ApplyLoginReply(*reply->Ret->AsObject(), [&](bool ok) { merged = ok; });
    ASSERT_TRUE(StepUntil([&] { return merged.has_value(); }));
    core::ClientLink::SetLoggedIn(true);
  }
  int Coins() const { return client_->Bag->Item(10) ? client_->Bag->Item(10)->Amount() : -1; }
  // Unlocks the chapter through the book and waits for every reply; true
  // when the unlock reported success.
  bool Unlock(int chapter) {
    bool done = false;
    model_->Book().UnLock(chapter, [&] { done = true; });
    // The reply reaches the book in a later frame, which may send the upload.
    EXPECT_TRUE(StepUntil([&] { return net_->pending == 0; }));
    driver_.Steps(2);
    EXPECT_TRUE(StepUntil([&] { return net_->pending == 0; }));
    return done;
  }
  // An unlock sent by hand; its item amounts are applied as the book does.
  RPCResp RawUnlock(json::JTokenPtr index) {
    JObjectPtr param = JObject::New();
    param->Put("index", std::move(index));
    std::optional<RPCResp> reply;
    ws_->ReqNow("User.UnlockEndGameChapter", param, [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    if (reply && reply->Success()) EndGameModel::ApplyItems(*reply->Ret);
    return reply.value_or(RPCResp());
  }

  runtime::TestDriver driver_;
  runtime::ScopedMemoryPrefs prefs_;
  GameServer server_;
  std::unique_ptr<WsClient> ws_;
  std::unique_ptr<WsNetwork> net_;
  Client* client_ = nullptr;
  EndGameModel* model_ = nullptr;
  core::PlayerModule* player_ = nullptr;
};

TEST_F(EndGameServerLoopback, PaidUnlockChargesOnceAndStaysForTheNextLogin) {
  Login("acc-1");
  const int coins = Coins();
  ASSERT_GE(coins, 2000);
  EXPECT_EQ(model_->Book().GetState(2), 0);
  ASSERT_TRUE(Unlock(2));
  EXPECT_EQ(Coins(), coins - 1000);
  EXPECT_EQ(model_->Book().GetState(2), 1);

  Login("acc-1");
  EXPECT_EQ(model_->Book().GetState(2), 1);
  EXPECT_EQ(Coins(), coins - 1000);
  // The server answers an unlock of an open chapter free of charge.
  player_->UnlockedEndGame->Remove("2");
  ASSERT_TRUE(Unlock(2));
  EXPECT_EQ(Coins(), coins - 1000);
}

TEST_F(EndGameServerLoopback, UnlockBeyondTheCoinsOrOfNoChapterIsRefused) {
  Login("acc-2");
  const json::JTokenPtr bad[] = {json::JToken::Create(0), json::JToken::Create(100),
                                 json::JToken::Create("2"), json::JToken::Create(nullptr)};
  for (const auto& index : bad) {
    SCOPED_TRACE(index->ToString());
    EXPECT_EQ(RawUnlock(index).Error, "章节无效");
  }
  // Chapters the app does not ship use the coins up on the server.
  for (int chapter = 50; Coins() >= 1000; ++chapter) {
    ASSERT_TRUE(RawUnlock(json::JInt::New(chapter)).Success());
  }
  const int left = Coins();
  EXPECT_FALSE(Unlock(2));
  EXPECT_EQ(Coins(), left);
  EXPECT_EQ(model_->Book().GetState(2), 0);
  EXPECT_EQ(RawUnlock(json::JInt::New(2)).Error, "金币不足");
}

TEST_F(EndGameServerLoopback, DailyQueryBringsAPlayablePuzzle) {
  Login("acc-3");
  runtime::Spawn(model_->Proxy()._OpenQuery());
  ASSERT_TRUE(StepUntil([&] { return model_->Proxy().IsQueryFinish; }));
  const EndGameVo& vo = model_->Vo();
  EXPECT_GT(vo.Day, 0);
  EXPECT_EQ(vo.DailyTotal, 3);
  EXPECT_LE(vo.PassCount, vo.JoinCount);
  const std::string fen = vo.Chessboard;
  ASSERT_FALSE(fen.empty());
  const std::vector<int> moves = vo.MoveList;
  EXPECT_EQ(board::EndGameValidator::CheckMateLine(fen, moves), "");
}

}  // namespace
}  // namespace xq::game
