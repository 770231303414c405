// The ranked-match dialogs and the leaderboards on their shipped layouts,
// against the local game server over a real loopback socket.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/Utils.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/DialogFixture.h"
#include "game/board/widgets/BoardWidgets.h"
#include "gameserver/GameServer.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/GetTicket.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/RankScreens.h"
#include "lobby/rank/SeasonModule.h"
#include "lobby/rank/SeasonRankDialog.h"
#include "lobby/rank/SeasonSettlementDialog.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/tween/Tween.h"
#include "support/LoopWait.h"

namespace xq::lobby {
namespace {

using gameserver::GameServer;
using json::JObjectPtr;

// Each test builds a new client and a new server. The clock is the test's handle on the server
// side: it sets tickets and scores behind the client's back, and the client has to learn of them
// through the socket.
class RankMatchLoopback : public framework::testing::DialogFixture {
 protected:
  void SetUp() override {
    framework::ResetSecurityKeys();
    runtime::TweenEngine::Reset();
    core::NeighbourFactories n;
    AddLobbyModules(n);
    client_ = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver);
    season_ = dynamic_cast<SeasonModule*>(client_->Season);
    ASSERT_TRUE(season_);
    game::RegisterBoardWidgets();
    AddRankScreens();
    Install(1);
    GameServer::Options o;
    // Port 0 asks the system for a free port; Login takes the real address from the server's Url.
    o.port = 0;
    o.record = false;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
  }
  void TearDown() override {
    // The socket fails what is still on its way while the network stand-in
    // that receives it lives.
    ws_.reset();
    net_.reset();
    server_.Stop();
    core::ClientLink::SetLoggedIn(false);
    RemoveRankScreens();
    // Type is static and outlives the dialog, so a test that left it on another board would change
    // what the next one opens.
    RankDialog::Type = 1;
    core::Client::Destroy();
    runtime::TweenEngine::Reset();
    framework::ResetSecurityKeys();
  }
  // Sets up the season in the server and keeps the clock that steers it. The 12 days and the
  // seeded players come back in the tests as the countdown text and the leaderboard rows.
  void Install(int season) {
    gameserver::SeasonOptions so;
    so.season = season;
    so.daysLeft = 12;
    so.seedPlayers = true;
    clock_ = gameserver::InstallSeason(server_, so);
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // Returns the player's id, or 0 when the login failed, which callers check before they use it as
  // a key. The season numbers reach the module from the login reply, so a season that changes on
  // the server shows here after another Login.
  int64_t Login(const std::string& account) {
    JObjectPtr r =
        xq::test::ConnectAndLogIn(driver, server_.Url(), account, *client_->Player, ws_, net_);
    EXPECT_TRUE(r) << "the login of " << account;
    if (!r) return 0;
    season_->SetSeason(r->Item("lastSeason")->OptInt(0), r->Item("curSeason")->OptInt(0));
    return r->Item("id")->AsLong();
  }
  // Finds the first T in the topmost group. Null means that there is no group or that none of its
  // loaded items carries a T.
  template <class T>
  T* Top() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (const auto& item : g->items)
      if (item.Instance)
        if (T* t = item.Instance->GetComponent<T>()) return t;
    return nullptr;
  }
  int Coins() const { return client_->Player->Me()->Coin->Amount(); }

  runtime::ScopedMemoryPrefs prefs_;
  GameServer server_;
  std::shared_ptr<gameserver::SeasonClock> clock_;
  std::unique_ptr<framework::WsClient> ws_;
  std::unique_ptr<WsNetwork> net_;
  core::Client* client_ = nullptr;
  SeasonModule* season_ = nullptr;
};

TEST_F(RankMatchLoopback, WithoutATicketTheDialogBuysOneAndShowsTheServersCount) {
  const int64_t me = Login("ticket-dialog");
  ASSERT_NE(me, 0);
  // With no ticket left, the start button has to offer a purchase instead of a game.
  clock_->SetTickets(me, 0);
  const int cost = clock_->RankTicketCost();
  ASSERT_EQ(client_->System->RankTicketCost, cost);
  const int coins = Coins();
  ASSERT_GE(coins, cost);

  RankMatchDialog::Show();
  ASSERT_TRUE(StepUntil([&] { return Top<RankMatchDialog>() != nullptr; }));
  RankMatchDialog* d = Top<RankMatchDialog>();
  EXPECT_EQ(d->ticketLabel->text(), "0/3");
  EXPECT_EQ(d->remainDaysLabel->text(),
            framework::LocalizedUtil::t("SeasonCountDown", {std::to_string(12)}));
  // The top three of the seeded board.
  ASSERT_TRUE(StepUntil([&] { return !d->emptyObjs[2]->activeSelf(); }));
  EXPECT_EQ(d->SeasonRankIcons[0]->scoreLabel->text(), "2600");

  d->startBtn->onClick.Invoke();
  GetTicket* buy = Top<GetTicket>();
  ASSERT_TRUE(buy);
  buy->buyBtn->onClick.Invoke();
  // The label changes after the purchase and the new count have come back over the socket, hence
  // the wait.
  ASSERT_TRUE(StepUntil([&] { return d->ticketLabel->text() == "1/3"; }));
  EXPECT_EQ(Top<RankMatchDialog>(), d);
  EXPECT_EQ(clock_->Tickets(me), 1);
  EXPECT_EQ(Coins(), coins - cost);
}

TEST_F(RankMatchLoopback, TheNextRankedDialogSettlesAnEndedSeasonIntoTheBag) {
  const int64_t me = Login("settle-dialog");
  ASSERT_NE(me, 0);
  clock_->SetScore(me, 800);
  clock_->EndSeason();
  // EndSeason acts on the server. The second login brings the new season number, without which
  // CurSeason would still be 1.
  ASSERT_NE(Login("settle-dialog"), 0);
  EXPECT_EQ(season_->CurSeason, 2);
  const int coins = Coins();
  // The bag must start without item 304, or the amount of 1 below would not prove that the
  // settlement granted it.
  ASSERT_FALSE(client_->Bag->Item(304) && client_->Bag->Item(304)->Amount() > 0);

  RankMatchDialog::Show();
  ASSERT_TRUE(StepUntil([&] { return Top<SeasonSettlementDialog>() != nullptr; }));
  SeasonSettlementDialog* s = Top<SeasonSettlementDialog>();
  EXPECT_EQ(s->rankIcon->score(), 800);
  // The season-1 ring frame and pieces of the rows that 800 reaches.
  ASSERT_EQ(s->Skins().size(), 2u);
  EXPECT_EQ(s->Skins()[0]->skinId(), 404);
  EXPECT_EQ(s->Skins()[1]->skinId(), 304);
  ASSERT_TRUE(client_->Bag->Item(304));
  EXPECT_EQ(client_->Bag->Item(304)->Amount(), 1);
  // The sum is not fixed by the test, so it is read from the dialog, and the balance must have
  // grown by exactly that much.
  const int granted = std::stoi(s->coinText->text());
  EXPECT_GT(granted, 0);
  EXPECT_EQ(Coins(), coins + granted);

  s->closeBtn->onClick.Invoke();
  NewSeason* greeting = Top<NewSeason>();
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->titleText->text(), framework::Utils::SeasonTitle(2));
  EXPECT_EQ(greeting->scoreText->text(), "330");
  greeting->closeBtn->onClick.Invoke();
  RankMatchDialog* d = Top<RankMatchDialog>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->seasonScoreLabel->text(), "330");

  // Settled once: the next dialog opens without a settlement.
  stack->Back(true);
  RankMatchDialog::Show();
  ASSERT_TRUE(StepUntil([&] { return Top<RankMatchDialog>() != nullptr; }));
  // Gives a late settlement five frames to appear before the test claims that there is none.
  driver.Steps(5);
  EXPECT_FALSE(Top<SeasonSettlementDialog>());
  EXPECT_EQ(Coins(), coins + granted);
}

TEST_F(RankMatchLoopback, BothLeaderboardsListTheSeededPlayersWithTheOwnRow) {
  const int64_t me = Login("boards-dialog");
  ASSERT_NE(me, 0);
  clock_->SetScore(me, 1500);

  RankDialog::Show();
  RankDialog* d = Top<RankDialog>();
  ASSERT_TRUE(d);
  ASSERT_TRUE(StepUntil([&] { return d->scroll->DataCount() == 9; }));
  EXPECT_FALSE(d->loading->gameObject().activeSelf());
  EXPECT_EQ(d->myRankListItem->player->nickname->text(), client_->Player->Me()->Name);
  // A placed player shows a crown or a number. Either will do, since the test does not fix the own
  // place on this board.
  EXPECT_TRUE(d->myRankListItem->crown->gameObject().activeSelf() ||
              d->myRankListItem->rankNumLabel->gameObject().activeSelf());
  stack->Back(true);

  SeasonRankDialog::Show();
  SeasonRankDialog* s = Top<SeasonRankDialog>();
  ASSERT_TRUE(s);
  ASSERT_TRUE(StepUntil([&] { return s->scroll->DataCount() == 9; }));
  // 1500 is the fourth season score of the seeded board.
  EXPECT_EQ(s->myRankListItem->rankNumLabel->text(), "4");
  EXPECT_EQ(s->myRankListItem->scoreLabel->text(), "1500");
  // The fourth tier begins at 1320, so 1500 falls into tier 104.
  EXPECT_EQ(s->myRankListItem->rankIcon->data()->RankType, 104);
}

}  // namespace
}  // namespace xq::lobby
