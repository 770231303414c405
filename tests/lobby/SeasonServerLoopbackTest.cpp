// The rank model and the season actions against the local game server over
// real loopback sockets: both leaderboards list the seeded players with the
// own row, the season clock reaches the login, a ticket is sold within the
// coins and the limit, and an ended season is settled once into the bag.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/EventManager.h"
#include "core/items/BagModule.h"
#include "core/items/ItemModule.h"
#include "core/links/ClientLink.h"
#include "core/player/PlayerModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/Localization.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "gameserver/GameServer.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/RankModel.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::lobby {
namespace {

using core::Client;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;
using json::JObjectPtr;

// Runs the client's modules and the game server in one process, joined by a socket. Tests change
// the server's side through clock_ and see the effect through Login() and Call(), while rank_ and
// season_ are the client's view of the same data.
class SeasonServerLoopback : public ::testing::Test {
 protected:
  // The resources, keys and language are put in place before the client is created, and the season
  // is installed before the server starts. Nothing is connected yet: each test calls Login() with
  // an account of its own.
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    framework::Localization::Init(framework::LanguageEnum::zh);
    core::NeighbourFactories n;
    AddLobbyModules(n);
    client_ = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver_);
    // The client holds these modules under other pointer types. A module of a different class
    // makes the cast null, and the assertion below ends the set-up.
    rank_ = dynamic_cast<RankModel*>(client_->Rank);
    season_ = dynamic_cast<SeasonModule*>(client_->Season);
    ASSERT_TRUE(rank_ && season_);
    gameserver::SeasonOptions so;
    // The tests count on these values: the login reports season 3, Season.Clear reports 12 days
    // remaining, and the seeded players fill the boards.
    so.season = 3;
    so.daysLeft = 12;
    so.seedPlayers = true;
    clock_ = gameserver::InstallSeason(server_, so);
    GameServer::Options o;
    // Port 0 asks the system for any free port, so the address has to be read back from
    // server_.Url() once the server has started.
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
  }
  // The network goes before the socket client, and both go before the server stops. The client is
  // destroyed only after that, and the language, resources and keys are reset last for the next
  // test.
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
  // A new connection and a login; returns the login reply.
  JObjectPtr Login(const std::string& account) {
    JObjectPtr r =
        xq::test::ConnectAndLogIn(driver_, server_.Url(), account, *client_->Player, ws_, net_);
    // A failed login is recorded as a failure but still returned as null, so callers should check
    // the reply before reading it.
    EXPECT_TRUE(r) << "the login of " << account;
    return r;
  }
  // Turns the asynchronous request into a blocking one: the callback stores the reply, and the
  // driver is stepped until it is there. If none comes, the failure is recorded and a default
  // RPCResp is returned.
  RPCResp Call(const std::string& action, JObjectPtr param = nullptr) {
    std::optional<RPCResp> reply;
    ws_->ReqNow(action, param, [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }
  // Item 10 is the coin entry. The -1 tells a bag without that entry from a balance of 0.
  int Coins() const { return client_->Bag->Item(10) ? client_->Bag->Item(10)->Amount() : -1; }

  runtime::TestDriver driver_;
  runtime::ScopedMemoryPrefs prefs_;
  GameServer server_;
  std::shared_ptr<gameserver::SeasonClock> clock_;
  std::unique_ptr<WsClient> ws_;
  std::unique_ptr<WsNetwork> net_;
  Client* client_ = nullptr;
  RankModel* rank_ = nullptr;
  SeasonModule* season_ = nullptr;
};

TEST_F(SeasonServerLoopback, BothLeaderboardsListTheSeededPlayersWithTheOwnRow) {
  JObjectPtr login = Login("rank-1");
  ASSERT_TRUE(login);
  const int64_t me = login->Item("id")->AsLong();
  // The player's id is known only from the login reply, so the score can be set on the server only
  // after it.
  clock_->SetScore(me, 1500);
  // Each event carries a bool as its first argument. Collecting them in a vector lets the test
  // wait for an event and then look at what it said.
  std::vector<bool> fired;
  auto h = core::EventManager::Rank_RefreshList.Register(
      [&](auto&, const core::EventArgs& a) { fired.push_back(std::any_cast<bool>(a.at(0))); });
  std::vector<bool> seasonFired;
  auto hs =
      core::EventManager::Rank_SeasonMeRefreshList.Register([&](auto&, const core::EventArgs& a) {
        seasonFired.push_back(std::any_cast<bool>(a.at(0)));
      });

  struct Case {
    int type;
    const char* key;
  };
  // Each list type is paired with the field it is sorted by. Types 1 and 4 share rScore.
  for (const Case& c : {Case{1, "rScore"}, Case{2, "nScore"}, Case{3, "fans"}, Case{4, "rScore"}}) {
    SCOPED_TRACE(c.type);
    // Without this the wait below would end at once on the event of the previous type, and the old
    // list would be checked.
    fired.clear();
    runtime::Spawn(rank_->Proxy().OnFetchRankList(c.type));
    ASSERT_TRUE(StepUntil([&] { return !fired.empty(); }));
    EXPECT_TRUE(fired[0]);
    const auto& list = rank_->Vo().ObjList;
    ASSERT_EQ(list.size(), 9u);  // eight seeded players and this one
    for (size_t i = 0; i < list.size(); i++) {
      // The index counts from 1 without gaps, even between equal scores: the order check below
      // allows ties, this one does not.
      EXPECT_EQ(list[i]->Item("index")->AsInt(), static_cast<int>(i) + 1);
      if (i > 0) {
        EXPECT_GE(list[i - 1]->Item(c.key)->AsInt(), list[i]->Item(c.key)->AsInt());
      }
    }
    ASSERT_TRUE(rank_->Vo().Me);
    EXPECT_EQ(rank_->Vo().Me->Item("id")->AsLong(), me);
    EXPECT_GE(rank_->Vo().Me->Item("index")->AsInt(), 1);
  }

  // The season list has its own event and its own fields in the model, so it is waited for through
  // seasonFired.
  runtime::Spawn(rank_->Proxy().OnSeasonFetchRankList());
  ASSERT_TRUE(StepUntil([&] { return !seasonFired.empty(); }));
  EXPECT_TRUE(seasonFired[0]);
  const auto& season = rank_->Vo().SeasonObjectList;
  ASSERT_EQ(season.size(), 9u);
  EXPECT_EQ(season[0]->Item("sScore")->AsInt(), 2600);
  // 1500 is the fourth season score of the seeded board.
  EXPECT_EQ(rank_->Vo().SeasonMe->Item("index")->AsInt(), 4);
  EXPECT_EQ(rank_->Vo().SeasonMe->Item("sScore")->AsInt(), 1500);

  // A top three leaves the own row unranked and the rank model untouched.
  RPCResp top = Call("Season.FetchRankList", JObject::Parse(R"({"count":3})"));
  ASSERT_TRUE(top.Success());
  // The player is fourth, just outside a list of three, so the own row comes back with index 0,
  // which stands for unranked.
  EXPECT_EQ(top.Ret->Item("list")->Count(), 3);
  EXPECT_EQ(top.Ret->Item("me")->Item("index")->AsInt(), 0);
  // Call() sends the request straight over the socket and not through the model's proxy, so the
  // nine rows fetched earlier are still there.
  EXPECT_EQ(rank_->Vo().SeasonObjectList.size(), 9u);
  // The handlers write into vectors local to this test, so they are removed before those vectors
  // go out of scope.
  core::EventManager::Rank_RefreshList.Remove(h);
  core::EventManager::Rank_SeasonMeRefreshList.Remove(hs);
}

TEST_F(SeasonServerLoopback, TicketsAreSoldWithinTheCoinsAndTheLimit) {
  JObjectPtr login = Login("ticket-1");
  ASSERT_TRUE(login);
  const int64_t me = login->Item("id")->AsLong();
  EXPECT_EQ(login->Item("curSeason")->AsInt(), 3);
  EXPECT_EQ(login->Item("lastSeason")->AsInt(), 3);

  RPCResp clear = Call("Season.Clear");
  ASSERT_TRUE(clear.Success());
  // A value of -1 means that there is no ended season to settle. Nothing is granted then, and the
  // rest of the reply describes the running season.
  EXPECT_EQ(clear.Ret->Item("last")->AsInt(), -1);
  EXPECT_EQ(clear.Ret->Item("remain")->AsInt(), 12);
  EXPECT_EQ(clear.Ret->Item("curId")->AsInt(), 3);
  EXPECT_EQ(clear.Ret->Item("ticket")->AsInt(), 3);
  EXPECT_EQ(clear.Ret->Item("rewards")->Count(), 0);

  // The new account already holds 3 tickets, as the reply above shows, so this purchase is refused
  // whatever the coins.
  EXPECT_FALSE(Call("Season.BuyTicket").Success());  // full

  const int cost = clock_->RankTicketCost();
  // The first case sets cost - 1 coins, which would be negative if a ticket were free.
  ASSERT_GT(cost, 0);
  struct Case {
    const char* name;
    int coins;
    bool sold;
  };
  const Case cases[] = {{"one coin short", cost - 1, false},
                        {"exactly the cost", cost, true},
                        {"plenty", 5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no tickets held the limit cannot refuse the sale, so the coins alone decide each case.
    clock_->SetTickets(me, 0);
    // Sets the balance on the server's own player record, which the purchase is checked against.
    // The amount is captured by value, and the action is registered anew for each case to carry
    // that case's amount.
    server_.On("Test.SetCoins", [coins = c.coins](const gameserver::Call&, gameserver::Session& s) {
      s.player->coins = coins;
      return gameserver::Reply::Ok();
    });
    ASSERT_TRUE(Call("Test.SetCoins").Success());
    RPCResp bought = Call("Season.BuyTicket");
    EXPECT_EQ(bought.Success(), c.sold);
    // The count is read twice: here from the server's clock, and below from the Season.Clear reply
    // that a client would see.
    EXPECT_EQ(clock_->Tickets(me), c.sold ? 1 : 0);
    if (c.sold) {
      EXPECT_EQ(bought.Ret->Item("id")->AsInt(), 10);
      // The reply carries the balance left, not the price: exactly the cost leaves 0, and 5000
      // leaves 5000 - cost.
      EXPECT_EQ(bought.Ret->Item("amount")->AsInt(), c.coins - cost);
    }
    RPCResp again = Call("Season.Clear");
    EXPECT_EQ(again.Ret->Item("ticket")->AsInt(), c.sold ? 1 : 0);
  }
}

TEST_F(SeasonServerLoopback, AnEndedSeasonIsSettledOnceIntoTheBag) {
  JObjectPtr login = Login("settle-1");
  ASSERT_TRUE(login);
  const int64_t me = login->Item("id")->AsLong();
  EXPECT_EQ(Call("Season.SeasonLog").Ret->Count(), 0);
  clock_->SetScore(me, 800);  // an Expert's final score
  // One ticket is fewer than the 3 of a new account, so the 3 expected after the settlement shows
  // that it refills them.
  clock_->SetTickets(me, 1);
  clock_->EndSeason();
  EXPECT_EQ(clock_->Season(), 4);

  // Logging in again after the season has ended shows the gap between the two numbers: lastSeason
  // stays at 3 while curSeason is already 4. It closes only once Season.Clear has settled season
  // 3.
  login = Login("settle-1");
  EXPECT_EQ(login->Item("lastSeason")->AsInt(), 3);
  EXPECT_EQ(login->Item("curSeason")->AsInt(), 4);
  season_->SetSeason(login->Item("lastSeason")->AsInt(), login->Item("curSeason")->AsInt());
  EXPECT_FALSE(season_->ShowRedPoint());

  // Taken before the settlement, as the base for the running balance checked on each coin reward
  // and for the final total.
  const int coins = Coins();
  RPCResp clear = Call("Season.Clear");
  ASSERT_TRUE(clear.Success());
  EXPECT_EQ(clear.Ret->Item("last")->AsInt(), 800);
  EXPECT_EQ(clear.Ret->Item("curId")->AsInt(), 4);
  EXPECT_EQ(clear.Ret->Item("ticket")->AsInt(), 3);
  // Down to the first row of the tier below the final one.
  EXPECT_EQ(clear.Ret->Item("cur")->AsInt(), 330);
  // The rows the final score reaches, as the client lists them.
  std::vector<int> expected;
  int coinChange = 0;
  // The expectation comes from the client's own reward rows, so this also checks that client and
  // server agree on what a score of 800 earns.
  for (const RankReward& r : season_->GetRankReward(800)) {
    expected.push_back(r.ItemInfo->Data->ID);
    if (r.ItemInfo->Data->ID == 10) coinChange += r.ItemInfo->Amount();
  }
  std::vector<int> ids;
  int granted = 0;
  for (const auto& item : *clear.Ret->Item("rewards")->AsArray()) {
    const int id = item->Item("id")->AsInt();
    // Coins may come in several rows. Each row's amount is the balance after that row, so it must
    // equal the starting coins plus everything granted so far. With 100 coins and rows of 20 and
    // 30, the amounts would be 120 and 150.
    if (id == 10) {
      ids.push_back(id);
      granted += item->Item("change")->AsInt();
      EXPECT_EQ(item->Item("amount")->AsInt(), coins + granted);
    } else if (id < 100) {
      ids.push_back(id);
    }
    // Applies the reward to the client's items, as the reply alone does not. The Coins() checks
    // further down depend on it.
    client_->Item->SetAmount(*item);
  }
  // Compares the order as well as the contents, so the server has to grant the rows in the order
  // the client lists them.
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(granted, coinChange);
  EXPECT_EQ(Coins(), coins + coinChange);
  // No season-3 skins ship, so only the coin rows came.
  EXPECT_EQ(clear.Ret->Item("rewards")->Count(), static_cast<int>(expected.size()));

  // Settling again finds nothing left: last is back to -1, the rewards are empty and the balance
  // stays as it was.
  RPCResp twice = Call("Season.Clear");
  EXPECT_EQ(twice.Ret->Item("last")->AsInt(), -1);
  EXPECT_EQ(twice.Ret->Item("rewards")->Count(), 0);
  EXPECT_EQ(Coins(), coins + coinChange);

  RPCResp log = Call("Season.SeasonLog");
  ASSERT_TRUE(log.Success());
  // The log was empty before the season ended, so this single entry is the one the settlement
  // wrote.
  ASSERT_EQ(log.Ret->Count(), 1);
  EXPECT_EQ(log.Ret->Item(0)->Item("id")->AsInt(), 3);
  EXPECT_EQ(log.Ret->Item(0)->Item("score")->AsInt(), 800);

  // The settlement has moved lastSeason on to 4, level with the current season.
  login = Login("settle-1");
  EXPECT_EQ(login->Item("lastSeason")->AsInt(), 4);
}

}  // namespace
}  // namespace xq::lobby

namespace xq::lobby {
namespace {

// Complements the season 3 test, which expects coin rows alone: here the rewards with ids from 100
// up are the ones checked.
TEST_F(SeasonServerLoopback, TheShippedSeasonSettlesWithItsSkins) {
  gameserver::SeasonOptions so;
  so.season = 1;
  // Installs season 1 on the server that SetUp has already started with season 3. clock_ must be
  // replaced too, or the calls below would act on the earlier season's clock.
  clock_ = gameserver::InstallSeason(server_, so);
  JObjectPtr login = Login("skins-1");
  ASSERT_TRUE(login);
  const int64_t me = login->Item("id")->AsLong();
  clock_->SetScore(me, 800);
  clock_->EndSeason();
  // The settlement is requested on a new login made after the season ended, in the same order as
  // in the season 3 test.
  Login("skins-1");
  RPCResp clear = Call("Season.Clear");
  ASSERT_TRUE(clear.Success());
  EXPECT_EQ(clear.Ret->Item("last")->AsInt(), 800);
  EXPECT_EQ(clear.Ret->Item("curId")->AsInt(), 2);
  std::vector<int> skins;
  for (const auto& item : *clear.Ret->Item("rewards")->AsArray()) {
    const int id = item->Item("id")->AsInt();
    if (id >= 100) {
      skins.push_back(id);
      // A skin is granted once to an account that had none, so the change and the resulting amount
      // are both 1.
      EXPECT_EQ(item->Item("change")->AsInt(), 1);
      EXPECT_EQ(item->Item("amount")->AsInt(), 1);
    }
    client_->Item->SetAmount(*item);
  }
  // The season-1 frame and pieces of the rows that 800 reaches.
  EXPECT_EQ(skins, (std::vector<int>{404, 304}));
  // Item 304 shows up in the bag because the loop passed every reward to SetAmount.
  ASSERT_TRUE(client_->Bag->Item(304));
  EXPECT_EQ(client_->Bag->Item(304)->Amount(), 1);
}

}  // namespace
}  // namespace xq::lobby
