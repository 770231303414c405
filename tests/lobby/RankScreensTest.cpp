// The leaderboard, the ranked-match dialogs and the season screens on their
// shipped layouts, with a client and a scripted network.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../core/support/RecordingNetwork.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/TestClient.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/Utils.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/support/FocusWalk.h"
#include "framework/ui/DialogFixture.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/FocusRoot.h"
#include "game/board/BoardLinks.h"
#include "game/board/widgets/BoardWidgets.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/GetTicket.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/RankMatchOverDialog.h"
#include "lobby/rank/RankScreens.h"
#include "lobby/rank/ScoreRuleDialog.h"
#include "lobby/rank/SeasonManual.h"
#include "lobby/rank/SeasonModule.h"
#include "lobby/rank/SeasonRankDialog.h"
#include "lobby/rank/SeasonRecord.h"
#include "lobby/rank/SeasonSettlementDialog.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;
using json::JObject;

// The base of the screen tests below. It sets up in the constructor, not in SetUp, so the
// constructor of a derived fixture already finds the client and the dialog stack in place. Replies
// are scripted by action name, and many have been handled by the time Show returns, which is why
// tests often read a dialog without stepping.
class RankScreens : public framework::testing::DialogFixture {
 protected:
  RankScreens() {
    framework::ResetSecurityKeys();
    runtime::TweenEngine::Reset();
    core::NeighbourFactories n;
    AddLobbyModules(n);
    client = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    core::test::InitClient(*client, driver);
    season = dynamic_cast<SeasonModule*>(client->Season);
    game::RegisterBoardWidgets();
    AddRankScreens();
    net = std::make_unique<RecordingNetwork>();
    // With no login there is no signed-in player, so one is made by hand. Its name later shows up
    // where a record lacks a player.
    client->Player->SetMe(std::make_shared<core::MeInfo>());
    client->Player->Me()->Name = "棋手";
    client->Player->Me()->InitInfo();
  }
  ~RankScreens() override {
    net.reset();
    RemoveRankScreens();
    // Tests put lambdas into the links that capture their own locals. Those are gone by now, so
    // the links are cleared before another test can call them.
    RankLinks::Reset();
    RankDialog::Type = 1;
    core::Client::Destroy();
    runtime::TweenEngine::Reset();
    framework::ResetSecurityKeys();
  }

  template <class T>
  T* Top() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (const auto& item : g->items) {
      if (item.Instance) {
        if (T* t = item.Instance->GetComponent<T>()) return t;
      }
    }
    return nullptr;
  }
  // Scripts the reply to each later call of the action until it is replaced. An entry in the
  // network's errors for the same action wins over it, so a test that wants success again clears
  // the error first.
  void Result(const std::string& action, const std::string& json) {
    net->results[action] = json::JToken::Parse(json);
  }
  std::vector<std::string> Actions() const { return net->Actions(); }
  int Count(const std::string& action) const {
    int n = 0;
    for (const auto& c : net->calls) n += c.action == action;
    return n;
  }
  // Searches from the newest call back. The pointer leads into the recorded list, so it holds
  // until that list changes.
  const RecordingNetwork::Call* Last(const std::string& action) const {
    for (auto it = net->calls.rbegin(); it != net->calls.rend(); ++it)
      if (it->action == action) return &*it;
    return nullptr;
  }
  void SetCoins(int coins) { client->Player->Me()->Coin->SetPlainAmount(coins); }
  std::string TipText() const {
    auto* tip = framework::CommonTip::Ins();
    return tip && tip->Content ? tip->Content->text() : std::string();
  }
  // Steps in frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) {
    // The small tolerance keeps rounding from adding a frame: 30 steps of 1/60 may sum to a hair
    // under 0.5, and Run(0.5) must still take 30.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) driver.Step(1.0 / 60);
  }

  runtime::ScopedMemoryPrefs prefs;
  core::Client* client = nullptr;
  SeasonModule* season = nullptr;
  std::unique_ptr<RecordingNetwork> net;
};

// ---------------------------------------------------------------- leaderboard

constexpr const char* kBoard = R"({"me":{"id":1,"name":"棋手","index":0,"rScore":700},
  "list":[{"id":7,"name":"甲","index":1,"rScore":2300,"win":7,"lose":2,"draw":1},
          {"id":8,"name":"乙","index":2,"rScore":2100},
          {"id":9,"name":"丙","index":4,"rScore":1900}]})";

TEST_F(RankScreens, TheOnlineLobbysEntryOpensTheLeaderboardAndEachTabAsksItsKind) {
  Result("User.FetchRankList", kBoard);
  ASSERT_TRUE(game::BoardLinks::Ins().OpenRankList);
  // Opens through the board's link instead of RankDialog::Show, so the test also covers that the
  // link is filled in.
  game::BoardLinks::Ins().OpenRankList();
  RankDialog* d = Top<RankDialog>();
  ASSERT_TRUE(d);
  ASSERT_TRUE(Last("User.FetchRankList"));
  EXPECT_EQ(Last("User.FetchRankList")->param->ToString(), R"({"type":1})");
  EXPECT_EQ(RankDialog::Type, 1);
  driver.Steps(2);
  ASSERT_EQ(d->scroll->DataCount(), 3);
  EXPECT_FALSE(d->loading->gameObject().activeSelf());
  // Index 0 means that the player has no place, while the score is shown all the same.
  EXPECT_TRUE(d->myRankListItem->noRank->activeSelf());
  EXPECT_EQ(d->myRankListItem->scoreLabel->text(), "700");
  runtime::GameObject* first = d->scroll->CellForRow(0);
  ASSERT_TRUE(first);
  // 7 wins out of 7 + 2 + 1 games make 70%.
  EXPECT_EQ(first->GetComponent<RankListItem>()->rateLabel->text(),
            LocalizedUtil::t("RANK_LIST_ITEM_UPDATE_VIEW") + " 70%");

  for (int tab : {2, 3}) {
    SCOPED_TRACE(tab);
    // The buttons count from 0 and the kinds from 1, hence the - 1. Activating a tab sends the
    // request by itself.
    d->tabBtns[tab - 1]->SetActive(true);
    EXPECT_EQ(RankDialog::Type, tab);
    EXPECT_EQ(Last("User.FetchRankList")->param->ToString(),
              R"({"type":)" + std::to_string(tab) + "}");
  }

  // A failure, and a reply that lacks its list, keep the rows and say so.
  for (const char* why : {"error", "no list"}) {
    SCOPED_TRACE(why);
    if (std::string(why) == "error") {
      net->errors["User.FetchRankList"] = "busy";
    } else {
      net->errors.clear();
      Result("User.FetchRankList", R"({"me":{"id":1,"index":0}})");
    }
    d->tabBtns[0]->SetActive(true);
    EXPECT_TRUE(d->loading->gameObject().activeSelf());
    EXPECT_EQ(d->loading->Text->text(), LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
    EXPECT_EQ(d->scroll->DataCount(), 3);
    // Moves off the first tab, so that activating it in the next round is a change again.
    d->tabBtns[1]->SetActive(true);
  }

  stack->Back(true);
  ASSERT_TRUE(game::BoardLinks::Ins().OpenScoreRule);
  game::BoardLinks::Ins().OpenScoreRule(1);
  ScoreRuleDialog* rules = Top<ScoreRuleDialog>();
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->titleLabel->text(), LocalizedUtil::t("SCORE_RULE_DIALOG_ON_UI_SHOW"));
}

TEST_F(RankScreens, TheSeasonLeaderboardShowsTheSeasonColumnOfTheTopFifty) {
  Result("Season.FetchRankList", R"({"me":{"id":1,"name":"棋手","index":12,"sScore":800},
    "list":[{"id":7,"name":"甲","index":1,"sScore":2600},{"id":8,"name":"乙","index":2}]})");
  SeasonRankDialog::Show();
  SeasonRankDialog* d = Top<SeasonRankDialog>();
  ASSERT_TRUE(d);
  // The season board uses kind 4 of the same static Type. Closing the dialog leaves it set, as the
  // last check shows.
  EXPECT_EQ(RankDialog::Type, 4);
  ASSERT_TRUE(Last("Season.FetchRankList"));
  EXPECT_EQ(Last("Season.FetchRankList")->param->ToString(), R"({"count":50})");
  driver.Steps(2);
  ASSERT_EQ(d->scroll->DataCount(), 2);
  EXPECT_EQ(d->myRankListItem->scoreLabel->text(), "800");
  EXPECT_EQ(d->myRankListItem->rankNumLabel->text(), "12");
  ASSERT_TRUE(d->myRankListItem->rankIcon->data());
  // 800 lies in the third tier, 2600 in the fifth.
  EXPECT_EQ(d->myRankListItem->rankIcon->data()->RankType, 103);
  RankListItem* top = d->scroll->CellForRow(0)->GetComponent<RankListItem>();
  EXPECT_EQ(top->scoreLabel->text(), "2600");
  EXPECT_EQ(top->rankIcon->data()->RankType, 105);
  stack->Back(true);
  EXPECT_EQ(RankDialog::Type, 4);
}

// ------------------------------------------------------------ ranked dialog

std::string Clear(const std::string& extra) {
  // The extra text is pasted in before the closing brace, so it must be empty or begin with a
  // comma, as in ,"last":0 for a season that ended with no points.
  return R"({"cur":500,"remain":12,"curId":4,"ticket":2,"rewards":[{"id":10,"amount":900,"change":400}])" +
         extra + "}";
}

TEST_F(RankScreens, TheRankedDialogSettlesOnlyASeasonThatHasEnded) {
  struct Case {
    const char* last;
    bool settles;
  };
  // A missing score and -1 both mean that no season has ended. 0 is a real final score, so it must
  // settle; a plain test for non-zero would lose it.
  for (const Case& c :
       {Case{"", false}, Case{R"(,"last":-1)", false}, Case{R"(,"last":0)", true}}) {
    SCOPED_TRACE(c.last);
    net->calls.clear();
    Result("Season.Clear", Clear(c.last));
    RankMatchDialog::Show();
    RankMatchDialog* d = Top<RankMatchDialog>();
    if (c.settles) {
      SeasonSettlementDialog* s = Top<SeasonSettlementDialog>();
      ASSERT_TRUE(s);
      EXPECT_EQ(s->rankIcon->score(), 0);
      // The dialog shows what was gained, the change of 400, not the new balance of 900.
      EXPECT_EQ(s->coinText->text(), "400");
      stack->Back(true);
      d = Top<RankMatchDialog>();
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ticketLabel->text(), "2/3");
    EXPECT_EQ(d->seasonScoreLabel->text(), "500");
    EXPECT_EQ(d->rankIcon->score(), 500);
    EXPECT_EQ(client->Player->Me()->SScore, 500);
    EXPECT_EQ(d->remainDaysLabel->text(), LocalizedUtil::t("SeasonCountDown", {"12"}));
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Season.Clear", "Season.FetchRankList"}));
    EXPECT_EQ(Last("Season.FetchRankList")->param->ToString(), R"({"count":3})");
    stack->Back(true);
  }
  // A failed reply opens nothing.
  net->errors["Season.Clear"] = "busy";
  RankMatchDialog::Show();
  EXPECT_FALSE(Top<RankMatchDialog>());
}

TEST_F(RankScreens, TheTopThreeFillsTheSlotsItHasAndKeepsThePlaceholders) {
  struct Case {
    const char* list;
    int players;
  };
  const Case cases[] = {
      {R"([{"id":7,"name":"甲","sScore":2600}])", 1},
      {R"([{"id":7,"name":"甲","sScore":2600},{"id":8,"name":"乙","sScore":2500},{"id":9,"name":"丙"}])",
       3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    Result("Season.Clear", Clear(""));
    Result("Season.FetchRankList", std::string(R"({"me":{"index":0},"list":)") + c.list + "}");
    RankMatchDialog::Show();
    RankMatchDialog* d = Top<RankMatchDialog>();
    ASSERT_TRUE(d);
    for (int i = 0; i < 3; i++) {
      // Slots past the end of the list keep their placeholder and hide the player: with one entry,
      // slots 1 and 2 stay empty.
      const bool filled = i < c.players;
      EXPECT_EQ(d->emptyObjs[i]->activeSelf(), !filled) << i;
      EXPECT_EQ(d->SeasonRankIcons[i]->player->gameObject().activeSelf(), filled) << i;
    }
    EXPECT_EQ(d->SeasonRankIcons[0]->player->nickname->text(), "甲");
    EXPECT_EQ(d->SeasonRankIcons[0]->scoreLabel->text(), "2600");
    if (c.players == 3) {
      // The third player came without a season score, which leaves the label blank instead of
      // showing 0.
      EXPECT_EQ(d->SeasonRankIcons[2]->scoreLabel->text(), "");
    }
    stack->Back(true);
  }
}

TEST_F(RankScreens, StartingWithoutATicketSellsOneAndShowsTheServersCount) {
  const int cost = client->System->RankTicketCost;
  ASSERT_GT(cost, 0);
  struct Case {
    int coins;
    bool sold;
  };
  // One coin short and the exact price are the two sides of the limit: a balance equal to the cost
  // is enough and ends at 0.
  for (const Case& c : {Case{cost - 1, false}, Case{cost, true}}) {
    SCOPED_TRACE(c.coins);
    net->calls.clear();
    SetCoins(c.coins);
    Result("Season.Clear", R"({"cur":500,"ticket":0})");
    RankMatchDialog::Show();
    RankMatchDialog* d = Top<RankMatchDialog>();
    ASSERT_TRUE(d);
    d->startBtn->onClick.Invoke();
    GetTicket* buy = Top<GetTicket>();
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->ticketCost->text(), std::to_string(cost));
    // The server holds one ticket after the sale, whatever the maximum.
    Result("Season.Clear", R"({"cur":500,"ticket":1})");
    // The reply's amount is the balance after the sale, not the price; with exactly the cost in
    // hand it is 0.
    Result("Season.BuyTicket", R"({"id":10,"amount":)" + std::to_string(c.coins - cost) + "}");
    buy->buyBtn->onClick.Invoke();
    if (!c.sold) {
      EXPECT_EQ(TipText(), LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
      // The client refuses by itself: the tip appears and no purchase is sent.
      EXPECT_EQ(Count("Season.BuyTicket"), 0);
      EXPECT_EQ(Top<GetTicket>(), buy);
      stack->Back(true);
    } else {
      EXPECT_EQ(Count("Season.BuyTicket"), 1);
      EXPECT_EQ(TipText(), LocalizedUtil::t("UI_SHOPCOINITEM_ONBUYCLICK_1"));
      EXPECT_EQ(client->Player->Me()->Coin->Amount(), 0);
      EXPECT_EQ(Top<RankMatchDialog>(), d);
      // One request came from opening the dialog and one from the sale, which asks again so that
      // the label shows the server's count of 1.
      EXPECT_EQ(Count("Season.Clear"), 2);
      EXPECT_EQ(d->ticketLabel->text(), "1/3");
      EXPECT_EQ(d->Ticket(), 1);
    }
    stack->Back(true);
  }

  // With a ticket the start joins a season desk through the online lobby.
  int joins = 0;
  // Takes the place of the online lobby and counts the calls. The link is cleared again by the
  // fixture.
  RankLinks::Ins().JoinSeasonDesk = [&] { joins++; };
  Result("Season.Clear", R"({"cur":500,"ticket":1})");
  RankMatchDialog::Show();
  Top<RankMatchDialog>()->startBtn->onClick.Invoke();
  EXPECT_EQ(joins, 1);
  EXPECT_FALSE(Top<GetTicket>());
}

// ------------------------------------------------------------- the result

struct Game {
  // The season score before the game. The new score is score + change, as the tier test checks
  // with 1300 + 30 = 1330.
  int score = 1500;
  int change = 0;
  engine::GameResult result = engine::GameResult::Mate;
  int winner = 0;
  bool collect = false;
};

class RankMatchOver : public RankScreens {
 protected:
  // Builds the end of a season game as the player on side 0 sees it and opens the result dialog.
  // The change list is indexed by side, and the opponent gets the negated value: a change of -12
  // goes in as [-12, 12].
  RankMatchOverDialog* Open(const Game& g, float delay) {
    Result("Season.Clear", R"({"ticket":2})");
    auto desk = std::make_shared<board::DeskInfo>();
    desk->recordID = 77;
    desk->result = g.result;
    desk->winner = g.winner;
    desk->myPlayer = std::make_shared<board::DeskPlayerInfo>();
    desk->myPlayer->Side = 0;
    desk->myPlayer->SScore = g.score;
    desk->oppPlayer = std::make_shared<board::DeskPlayerInfo>();
    desk->oppPlayer->Side = 1;
    desk->oppPlayer->SScore = 900;
    board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::SeasonMatch);
    info.MySide = 0;
    if (g.collect) info.Collect = true;
    auto change = json::JArray::New();
    change->Add(g.change);
    change->Add(-g.change);
    RankMatchOverDialog::Show(change, delay, info, desk);
    return Top<RankMatchOverDialog>();
  }
};

TEST_F(RankMatchOver, TheChangeCountsUpOverHalfASecondAfterTheDelay) {
  struct Case {
    int change;
    const char* final;
  };
  for (const Case& c : {Case{-12, "1500(-12)"}, Case{30, "1500(+30)"}, Case{0, "1500(+0)"}}) {
    SCOPED_TRACE(c.change);
    RankMatchOverDialog* d = Open({1500, c.change}, 0.3f);
    ASSERT_TRUE(d);
    // None of these changes leaves the tier of 1500, so no tier dialog is waiting.
    EXPECT_FALSE(d->rankChangedTween);
    // The final text is already set while the content is hidden. The loop below therefore ignores
    // the label until the content shows, or it would take this text for the end of the count.
    EXPECT_EQ(d->scoreLabel->text(), c.final);
    EXPECT_FALSE(d->content->activeSelf());
    EXPECT_EQ(d->timeLabel->text(), "2/3");
    EXPECT_EQ(d->rankIcon->score(), 1500);
    double shownAt = -1, finalAt = -1, t = 0;
    std::vector<int> counted;
    while (t < 1.5 && finalAt < 0) {
      driver.Step(1.0 / 60);
      t += 1.0 / 60;
      if (shownAt < 0 && d->content->activeSelf()) shownAt = t;
      if (shownAt < 0) continue;
      const std::string text = d->scoreLabel->text();
      if (text == c.final) {
        finalAt = t;
      } else {
        // "1500(-v)": the number after the sign.
        counted.push_back(std::stoi(text.substr(6, text.size() - 7)));
      }
    }
    EXPECT_NEAR(shownAt, 0.3, 1.5 / 60);
    ASSERT_GE(finalAt, 0);
    if (c.change == 0) {
      // With nothing to count, the final text stands in the first visible frame.
      EXPECT_DOUBLE_EQ(finalAt, shownAt);
      EXPECT_TRUE(counted.empty());
    } else {
      // The count rounds down, so a loss reaches its last step a little early.
      EXPECT_GE(finalAt - shownAt, 0.45 - 1e-6);
      EXPECT_LE(finalAt - shownAt, 0.5 + 1.0 / 60);
      const std::set<int> seen(counted.begin(), counted.end());
      EXPECT_EQ(*seen.begin(), 1);
      // The full value never enters the list, since with it the label equals the final text and
      // ends the loop.
      EXPECT_EQ(*seen.rbegin(), std::abs(c.change) - 1);
      // 12 steps in half a second last about 2.5 frames each, so none is skipped. 30 steps have
      // one frame each, and there the test does not ask for every number.
      if (c.change == -12) {
        EXPECT_EQ(seen.size(), 11u);  // 1 to 11, then the final 12
      }
      EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    }
    Run(1);
    EXPECT_FALSE(Top<RankUpOrDownDialog>());
    stack->Back(true);
  }
}

TEST_F(RankMatchOver, ATierChangeOpensAtDelayPlusHalfASecondAndBlocksContinueUntilThen) {
  struct Case {
    int score;
    int change;
    bool up;
  };
  // 1320 begins the fourth tier.
  for (const Case& c : {Case{1325, -12, false}, Case{1300, 30, true}}) {
    SCOPED_TRACE(c.change);
    net->calls.clear();
    RankMatchOverDialog* d = Open({c.score, c.change}, 1.0f);
    ASSERT_TRUE(d);
    // Set while the tier dialog is still to come; until it is cleared, continue does not close the
    // result.
    EXPECT_TRUE(d->rankChangedTween);
    Run(0.5);
    // The button is pressed 0.5 s in, while the tier dialog is due at 1.0 + 0.5 = 1.5 s. The desk
    // is left, yet the result stays open, so the player still gets to see the tier change.
    d->continueBtn->onClick.Invoke();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Season.Clear", "Desk.Leave"}));
    EXPECT_EQ(Top<RankMatchOverDialog>(), d);
    // Brings the clock to 1.45 s, just before the dialog is due; the 0.1 s after it pass the mark.
    Run(0.95);
    EXPECT_FALSE(Top<RankUpOrDownDialog>());
    EXPECT_TRUE(d->rankChangedTween);
    Run(0.1);
    RankUpOrDownDialog* change = Top<RankUpOrDownDialog>();
    ASSERT_TRUE(change);
    EXPECT_FALSE(d->rankChangedTween);
    EXPECT_EQ(change->upObj->activeSelf(), c.up);
    EXPECT_EQ(change->downObj->activeSelf(), !c.up);
    // The icon shows the new score: 1325 - 12 = 1313 lies below the limit of 1320, 1300 + 30 =
    // 1330 above it.
    EXPECT_EQ(change->rankIcon->score(), c.score + c.change);
    stack->Back(true);

    // Now continue leaves and opens the ranked dialog again.
    Result("Season.Clear", R"({"cur":1313,"ticket":2})");
    d->continueBtn->onClick.Invoke();
    // The early press had already left the desk once, so this is the second call.
    EXPECT_EQ(Count("Desk.Leave"), 2);
    EXPECT_FALSE(Top<RankMatchOverDialog>());
    ASSERT_TRUE(Top<RankMatchDialog>());
    stack->Back(true);
  }
}

TEST_F(RankMatchOver, TheHeaderShowsTheOutcomeOfTheOwnSide) {
  struct Case {
    const char* name;
    engine::GameResult result;
    int winner;
    bool win, lose, draw;
  };
  // The own side is 0, so a winner of 0 is a win and 1 a loss; in a draw no side is the winner.
  const Case cases[] = {{"win", engine::GameResult::Mate, 0, true, false, false},
                        {"loss", engine::GameResult::GiveUp, 1, false, true, false},
                        {"draw", engine::GameResult::Draw, engine::SIDE_NONE, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.result = c.result;
    g.winner = c.winner;
    RankMatchOverDialog* d = Open(g, 0.3f);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->winObj->activeSelf(), c.win);
    EXPECT_EQ(d->loseObj->activeSelf(), c.lose);
    EXPECT_EQ(d->drawObj->activeSelf(), c.draw);
    stack->Back(true);
  }
}

TEST_F(RankMatchOver, CollectAsksOnceAndThenSaysItIsCollected) {
  Result("Record.Collect", "{}");
  RankMatchOverDialog* d = Open({}, 0.3f);
  ASSERT_TRUE(d);
  d->collectBtn->onClick.Invoke();
  ASSERT_EQ(Count("Record.Collect"), 1);
  EXPECT_EQ(Last("Record.Collect")->param->ToString(), R"({"id":77})");
  EXPECT_EQ(TipText(), LocalizedUtil::t("GAME_BOARD_ON_COLLECT_CLICK"));
  EXPECT_EQ(d->collectLabel->text(), LocalizedUtil::t("Collected"));
  // The second press is answered on the client with a different tip; the count of requests stays
  // at 1.
  d->collectBtn->onClick.Invoke();
  EXPECT_EQ(Count("Record.Collect"), 1);
  EXPECT_EQ(TipText(), LocalizedUtil::t("GameRecord_Collected"));
  stack->Back(true);

  // A game already collected asks nothing.
  Game kept;
  kept.collect = true;
  d = Open(kept, 0.3f);
  // The game was marked as collected when the dialog opened, so the count still stands at 1 from
  // the first part.
  d->collectBtn->onClick.Invoke();
  EXPECT_EQ(Count("Record.Collect"), 1);
}

TEST_F(RankMatchOver, ReviewLeavesAndReplaysTheFullRecord) {
  std::optional<board::GameInfo> replayed;
  RankLinks::Ins().ViewRecord = [&](const board::GameInfo& info) { replayed = info; };
  Result("Record.ViewRecord", R"({"fen":"","moveList":[4660,"x",9090],"result":1,"winner":0,
    "collect":true,"players":[{"id":5,"name":"红方"},7]})");
  RankMatchOverDialog* d = Open({}, 0.3f);
  ASSERT_TRUE(d);
  // Drops the calls made while opening, so that Actions lists what the review button alone sent,
  // in order.
  net->calls.clear();
  d->reviewBtn->onClick.Invoke();
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Desk.Leave", "Record.ViewRecord"}));
  EXPECT_EQ(Last("Record.ViewRecord")->param->ToString(), R"({"id":77,"full":true})");
  ASSERT_TRUE(replayed);
  ASSERT_TRUE(replayed->Record);
  EXPECT_EQ(replayed->Record->RecordID, 77);
  // An unreadable move becomes 0 and keeps its place. Dropping it would shift the moves after it.
  EXPECT_EQ(replayed->Record->MoveList, (std::vector<int>{4660, 0, 9090}));
  EXPECT_EQ(replayed->Record->Result, engine::GameResult::Mate);
  EXPECT_EQ(replayed->Record->Winner, 0);
  EXPECT_EQ(replayed->MyPlayer.Name, "红方");
  // A player that is no object is the signed-in player.
  EXPECT_EQ(replayed->OppPlayer.Name, "棋手");
  EXPECT_EQ(replayed->Collect, true);
}

// ----------------------------------------------------------- season screens

TEST_F(RankScreens, TheManualShowsEachRewardRowWithItsBandCoinsAndSkin) {
  season->CurSeason = 1;  // the shipped season whose skins exist
  std::optional<std::pair<core::ItemType, int>> viewed;
  RankLinks::Ins().ShowSkinView = [&](core::ItemType t, int id) { viewed.emplace(t, id); };
  SeasonManual::Show();
  SeasonManual* m = Top<SeasonManual>();
  ASSERT_TRUE(m);
  std::vector<RankRewardItem*> rows = m->gameObject().GetComponentsInChildren<RankRewardItem>(true);
  ASSERT_EQ(rows.size(), season->RankRewards().size());
  EXPECT_EQ(rows[0]->rankScoreText->text(), "0-329");
  EXPECT_FALSE(rows[0]->skinObj->activeSelf());  // coins only
  EXPECT_EQ(rows[2]->coinCountText->text(), "3000");
  EXPECT_TRUE(rows[2]->skinObj->activeSelf());
  rows[2]->viewBtn->onClick.Invoke();
  ASSERT_TRUE(viewed);
  EXPECT_EQ(viewed->first, core::ItemType::PieceSkin);
  EXPECT_EQ(viewed->second, 304);
  // The last band is shown with an open end; the cases below find where that starts.
  EXPECT_EQ(rows.back()->rankScoreText->text(), "1980+");
  // The rows slide up into their places.
  const float before = rows[0]->gameObject().transform().anchoredPosition().y;
  Run(1);
  // The y read right after Show is the start of the slide, kSlideFrom below the resting place. One
  // second is enough for it to finish.
  EXPECT_FLOAT_EQ(rows[0]->gameObject().transform().anchoredPosition().y,
                  before + SeasonManual::kSlideFrom);
  stack->Back(true);

  struct Case {
    int max;
    std::optional<core::ItemType> skin;
    const char* band;
    bool skinShown;
  };
  // The limit lies between 8000, still printed as a number, and 8001, printed as a plus. The skin
  // part shows for a ring skin but neither for the Season kind nor for a row without a skin.
  const Case cases[] = {{8000, core::ItemType::RingSkin, "1980-8000", true},
                        {8001, core::ItemType::RingSkin, "1980+", true},
                        {8001, core::ItemType::Season, "1980+", false},
                        {8001, std::nullopt, "1980+", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    RankReward r;
    r.MinScore = 1980;
    r.MaxScore = c.max;
    r.ItemInfo = std::make_shared<core::ItemInfo>(11, 100, 0, -1);
    r.skinType = c.skin;
    RankRewardItem* row = rows[0];
    SeasonManual::Show();
    // The rows belong to the dialog, so each case takes its row from the one it has just opened.
    // SetItem then overwrites what the table put there.
    row = Top<SeasonManual>()->gameObject().GetComponentsInChildren<RankRewardItem>(true)[0];
    row->SetItem(r);
    EXPECT_EQ(row->rankScoreText->text(), c.band);
    EXPECT_EQ(row->coinCountText->text(), "100");
    EXPECT_EQ(row->skinObj->activeSelf(), c.skinShown);
    stack->Back(true);
  }
}

TEST_F(RankScreens, ManualRowsBeyondTheRewardTableAreHidden) {
  framework::JsonLiteDB db;
  ASSERT_TRUE(db.Load(
      R"({"SeasonReward":{"Columns":["MinScore","MaxScore","ItemID","ItemAmount","UnlockSkin"],
    "Values":[[0,99,10,50,null],[100,8000,10,80,null]]}})"));
  // A second Init replaces the shipped rewards by these two rows, while the layout still brings
  // more than two.
  season->Init(db, nullptr);
  SeasonManual::Show();
  std::vector<RankRewardItem*> rows =
      Top<SeasonManual>()->gameObject().GetComponentsInChildren<RankRewardItem>(true);
  ASSERT_GT(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); i++)
    EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < 2) << i;
  EXPECT_EQ(rows[1]->rankScoreText->text(), "100-8000");
}

TEST_F(RankScreens, TheHistoryShowsOneEntryASeasonAndLoopsBeyondTwo) {
  season->CurSeason = 5;
  struct Case {
    const char* log;
    std::vector<std::pair<int, int>> entries;
    bool loop;
  };
  // An empty log still gives one entry, the current season 5 with score 0, and an entry without a
  // score counts as 0. Two entries do not loop; three do.
  const Case cases[] = {
      {"[]", {{5, 0}}, false},
      {R"([{"id":3,"score":800},{"id":4,"score":1500}])", {{3, 800}, {4, 1500}}, false},
      {R"([{"id":2,"score":300},{"id":3},{"id":4,"score":2000}])",
       {{2, 300}, {3, 0}, {4, 2000}},
       true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Result("Season.SeasonLog", c.log);
    SeasonRecord::Show();
    SeasonRecord* r = Top<SeasonRecord>();
    ASSERT_TRUE(r);
    std::vector<std::pair<int, int>> got;
    for (const auto& e : r->Entries()) got.emplace_back(e.Id, e.Score);
    EXPECT_EQ(got, c.entries);
    EXPECT_EQ(r->scroll->loop, c.loop);
    EXPECT_EQ(r->scroll->DataCount(), static_cast<int>(c.entries.size()));
    driver.Steps(2);
    auto* cell = r->scroll->CellForRow(static_cast<int>(c.entries.size()) - 1);
    ASSERT_TRUE(cell);
    auto* item = cell->GetComponent<SeasonRecordItem>();
    EXPECT_EQ(item->seasonText->text(), framework::Utils::SeasonTitle(c.entries.back().first));
    EXPECT_EQ(item->scoreText->text(), std::to_string(c.entries.back().second));
    EXPECT_EQ(item->rankIcon->score(), c.entries.back().second);
    stack->Back(true);
  }
  net->errors["Season.SeasonLog"] = "busy";
  SeasonRecord::Show();
  EXPECT_FALSE(Top<SeasonRecord>());
}

TEST_F(RankScreens, TheSettlementAppliesItsItemsAndClosesIntoTheNewSeason) {
  season->CurSeason = 2;
  struct Case {
    const char* rewards;
    const char* coins;
    int skins;
  };
  // The coins shown are the sum of the changes, and the entry without one adds nothing: 500 + 500
  // = 1000. The amounts are balances, so the bag ends at the last one, 2000, and not at their sum.
  const Case cases[] = {
      {R"([{"id":10,"amount":1500,"change":500},{"id":10,"amount":2000,"change":500},{"id":10,"amount":2000}])",
       "1000", 0},
      {R"([{"id":10,"amount":3500,"change":1500},{"id":304,"amount":1,"change":1}])", "1500", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // 800 is the final score of season 1 and 330 the score the new season starts with; the first
    // shows in this dialog, the second in the greeting after it.
    SeasonSettlementDialog::Show(800, 330, 1, json::JToken::Parse(c.rewards)->GetArray());
    SeasonSettlementDialog* s = Top<SeasonSettlementDialog>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rankIcon->score(), 800);
    EXPECT_EQ(s->coinText->text(), c.coins);
    EXPECT_EQ(static_cast<int>(s->Skins().size()), c.skins);
    EXPECT_EQ(s->skinObj->activeSelf(), c.skins > 0);
    // Once real skin entries are shown, the template must be hidden, or it would appear as one
    // more skin.
    EXPECT_FALSE(s->skinTemplate->gameObject().activeSelf() && c.skins > 0);
    if (c.skins > 0) {
      EXPECT_EQ(s->Skins()[0]->skinId(), 304);
      EXPECT_EQ(s->Skins()[0]->type(), static_cast<int>(core::ItemType::PieceSkin));
      ASSERT_TRUE(client->Bag->Item(304));
      EXPECT_EQ(client->Bag->Item(304)->Amount(), 1);
    }
    EXPECT_EQ(client->Bag->Item(10)->Amount(), c.skins ? 3500 : 2000);
    s->closeBtn->onClick.Invoke();
    EXPECT_FALSE(Top<SeasonSettlementDialog>());
    NewSeason* n = Top<NewSeason>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->titleText->text(), framework::Utils::SeasonTitle(2));
    EXPECT_EQ(n->scoreText->text(), "330");
    EXPECT_EQ(n->rankIcon->score(), 330);
    stack->Back(true);
  }
}

}  // namespace
}  // namespace xq::lobby

namespace xq::lobby {
namespace {

// The leaderboard on a television frame, driven by the remote's keys alone.
class RankScreensTv : public RankScreens {
 protected:
  RankScreensTv() {
    backend = runtime::SdlRenderBackend::CreateOffscreen(1920, 1080);
    runtime::Scene::Ins().SetBackend(backend.get());
    stack->gameObject().AddComponent<runtime::Canvas>();
    auto* scaler = stack->gameObject().AddComponent<runtime::CanvasScaler>();
    // The frame and the reference resolution are both 1920 x 1080, so one layout unit is one pixel
    // and positions in the tests can be given in screen coordinates.
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1.0f;
    framework::FocusManager::TVMode = true;
    framework::FocusManager::Ins().SetEnable(true);
  }
  ~RankScreensTv() override {
    framework::FocusManager::TVMode = false;
    framework::FocusManager::Ins().SetEnable(false);
    // The scene was given a plain pointer. It is cleared here because the backend member is
    // destroyed right after this body.
    runtime::Scene::Ins().SetBackend(nullptr);
  }
  // Press and release fall into separate frames, so each call is one complete key stroke with a
  // frame for either half.
  void Key(runtime::KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectKey(k, true);
    driver.Step();
    events.InjectKey(k, false);
    driver.Step();
  }
  std::unique_ptr<runtime::SdlRenderBackend> backend;
};

TEST_F(RankScreensTv, TheRemoteSwitchesTheLeaderboardsTabsAndTheBackKeyClosesIt) {
  Result("User.FetchRankList", kBoard);
  RankDialog::Show();
  RankDialog* d = Top<RankDialog>();
  ASSERT_TRUE(d);
  framework::FocusRoot::AddToGroup(*stack->TopGroup());
  driver.Steps(3);
  // The leaderboard opens on tab 1, so going to 3 and then to 2 makes each step a real switch.
  for (int tab : {3, 2}) {
    SCOPED_TRACE(tab);
    auto* item = d->tabBtns[tab - 1]->gameObject().GetComponent<framework::FocusItem>();
    ASSERT_TRUE(test::WalkFocusTo(item, [this](runtime::KeyCode k) { Key(k); }, 20, {960, 540}));
    Key(runtime::KeyCode::Return);
    EXPECT_EQ(RankDialog::Type, tab);
    EXPECT_EQ(Last("User.FetchRankList")->param->ToString(),
              R"({"type":)" + std::to_string(tab) + "}");
  }
  Key(runtime::KeyCode::Escape);
  driver.Steps(2);
  EXPECT_FALSE(Top<RankDialog>());
}

}  // namespace
}  // namespace xq::lobby

namespace xq::lobby {
namespace {

TEST_F(RankScreensTv, ATapOnATabOrTheCloseButtonActsOnTheLeaderboard) {
  Result("User.FetchRankList", kBoard);
  RankDialog::Show();
  RankDialog* d = Top<RankDialog>();
  ASSERT_TRUE(d);
  driver.Steps(3);
  // Presses and releases at the centre of the component's screen rectangle. The 1080 is the height
  // of the frame and must match the backend made in the fixture.
  auto tap = [this](const runtime::Component& c) {
    auto r = runtime::ScreenRectOf(c.transform(), 1080.0f);
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectPointerDown(r.x + r.w / 2, r.y + r.h / 2);
    events.InjectPointerUp(r.x + r.w / 2, r.y + r.h / 2);
    driver.Steps(2);
  };
  tap(*d->tabBtns[2]);
  EXPECT_EQ(RankDialog::Type, 3);
  EXPECT_EQ(Last("User.FetchRankList")->param->ToString(), R"({"type":3})");
  tap(*d->closeBtn);
  EXPECT_FALSE(Top<RankDialog>());
}

}  // namespace
}  // namespace xq::lobby
