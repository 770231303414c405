// The online result dialog over a real board on a desk: the rows, the
// add-score offer, the coin count-up with the VIP bonus, double coins, collect
// and review, and the coin-field test with play again and close.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/ClientConfig.h"
#include "core/client/SystemModule.h"
#include "core/links/IStallModel.h"
#include "core/links/StartLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCResp.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/board/GameOverPlayerItem.h"
#include "game/board/PlayerInfoItem.h"
#include "game/online/OnlineGameOverDialog.h"
#include "game/online/RequestPraiseDialog.h"
#include "game/support/EndOfGameFixture.h"
#include "json/JToken.h"

namespace xq::game {
namespace {

using core::test::Outcome;
using engine::GameMode;
using engine::GameResult;
using engine::OnlineGameMode;
using framework::LocalizedUtil;

// Ends games on a real board and checks what the result dialog shows, sends and leaves behind.
// EndWith opens the board on a desk, sets the verdict, shows the dialog and waits out its delay;
// the tests then press its buttons and compare the recorded requests. This id has to match
// myPlayer in the desk JSON, where the own player sits on side 0, so a winning side of 0 is a win.
// Links and client settings are shared, so tests that change them put them back or rely on the
// fixture.
constexpr int kMe = 42;

// The stall feature as the result's stall steps use it: every request
// succeeds and is counted; the player is blacklisted in the entered stall.
class BlacklistingStall final : public core::IStallModel {
 public:
  // Names of the requests in the order they ran, which lets a test check both what was asked and
  // what was not.
  std::vector<std::string> calls;
  std::optional<int32_t> NowStallID() const override { return 3; }
  bool HasDesk(int32_t) const override { return true; }
  runtime::Task<framework::RPCResp> EnterStall(int32_t) override { return Ok("enter"); }
  runtime::Task<framework::RPCResp> JoinDesk(int32_t, std::optional<std::string>) override {
    return Ok("join");
  }
  runtime::Task<framework::RPCResp> LeaveStallDesk() override { return Ok("leaveDesk"); }
  runtime::Task<framework::RPCResp> ChangeReady(bool) override { return Ok("ready"); }
  runtime::Task<framework::RPCResp> Leave() override { return Ok("leave"); }
  bool GetMyBlackStateByStallId() const override { return true; }

 private:
  // The name is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary could dangle if the body ran later.
  runtime::Task<framework::RPCResp> Ok(std::string call) {
    calls.push_back(call);
    co_return framework::RPCResp(nullptr, std::nullopt, json::JObject::New(), nullptr);
  }
};

class OnlineResult : public testing::EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    OnlineGameOverDialog::Register();
    client->Player->ID = kMe;
    client->Player->Me()->ID = kMe;
    client->Player->Me()->Name = "Me";
    client->Config->SupportIAA = true;
    // The entry with id 10 is the coin balance; CoinField::Check replaces the same entry to set
    // other amounts.
    LoginBag(R"({"a":{"id":10,"amount":500}})");
    RequestPraiseDialog::winCount = 0;
  }
  void TearDown() override {
    // Tests set the coin field and the lobby callback through these static links, and that
    // callback refers to a local of its test, so neither may reach the next test.
    OnlineResultLinks::Reset();
    RequestPraiseDialog::winCount = 0;
    EndOfGameFixture::TearDown();
  }

  // The mode goes in as its number. Record 88 is the id that collect and review are expected to
  // send.
  static std::shared_ptr<board::DeskInfo> Desk(OnlineGameMode mode) {
    return board::DeskInfo::FromJson(*json::JToken::Parse(
        R"({"id":5,"state":3,"watcher":0,"mode":)" + std::to_string(static_cast<int>(mode)) +
        R"(,"recordID":88,"myPlayer":{"id":42,"name":"Me","avatar":1,"side":0,"nScore":1200},)"
        R"("oppPlayer":{"id":77,"name":"Opp","avatar":2,"side":1,"nScore":1300}})"));
  }
  // Opens the board on a desk of the mode, ends its game with the verdict
  // and opens the result after a delay of 0.3 s, then lets the delay pass.
  OnlineGameOverDialog* EndWith(OnlineGameMode mode, GameResult result, int winSide,
                                std::vector<int> score, int reward) {
    // A friend desk opens only from an invitation: its mode is set once open.
    const OnlineGameMode opened = mode == OnlineGameMode::Friend ? OnlineGameMode::Normal10 : mode;
    GameBoard::Show(board::GameInfo::OnlinePvp(opened), Desk(opened));
    driver.Step();
    EXPECT_NE(GameBoard::Ins(), nullptr);
    if (!GameBoard::Ins()) return nullptr;
    // Set before OnStart and before the dialog is shown, so that both meet the desk in the mode
    // under test.
    GameBoard::Ins()->deskInfo->mode = mode;
    GameBoard::Ins()->OnStart(*json::JObject::Parse(R"({"side":0})"));
    // The verdict is written to the chess object before Show, because the dialog is not given it
    // as an argument.
    Chess().Result = result;
    Chess().WinSide = winSide;
    // Drops what opening the board sent. Tests that call EndWith several times therefore count
    // requests from the latest result only.
    net.sent.clear();
    OnlineGameOverDialog::Show(score, reward, 0.3f, GameBoard::Ins()->gameInfo,
                               GameBoard::Ins()->deskInfo);
    // A step of no time opens the dialog without using up its 0.3 s delay, so the hidden content
    // can be seen first.
    driver.Step(0);
    OnlineGameOverDialog* d = Dialog();
    EXPECT_NE(d, nullptr);
    if (!d) return nullptr;
    EXPECT_FALSE(d->content->activeSelf()) << "hidden during the delay";
    test::StepUntil(
        driver, [d] { return d->Counting(); }, 0.1, 5);
    return d;
  }
  // Finds the dialog only while its group is on top; after a close, nullptr tells the tests that
  // it is gone from there.
  OnlineGameOverDialog* Dialog() const {
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* d = item.Instance ? item.Instance->GetComponent<OnlineGameOverDialog>() : nullptr)
        return d;
    return nullptr;
  }
  void SetVip(bool on) {
    auto* vip = dynamic_cast<core::test::FakeVip*>(client->VIP);
    // An ASSERT in a helper ends just the helper, here before the null pointer is used; the
    // calling test runs on.
    ASSERT_NE(vip, nullptr);
    vip->left = on ? 3600 : 0;
  }
  void AdTimes(int used) {
    // Replaces the whole record of the day. The figure counts offers used, not left: 1 used leaves
    // 2 of 3.
    client->Player->Today.OnlineGameOver = json::JObject::New();
    client->Player->Today.OnlineGameOver->Add("adTimes", used);
  }
  // The count-up from its start, one step of `dt` per label.
  std::vector<std::string> Count(OnlineGameOverDialog& d, std::vector<float> steps) {
    // The timer is rewound and Tick called by hand, so each label depends on the given steps and
    // not on the time EndWith has already spent.
    d._timer = 0;
    std::vector<std::string> out;
    for (float dt : steps) {
      d.Tick(dt);
      out.push_back(d.coinAddLabel->text());
    }
    return out;
  }
  // The field-change question is on top.
  bool Question() const {
    // Any CommonDialog in the top group counts, so a plain alert is found as well as the
    // field-change question.
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return false;
    for (const auto& item : top->items)
      if (item.Instance && item.Instance->GetComponent<framework::CommonDialog>()) return true;
    return false;
  }
  bool CoinRowShown(const OnlineGameOverDialog& d) const {
    // The row is the label's parent object, and that is what gets hidden; the label's own state
    // would not show it.
    return d.coinAddLabel->transform().parent()->gameObject().activeSelf();
  }
};

TEST_F(OnlineResult, RowsAndMarksFollowTheVerdict) {
  // A draw is not a win and lights the lose mark together with the draw mark.
  struct Case {
    const char* what;
    GameResult result;
    int winSide;
    bool win, lose, draw;
  } cases[] = {
      {"won", GameResult::Mate, 0, true, false, false},
      {"lost", GameResult::Mate, 1, false, true, false},
      {"draw", GameResult::Draw, engine::SIDE_NONE, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, c.result, c.winSide, {12, -12}, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->content->activeSelf());
    EXPECT_EQ(d->isWin, c.win);
    EXPECT_EQ(d->winObj->activeSelf(), c.win);
    EXPECT_EQ(d->loseObj->activeSelf(), c.lose);
    EXPECT_EQ(d->drawObj->activeSelf(), c.draw);
    EXPECT_EQ(d->leftPlayer->nickname->text(), "Me");
    EXPECT_EQ(d->rightPlayer->nickname->text(), "Opp");
    EXPECT_EQ(d->rightPlayer->scoreDelta, -12);
    // Each round opens a fresh result, and the static pointer has to follow to the newest one.
    EXPECT_EQ(OnlineGameOverDialog::ins.get(), d);
  }
}

TEST_F(OnlineResult, ALeftSeatShowsThePlayerTheGameStartedWith) {
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Leave, 0, {0, 0}, 0);
  ASSERT_NE(d, nullptr);
  GameBoard* b = GameBoard::Ins();
  // The name differs from the desk's "Opp", so finding it in the row proves that it came from this
  // stored info.
  b->StallOverDialogInfo.Name = "Gone";
  b->StallOverDialogInfo.ID = 77;
  b->playerInfoItemTop->SetDeskPlayer(nullptr);
  // An empty seat is made by hand: no desk player, and player info with the id -1. The second
  // show() then fills the rows from that state.
  b->playerInfoItemTop->PlayerInfo = std::make_shared<core::PlayerInfo>();
  b->playerInfoItemTop->PlayerInfo->ID = -1;
  d->show();
  EXPECT_EQ(d->rightPlayer->nickname->text(), "Gone");
}

TEST_F(OnlineResult, TheAddScoreOfferNeedsABigEnoughLossAndOffersLeft) {
  // The limit is inclusive: a loss of 15 gets the offer, one of 14 does not. The last two rows
  // lose 30, well past the limit, so only the used-up count or television can hide the offer.
  struct Case {
    const char* what;
    int score;
    int used;
    bool tv;
    bool offered;
    std::string left;
  } cases[] = {
      {"at the threshold", -15, 0, false, true, "3/3"},
      {"one above it", -14, 0, false, false, "3/3"},
      {"no offers left", -30, 3, false, false, "0/3"},
      {"on television", -30, 0, true, false, "3/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdTimes(c.used);
    client->Config->TVMode = c.tv;
    OnlineGameOverDialog* d =
        EndWith(OnlineGameMode::Normal10, GameResult::Mate, 1, {c.score, 15}, -30);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->adObj->gameObject().activeSelf(), c.offered);
    // The count is written even when the offer is hidden.
    EXPECT_EQ(d->labAdAddScore->text(), c.left + " left today");
  }
  // Television and the used count are put back, so that only the missing advertisement support is
  // left to hide the offer.
  client->Config->TVMode = false;
  AdTimes(0);
  client->Config->SupportIAA = false;
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 1, {-30, 15}, 0);
  EXPECT_FALSE(d->adObj->gameObject().activeSelf()) << "no advertisements, no offer";
}

TEST_F(OnlineResult, AWatchedAddScoreVideoSendsTheOwnLossAndTakesTheServersCounts) {
  AdTimes(1);
  host->ScriptVideo(true, true);
  // The link lives on a singleton and is cleared again at the end of the test, so that later tests
  // do not start logged in.
  core::StartLinks::Ins().IsLogin = [] { return true; };
  net.Script("Desk.AddScoreByAd", Outcome::Success, R"({"nScore":1215,"rScore":1190,"times":2})");
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 1, {-15, 15}, -30);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->adObj->gameObject().activeSelf());
  d->adObj->onClick.Invoke();
  // Two steps without time let the chain of video, request and reply finish before the checks.
  driver.Step(0);
  driver.Step(0);
  EXPECT_EQ(net.Of("Desk.AddScoreByAd").size(), 1u);
  // The score sent is the first entry of the score list, the own loss with its sign.
  EXPECT_EQ(net.Of("Desk.AddScoreByAd")[0].param->ToString(), R"({"score":-15,"mode":3})");
  EXPECT_TRUE(d->IsAdSouse);
  EXPECT_FALSE(d->adObj->gameObject().activeSelf());
  EXPECT_EQ(client->Player->Me()->NScore, 1215);
  EXPECT_EQ(client->Player->Me()->RScore, 1190);
  // The reply says 2 times used, which replaces the 1 set at the start: 3 - 2 leaves 1.
  EXPECT_EQ(OnlineGameOverDialog::AdScoreTimesLeft(), 1);
  core::StartLinks::Ins().IsLogin = nullptr;
}

TEST_F(OnlineResult, CoinsCountUpBehindTheirSignWithTheVipBonusOfAWin) {
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 1, {-12, 12}, -30);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(CoinRowShown(*d));
  // The count-up takes half a second: after 0.25 s half of 30 is shown, after 0.5 s all of it, and
  // a further step stays at the end value.
  EXPECT_EQ(Count(*d, {0.25f, 0.25f, 0.25f}), (std::vector<std::string>{"-15", "-30", "-30"}));
  EXPECT_TRUE(net.Of("User.GetAdCoinReward").empty());

  SetVip(true);
  d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 40);
  ASSERT_NE(d, nullptr);
  // 40 from the game plus the bonus of 50 for a VIP's win. The count-up runs to the sum, so its
  // halfway label is +45.
  EXPECT_EQ(d->FinalReward(), 90);
  EXPECT_TRUE(d->VipTip->activeSelf());
  EXPECT_EQ(d->VipCoin->text(), "50");
  EXPECT_EQ(Count(*d, {0.25f, 0.25f}), (std::vector<std::string>{"+45", "+90"}));
  ASSERT_EQ(net.Of("User.GetAdCoinReward").size(), 1u);
  // Only the bonus is requested; the game's own 40 are not part of the amount.
  EXPECT_EQ(net.Of("User.GetAdCoinReward")[0].param->ToString(), R"({"amount":50})");

  // Ranked and friend games carry no coins: no row, no bonus.
  for (OnlineGameMode mode : {OnlineGameMode::Rank, OnlineGameMode::Friend}) {
    // VIP is still on and a reward of 40 is passed in, so it is the mode alone that keeps the
    // coins and the bonus away.
    d = EndWith(mode, GameResult::Mate, 0, {12, -12}, 40);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->noReward);
    EXPECT_FALSE(CoinRowShown(*d));
    EXPECT_FALSE(d->VipTip->activeSelf());
    EXPECT_TRUE(net.Of("User.GetAdCoinReward").empty());
  }
}

TEST_F(OnlineResult, CoinsDoubleOnceAndOnlyForCoinsWon) {
  core::StartLinks::Ins().IsLogin = [] { return true; };
  host->ScriptVideo(true, true);
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 40);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->adBtn->interactable());
  EXPECT_EQ(d->watchAddCoinLabel->text(), LocalizedUtil::t("LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW"));
  d->adBtn->onClick.Invoke();
  driver.Step(0);
  driver.Step(0);
  ASSERT_EQ(net.Of("User.GetAdCoinReward").size(), 1u);
  // The request asks for the extra 40, not for the doubled total.
  EXPECT_EQ(net.Of("User.GetAdCoinReward")[0].param->ToString(), R"({"amount":40})");
  // The second count-up starts from the 40 already won: half of the extra 40 gives +60, all of it
  // +80, where it stays.
  EXPECT_EQ(Count(*d, {0.25f, 0.25f, 0.25f}), (std::vector<std::string>{"+60", "+80", "+80"}));
  EXPECT_FALSE(d->adBtn->interactable());
  // A second press asks for nothing.
  d->OnAdClick();
  driver.Step(0);
  EXPECT_EQ(net.Of("User.GetAdCoinReward").size(), 1u);

  // A loss offers no doubling of its negative reward.
  d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 1, {-12, 12}, -30);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->adBtn->interactable());
  // The handler is called directly, past the disabled button, to show that it refuses a negative
  // reward by itself.
  d->OnAdClick();
  driver.Step(0);
  EXPECT_TRUE(net.Of("User.GetAdCoinReward").empty());
  core::StartLinks::Ins().IsLogin = nullptr;
}

TEST_F(OnlineResult, ADialogClosedBeforeItsDelayFillsNothing) {
  // With VIP on and a win, a filled dialog would send the bonus request, so its absence below
  // shows that nothing was filled.
  SetVip(true);
  GameBoard::Show(board::GameInfo::OnlinePvp(OnlineGameMode::Normal10),
                  Desk(OnlineGameMode::Normal10));
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  Chess().Result = GameResult::Mate;
  Chess().WinSide = 0;
  net.sent.clear();
  // Shown directly and not through EndWith, which would wait until the delay has passed.
  OnlineGameOverDialog::Show({12, -12}, 40, 1.0f, GameBoard::Ins()->gameInfo,
                             GameBoard::Ins()->deskInfo);
  driver.Step(0);
  OnlineGameOverDialog* d = Dialog();
  ASSERT_NE(d, nullptr);
  // Closed into the pool: the object lives on.
  stack->Back(false);
  // Two seconds run well past the 1 s delay, so a fill still pending after the close would happen
  // here.
  driver.Step(2.0);
  EXPECT_FALSE(d->Counting());
  EXPECT_TRUE(net.Of("User.GetAdCoinReward").empty());
  EXPECT_EQ(OnlineGameOverDialog::ins.get(), nullptr);
}

TEST_F(OnlineResult, CollectSendsOnceAndAStallGameHasNeither) {
  net.Script("Record.Collect", Outcome::Success);
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->reviewBtn->gameObject().activeSelf());
  d->collectBtn->onClick.Invoke();
  // The second press follows at once, with no driver step in between, and must not send again.
  d->collectBtn->onClick.Invoke();
  ASSERT_EQ(net.Of("Record.Collect").size(), 1u);
  EXPECT_EQ(net.Of("Record.Collect")[0].param->ToString(), R"({"id":88})");
  EXPECT_EQ(d->collectLabel->text(), LocalizedUtil::t("Collected"));
  EXPECT_EQ(tips.back(), LocalizedUtil::t("GameRecord_Collected"));

  d = EndWith(OnlineGameMode::StallGame, GameResult::Mate, 0, {0, 0}, 0);
  ASSERT_NE(d, nullptr);
  // A stall game hides both buttons although its desk JSON carries the same record id.
  EXPECT_FALSE(d->reviewBtn->gameObject().activeSelf());
  EXPECT_FALSE(d->collectBtn->gameObject().activeSelf());
}

TEST_F(OnlineResult, AReviewWithOnePlayerShowsTheOwnCardAsTheSecond) {
  // The record names only the opponent, so the own card has to be supplied from the client's side.
  net.Script("Record.ViewRecord", Outcome::Success,
             R"({"moveList":[],"result":1,"winner":0,"players":[{"id":77,"name":"Opp"}]})");
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 0);
  ASSERT_NE(d, nullptr);
  d->reviewBtn->onClick.Invoke();
  driver.Step(0);
  EXPECT_EQ(net.Of("Record.ViewRecord")[0].param->ToString(), R"({"id":88,"full":true})");
  // Opening the replay also gives up the desk, once.
  EXPECT_EQ(net.Of("Desk.Leave").size(), 1u);
  GameBoard* b = GameBoard::Ins();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameInfo.Mode, GameMode::ViewRecord);
  ASSERT_TRUE(b->gameInfo.Record);
  EXPECT_EQ(b->gameInfo.Record->RecordID, 88);
  // Either seat is accepted, since the test is about the own card being there and not about its
  // side.
  const bool mineSecond = b->gameInfo.MyPlayer.Name == "Me" || b->gameInfo.OppPlayer.Name == "Me";
  EXPECT_TRUE(mineSecond);
}

class CoinField : public OnlineResult {
 protected:
  void SetUp() override {
    OnlineResult::SetUp();
    // The two tables are read by field index, and an upper bound of 0 means none: field 0 takes 0
    // to 2000 coins, field 1 takes 1000 to 3000, field 2 takes 5000 and more.
    client->System->ModeEnterCostMin = {0, 1000, 5000};
    client->System->ModeEnterCostMax = {2000, 3000, 0};
  }
  // The test's answer at a desk of the mode with the coins at the field.
  bool Check(OnlineGameMode mode, int field, int coins) {
    OnlineGameOverDialog* d = EndWith(mode, GameResult::Mate, 0, {0, 0}, 0);
    EXPECT_NE(d, nullptr);
    if (!d) return false;
    // Coins and field are set after the dialog is up and right before the check, so the check sees
    // exactly these values.
    LoginBag(R"({"a":{"id":10,"amount":)" + std::to_string(coins) + "}}");
    OnlineResultLinks::SetField(field);
    return d->CheckCoinInArea();
  }
};

TEST_F(CoinField, FriendStallAndFittingCoinsPassWithoutAQuestion) {
  // 6000 coins are too many for field 1, so the friend and stall desks pass by their mode alone.
  // 3000 is the upper bound itself and still fits; 90000 pass at field 2 because its bound is 0.
  struct Case {
    const char* what;
    OnlineGameMode mode;
    int field;
    int coins;
  } cases[] = {
      {"friend desk", OnlineGameMode::Friend, 1, 6000},
      {"stall desk", OnlineGameMode::StallGame, 1, 6000},
      {"within field 1", OnlineGameMode::Normal10, 1, 3000},
      {"a top field without a bound", OnlineGameMode::Normal10, 2, 90000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Check(c.mode, c.field, c.coins));
    EXPECT_EQ(OnlineResultLinks::CurField(), c.field);
    EXPECT_FALSE(Question());
  }
}

TEST_F(CoinField, CoinsAboveTheFieldProposeTheFittingField) {
  EXPECT_FALSE(Check(OnlineGameMode::Normal10, 1, 6000));
  // 6000 is above field 1's 3000 and fits field 2 only. The current field has already changed
  // while the question is still unanswered.
  EXPECT_EQ(OnlineResultLinks::CurField(), 2);
  EXPECT_TRUE(Question());
}

TEST_F(CoinField, AFieldOutsideTheTablesProposesTheFittingField) {
  // Index 7 lies past the three entries. 1500 coins fit both field 0 and field 1, and the higher
  // one is proposed.
  EXPECT_FALSE(Check(OnlineGameMode::Normal10, 7, 1500));
  EXPECT_EQ(OnlineResultLinks::CurField(), 1);
  EXPECT_TRUE(Question());
}

TEST_F(OnlineResult, PlayAgainAtACasualFieldReadiesAndCloseUnreadies) {
  client->System->ModeEnterCostMin = {0, 1000, 5000};
  client->System->ModeEnterCostMax = {2000, 3000, 0};
  // The 500 coins from the set-up fit field 0, so play again goes ahead without the field-change
  // question.
  OnlineResultLinks::SetField(0);
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 0);
  ASSERT_NE(d, nullptr);
  d->restartBtn->onClick.Invoke();
  driver.Step(0);
  EXPECT_EQ(Dialog(), nullptr) << "back on the board";
  ASSERT_EQ(net.Of("Desk.ChangeReady").size(), 1u);
  EXPECT_EQ(net.Of("Desk.ChangeReady")[0].param->ToString(), R"({"ready":true})");
  EXPECT_TRUE(GameBoard::Ins()->playerInfoItemBottom->Ready());

  d = EndWith(OnlineGameMode::Normal10, GameResult::Mate, 0, {12, -12}, 0);
  ASSERT_NE(d, nullptr);
  d->closeBtn->onClick.Invoke();
  driver.Step(0);
  EXPECT_EQ(Dialog(), nullptr);
  // One again and not two, because EndWith cleared the list after the first half of the test.
  ASSERT_EQ(net.Of("Desk.ChangeReady").size(), 1u);
  EXPECT_EQ(net.Of("Desk.ChangeReady")[0].param->ToString(), R"({"ready":false})");
  EXPECT_FALSE(GameBoard::Ins()->playerInfoItemBottom->Ready());
}

TEST_F(OnlineResult, ABlacklistedStallPlayerLeavesAndTheRoutineEndsAtTheAlert) {
  BlacklistingStall stall;
  // The client holds a plain pointer to this local, so it is taken back at the end, before the
  // stall goes out of scope.
  client->Stall = &stall;
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::StallGame, GameResult::Mate, 0, {0, 0}, 0);
  ASSERT_NE(d, nullptr);
  d->restartBtn->onClick.Invoke();
  driver.Step(0);
  driver.Step(0);
  // The desk is left before the stall. No enter, join or ready follows, which shows that play
  // again stopped there.
  EXPECT_EQ(stall.calls, (std::vector<std::string>{"leaveDesk", "leave"}));
  EXPECT_TRUE(Question()) << "the alert stays on top";
  client->Stall = nullptr;
}

TEST_F(OnlineResult, ClosingARankedResultLeavesTheDeskForTheLobby) {
  int lobbyAsked = 0;
  // Counts the calls and hands back no group, so the close also has to cope with a missing lobby.
  OnlineResultLinks::Ins().LobbyGroup = [&lobbyAsked]() -> framework::UIGroup* {
    lobbyAsked++;
    return nullptr;
  };
  OnlineGameOverDialog* d = EndWith(OnlineGameMode::Rank, GameResult::Mate, 1, {-12, 12}, 0);
  ASSERT_NE(d, nullptr);
  d->closeBtn->onClick.Invoke();
  driver.Step(0);
  EXPECT_EQ(net.Of("Desk.Leave").size(), 1u);
  // Unlike the close at a casual field, which stays at the desk and sends not ready, a ranked
  // close only leaves.
  EXPECT_TRUE(net.Of("Desk.ChangeReady").empty());
  EXPECT_EQ(lobbyAsked, 1);
}

}  // namespace
}  // namespace xq::game
