// The endgame module against the local game server over real loopback
// sockets: a paid chapter unlock charges the coins and is kept for the next
// login, a second unlock costs nothing, a poor player is refused; the daily
// puzzle query brings a puzzle whose solution mates, and the daily endgame's
// attempts, results, purchases, ranks and likes run end to end on a server
// day the test moves. The network module is not part of this test; a small
// adapter sends the requests through the RPC client.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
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
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/Localization.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "game/GameModules.h"
#include "game/endgame/EndGameModel.h"
#include "gameserver/EndGameWorld.h"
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
    // The daily endgame on a clock the test moves.
    world_ = std::make_shared<gameserver::EndGameWorld>([this] { return now_.load(); });
    for (auto& [action, handler] : gameserver::EndGameActions(world_)) server_.On(action, handler);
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
    ASSERT_TRUE(xq::test::ConnectAndLogIn(driver_, server_.Url(), account, *player_, ws_, net_));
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

  // Runs one endgame request to its end.
  RPCResp Run(const std::function<runtime::Task<RPCResp>(EndGameProxy&)>& send) {
    std::optional<RPCResp> reply;
    auto body = [&]() -> runtime::Task<void> { reply = co_await send(model_->Proxy()); };
    runtime::Spawn(body());
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }
  RPCResp Query() {
    return Run([](EndGameProxy& p) { return p.OnQuery(); });
  }
  RPCResp Start() {
    const int day = model_->Vo().Day;
    return Run([day](EndGameProxy& p) { return p.OnStartGame(day); });
  }
  int MyId() const { return player_->Me() ? player_->Me()->ID : 0; }

  runtime::TestDriver driver_;
  runtime::ScopedMemoryPrefs prefs_;
  // 2026-01-01 08:00 in UTC+8.
  std::atomic<int64_t> now_{1767225600};
  std::shared_ptr<gameserver::EndGameWorld> world_;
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
  ASSERT_GE(coins, 4000);
  EXPECT_EQ(model_->Book().GetState(2), 0);
  ASSERT_TRUE(Unlock(2));
  EXPECT_EQ(Coins(), coins - 4000);
  EXPECT_EQ(model_->Book().GetState(2), 1);

  Login("acc-1");
  EXPECT_EQ(model_->Book().GetState(2), 1);
  EXPECT_EQ(Coins(), coins - 4000);
  // The server answers an unlock of an open chapter free of charge.
  player_->UnlockedEndGame->Remove("2");
  ASSERT_TRUE(Unlock(2));
  EXPECT_EQ(Coins(), coins - 4000);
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
  for (int chapter = 50; Coins() >= 4000; ++chapter) {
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

// The server charges and grants what the shipped config says.
TEST(EndGameServerRules, MatchTheShippedConfig) {
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/Data.json");
  std::stringstream text;
  text << in.rdbuf();
  json::JTokenPtr data = json::JToken::Parse(text.str());
  std::map<std::string, std::string> misc;
  for (const json::JTokenPtr& row : *data->Item("MiscConfig")->Item("Values")->AsArray())
    misc[row->Item(0)->AsString()] = row->Item(1)->AsString();
  using gameserver::EndGameRules;
  EXPECT_EQ(misc["UnlockChapterCost"], std::to_string(EndGameRules::UnlockChapterCost));
  EXPECT_EQ(misc["EndGameTicketPrice"], std::to_string(EndGameRules::EndGameTicketPrice));
  EXPECT_EQ(misc["EndGameBuyTimes"], std::to_string(EndGameRules::EndGameBuyTimes));
  EXPECT_EQ(misc["DailyEndGameWin"], std::to_string(EndGameRules::DailyEndGameWin));
}

TEST_F(EndGameServerLoopback, DailyAttemptsPassesFailuresAndPurchasesOverOneDay) {
  const int today = world_->Today();
  // Two players passed earlier today: 9 s and 20 s.
  world_->SeedPass({90001, "棋圣", 3, "广东"}, today, 90'000'000);
  world_->SeedPass({90002, "小卒", 5, ""}, today, 200'000'000);
  Login("daily-1");
  ASSERT_TRUE(Query().Success());
  const EndGameVo& vo = model_->Vo();
  EXPECT_EQ(vo.Day, today);
  EXPECT_EQ(vo.DailyTotal, 3);
  EXPECT_EQ(vo.DailyTimes, 0);
  EXPECT_EQ(vo.JoinCount, 2);
  EXPECT_EQ(vo.PassCount, 2);

  // A start uses an attempt and answers the day's fastest.
  ASSERT_TRUE(Start().Success());
  EXPECT_EQ(vo.NickName, "棋圣");
  EXPECT_EQ(vo.FastTime, 90'000'000);
  // A pass reports its place by time, the pass rate and the first pass.
  const int coins = Coins();
  RPCResp pass = Run([&](EndGameProxy& p) { return p.OnSuccess(vo.Day, 150'000'000); });
  ASSERT_TRUE(pass.Success());
  EndGameSuccessResultInfo first(*pass.Ret);
  EXPECT_EQ(first.Rank, 2);
  EXPECT_EQ(first.Pct, 100);
  EXPECT_TRUE(first.FirstToday);
  // A pass reported twice for one attempt is refused.
  EXPECT_FALSE(Run([&](EndGameProxy& p) { return p.OnSuccess(vo.Day, 10); }).Success());

  // A failure of the next attempt.
  ASSERT_TRUE(Start().Success());
  RPCResp fail = Run([&](EndGameProxy& p) { return p.OnFail(vo.Day); });
  ASSERT_TRUE(fail.Success());
  EXPECT_EQ(EndGameFailResultInfo(*fail.Ret).Pct, 100);
  // A later, faster pass keeps the best time and is no first pass.
  ASSERT_TRUE(Start().Success());
  RPCResp again = Run([&](EndGameProxy& p) { return p.OnSuccess(vo.Day, 50'000'000); });
  ASSERT_TRUE(again.Success());
  EndGameSuccessResultInfo later(*again.Ret);
  EXPECT_EQ(later.Rank, 1);
  EXPECT_FALSE(later.FirstToday);

  // The three attempts are used: the query counts them, a start is refused.
  ASSERT_TRUE(Query().Success());
  EXPECT_EQ(vo.DailyTimes, 3);
  EXPECT_EQ(vo.JoinCount, 3);
  EXPECT_EQ(vo.PassCount, 3);
  EXPECT_EQ(Start().Error, "挑战次数不足");
  // A purchase adds three attempts for 150 coins each; its reply brings the
  // server's balance, where the first pass alone was rewarded with 50.
  ASSERT_TRUE(Run([](EndGameProxy& p) { return p.OnBuyTimes(); }).Success());
  EXPECT_EQ(vo.DailyTotal, 6);
  EXPECT_EQ(Coins(), coins + 50 - 450);
  EXPECT_TRUE(Start().Success());

  // A VIP uses no attempt.
  world_->SetVip(MyId(), true);
  ASSERT_TRUE(Query().Success());
  const int used = vo.DailyTimes;
  ASSERT_TRUE(Start().Success());
  ASSERT_TRUE(Query().Success());
  EXPECT_EQ(vo.DailyTimes, used);
}

TEST_F(EndGameServerLoopback, DailyRequestsOutsideTheRulesAreRefused) {
  Login("daily-2");
  ASSERT_TRUE(Query().Success());
  const int today = model_->Vo().Day;
  struct Case {
    const char* name;
    std::function<runtime::Task<RPCResp>(EndGameProxy&)> send;
    const char* error;
  };
  const Case cases[] = {
      {"pass without a start", [&](EndGameProxy& p) { return p.OnSuccess(today, 10); },
       "没有进行中的挑战"},
      {"failure without a start", [&](EndGameProxy& p) { return p.OnFail(today); },
       "没有进行中的挑战"},
      {"start of another day", [&](EndGameProxy& p) { return p.OnStartGame(today - 1); },
       "不是今天的残局"},
      {"like of oneself", [&](EndGameProxy& p) { return p.OnLike(*player_->Me()); },
       "不能给自己点赞"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.send).Error, c.error);
  }
  ASSERT_TRUE(Start().Success());
  EXPECT_EQ(Run([&](EndGameProxy& p) { return p.OnSuccess(today, 0); }).Error, "用时无效");
  // Too few coins for a purchase.
  while (Coins() >= 450) ASSERT_TRUE(Run([](EndGameProxy& p) { return p.OnBuyTimes(); }).Success());
  EXPECT_EQ(Run([](EndGameProxy& p) { return p.OnBuyTimes(); }).Error, "金币不足");
}

TEST_F(EndGameServerLoopback, NextDayRanksAndLikes) {
  const int today = world_->Today();
  world_->SeedPass({90001, "棋圣", 3, ""}, today - 2, 80'000'000);
  world_->SeedPass({90001, "棋圣", 3, ""}, today - 1, 70'000'000);
  world_->SeedPass({90002, "小卒", 5, ""}, today - 1, 60'000'000);
  Login("daily-3");
  ASSERT_TRUE(Query().Success());
  ASSERT_TRUE(Start().Success());
  ASSERT_TRUE(Run([&](EndGameProxy& p) { return p.OnSuccess(today, 123'456'789); }).Success());

  // The next day: a new puzzle day with fresh attempts.
  now_ += 86400;
  ASSERT_TRUE(Query().Success());
  const EndGameVo& vo = model_->Vo();
  EXPECT_EQ(vo.Day, today + 1);
  EXPECT_EQ(vo.DailyTimes, 0);
  EXPECT_EQ(vo.PassCount, 0);
  // Yesterday's attempt can no longer start.
  EXPECT_EQ(Run([&](EndGameProxy& p) { return p.OnStartGame(today); }).Error, "不是今天的残局");

  // The day rank: today first (nobody yet), then the days with passes.
  ASSERT_TRUE(Run([](EndGameProxy& p) { return p.OnGetDayRank(); }).Success());
  ASSERT_TRUE(vo.TimeRankInfosList);
  const auto& days = *vo.TimeRankInfosList;
  ASSERT_EQ(days.size(), 4u);
  EXPECT_TRUE(days[0].TimeRankPlayerInfoList.empty());
  EXPECT_EQ(days[1].Date, gameserver::EndGameWorld::DayStart(today));
  ASSERT_EQ(days[1].TimeRankPlayerInfoList.size(), 1u);
  EXPECT_EQ(days[1].TimeRankPlayerInfoList[0].PlayerInfo.ID, MyId());
  EXPECT_EQ(days[1].myTimeRankInfo.Rank, 1);
  EXPECT_EQ(days[1].myTimeRankInfo.SpendTime, 123'456'789);
  ASSERT_EQ(days[2].TimeRankPlayerInfoList.size(), 2u);
  EXPECT_EQ(days[2].TimeRankPlayerInfoList[0].PlayerInfo.Name, "小卒");  // time order
  EXPECT_EQ(days[2].myTimeRankInfo.Rank, 0);                             // not listed

  // The total rank: most consecutive days solved first.
  ASSERT_TRUE(Run([](EndGameProxy& p) { return p.OnGetTotalRank(); }).Success());
  ASSERT_GE(vo.TotalRankInfosList.size(), 3u);
  EXPECT_EQ(vo.TotalRankInfosList[0].PlayerInfo.ID, 90001);
  EXPECT_EQ(vo.TotalRankInfosList[0].MaxEndGameWin, 2);
  ASSERT_TRUE(vo.me);
  EXPECT_EQ(vo.me->MaxEndGameWin, 1);
  EXPECT_GT(vo.me->Rank, 1);

  // A like flips on and off; the listed entry follows the count.
  core::PlayerInfo top = vo.TotalRankInfosList[0].PlayerInfo;
  RPCResp on = Run([&](EndGameProxy& p) { return p.OnLike(top); });
  ASSERT_TRUE(on.Success());
  EXPECT_EQ(on.Ret->AsInt(), 1);
  EXPECT_EQ(vo.TotalRankInfosList[0].Likes, 1);
  ASSERT_TRUE(Run([](EndGameProxy& p) { return p.OnGetTotalRank(); }).Success());
  EXPECT_TRUE(vo.TotalRankInfosList[0].Liked);
  ASSERT_TRUE(Run([&](EndGameProxy& p) { return p.OnLike(top); }).Success());
  EXPECT_EQ(vo.TotalRankInfosList[0].Likes, 0);
  core::PlayerInfo nobody;
  nobody.ID = 4242;
  EXPECT_EQ(Run([&](EndGameProxy& p) { return p.OnLike(nobody); }).Error, "玩家不存在");
}

}  // namespace
}  // namespace xq::game
