// The daily endgame's entry panel and result dialog on scenes built here:
// the attempt texts, the preview board, the start and purchase questions,
// the granted start opening the board, and the result's filling, coins and
// reveal on the test clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/client/EventManager.h"
#include "core/items/ItemInfo.h"
#include "core/support/RecordingNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/daily/DailyEndGame.h"
#include "game/daily/DailyEndGameOverDialog.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardPartsFixture.h"
#include "json/JToken.h"

namespace xq::game {
namespace {

using framework::LocalizedUtil;
using json::JToken;
using runtime::GameObject;

// The day's puzzle: a rook, a pawn and a king against a lone king.
constexpr const char* kFenA = "4k4/9/4P4/9/9/9/9/9/4R4/3K5 w";
// The next day's: a rook and a king against a lone king.
constexpr const char* kFenB = "3k5/9/9/9/9/9/9/9/4R4/4K4 w";

// Builds the server's reply to a puzzle query. The board goes in as JSON text inside a string
// field, not as a nested object, so it is serialised on its own first. The attempts left are total
// minus used: 3 and 1 show as 2/3. The regional pass count is fixed at 2, which the panel's second
// detail line repeats.
std::string Query(const std::string& fen, int day, int total, int used, int join, int pass) {
  json::JObjectPtr board = json::JObject::New();
  board->Add("FEN", fen);
  board->Put("moveList", json::JArray::New());
  json::JObjectPtr r = json::JObject::New();
  r->Add("day", day);
  r->Add("chessboard", board->ToString());
  r->Add("dailyTotal", total);
  r->Add("dailyTimes", used);
  r->Add("joinCount", join);
  r->Add("passCount", pass);
  r->Add("localPass", 2);
  return r->ToString();
}

class DailyEndGameTest : public testing::BoardPartsFixture {
 protected:
  // The seams read the fixture's members through this, so a test that changes vip_ or the coins
  // halfway changes what the game code sees next. The default query leaves two of three attempts.
  void SetUp() override {
    DailyEndGameSeams& s = DailyEndGameSeams::Ins();
    s.Model = [this] { return &model_; };
    s.IsVip = [this] { return vip_; };
    s.Coins = [this] { return coins_; };
    // Only records the request, so a test can check the game info without a real board being
    // opened.
    s.OpenBoard = [this](const board::GameInfo& info) { opened_.push_back(info); };
    Answer("EndGame.Query", Query(kFenA, 20, 3, 1, 0, 0));
    Answer("EndGame.StartGame", R"({"nickname": "快手", "fastTime": 90000000})");
    Answer("EndGame.BuyTicket", R"({"dailyTotal": 6, "coin": 10})");
  }
  // The seams and links are static and hold lambdas that point into this fixture, so they must be
  // reset before it is gone. The static game info is cleared so that no mode reaches the next
  // test.
  void TearDown() override {
    DailyEndGameSeams::Reset();
    DailyEndGameOverDialog::Links() = {};
    board::CChess::GameInfo = board::GameInfo();
  }
  // Removes a stored error before setting the result, because an error takes precedence: the tests
  // make a request fail by adding an error while its old result is still in place.
  void Answer(const std::string& action, const std::string& result) {
    net_.errors.erase(action);
    net_.results[action] = JToken::Parse(result);
  }
  runtime::Text* Label(const std::string& name, GameObject* parent) {
    return Node(name, parent)->AddComponent<runtime::Text>();
  }
  // The panel with its texts and a preview board of 10 units a square.
  DailyEndGame* Panel() {
    // Kept inactive until the texts and the preview are wired, then switched on as the last step.
    GameObject* root = Node("Daily", nullptr, false);
    auto* p = root->AddComponent<DailyEndGame>();
    p->challengeTimes = Label("Times", root);
    p->date = Label("Date", root);
    p->detail1 = Label("Detail1", root);
    p->detail2 = Label("Detail2", root);
    GameObject* board = Node("Preview", root);
    auto* preview = board->AddComponent<EndGamePreviewChess>();
    preview->Board = board->AddComponent<board::CChessBoard>();
    // The corners span 80 by 90 units. Nine files have 8 gaps and ten ranks have 9, so both
    // directions come to 10 units a square.
    preview->Board->SetCorners({-40, -45}, {40, 45});
    preview->PieceRoot = Node("PieceRoot", board);
    GameObject* piece = Node("Piece", board);
    piece->AddComponent<runtime::Image>();
    preview->piece = piece->AddComponent<board::CChessPiece>();
    // The model piece is switched off and sits beside PieceRoot, not under it, so the child counts
    // in the tests cover only the pieces of the position.
    piece->SetActive(false);
    p->preview = preview;
    root->SetActive(true);
    return p;
  }
  // Searches only the top UI group and returns the first common dialog with an instance, or null
  // when there is none.
  framework::CommonDialog* TopDialog() {
    if (framework::UIGroup* g = stack->TopGroup())
      for (auto& item : g->items)
        if (item.Instance)
          if (auto* d = item.Instance->GetComponent<framework::CommonDialog>()) return d;
    return nullptr;
  }
  DailyEndGameOverDialog* TopResult() {
    if (framework::UIGroup* g = stack->TopGroup())
      for (auto& item : g->items)
        if (item.Instance)
          if (auto* d = item.Instance->GetComponent<DailyEndGameOverDialog>()) return d;
    return nullptr;
  }
  // Each comparison adds 1 or 0, so the sum is the number of recorded calls with this action.
  int Count(const std::string& action) const {
    int n = 0;
    for (const auto& c : net_.calls) n += c.action == action;
    return n;
  }

  RecordingNetwork net_;
  EndGameModel model_;
  bool vip_ = false;
  // Starts with 1000 coins. The pointer is shared with the Coins seam, so a test sets the amount
  // on the very object the game code reads.
  core::ItemInfoPtr coins_ = std::make_shared<core::ItemInfo>(10, 1000, 0, -1);
  std::vector<board::GameInfo> opened_;
};

TEST_F(DailyEndGameTest, PanelShowsTheAttemptsForVipAndOthersAndThePassFigures) {
  struct Case {
    bool vip;
    std::string query;
    std::string times, detail1;
  };
  // The pass figure is passes over joins: 1 of 3 gives 33% and 4 of 8 gives 50%. With no joins it
  // must read 0%. The third case has all attempts used, yet a VIP sees no count.
  const Case cases[] = {
      {false, Query(kFenA, 20, 3, 1, 0, 0), "(Attempts:2/3)", "0 players today, 0% passed"},
      {false, Query(kFenA, 20, 3, 3, 3, 1), "(Attempts:0/3)", "3 players today, 33% passed"},
      {true, Query(kFenA, 20, 3, 3, 8, 4), "Attempts: unlimited", "8 players today, 50% passed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.times);
    DailyEndGame* p = Panel();
    vip_ = c.vip;
    Answer("EndGame.Query", c.query);
    p->SetData();
    driver.Step();
    EXPECT_EQ(board::CChess::GameInfo.Mode, engine::GameMode::DailyEndGameSnapShot);
    EXPECT_EQ(p->challengeTimes->text(), c.times);
    EXPECT_EQ(p->detail1->text(), c.detail1);
    // Without a region of its own the player's region is the whole country.
    EXPECT_EQ(p->detail2->text(), "2 passed in 全国 today");
    // Checks only the shape of the date, three parts parted by two slashes, not its value.
    EXPECT_EQ(std::count(p->date->text().begin(), p->date->text().end(), '/'), 2);
    EXPECT_EQ(p->fen, kFenA);
  }
}

TEST_F(DailyEndGameTest, ANewDayLeavesOnlyTheNewerPiecesAndAFailedQueryKeepsThePanel) {
  DailyEndGame* p = Panel();
  p->SetData();
  driver.Step();
  // The first position has four pieces: two kings, a rook and a pawn. The second has three, so a
  // count of 7 after the next query would mean the old ones were left behind.
  EXPECT_EQ(p->preview->PieceRoot->transform().childCount(), 4);
  EXPECT_EQ(p->preview->PieceMap.size(), 4u);
  Answer("EndGame.Query", Query(kFenB, 21, 3, 0, 0, 0));
  p->SetData();
  driver.Step();
  EXPECT_EQ(p->preview->PieceRoot->transform().childCount(), 3);
  // An assertion that stops the test, since the next line takes the first entry of the map.
  ASSERT_EQ(p->preview->PieceMap.size(), 3u);
  // The rook on its square, placed by the board's geometry.
  const auto& rook = p->preview->PieceMap.begin()->second;
  EXPECT_GT(rook->pc, 0);
  EXPECT_EQ(p->fen, kFenB);
  // A failed query keeps the last position and texts.
  net_.errors["EndGame.Query"] = "busy";
  const std::string times = p->challengeTimes->text();
  p->SetData();
  driver.Step();
  EXPECT_EQ(p->fen, kFenB);
  EXPECT_EQ(p->challengeTimes->text(), times);
  EXPECT_EQ(p->preview->PieceRoot->transform().childCount(), 3);
}

TEST_F(DailyEndGameTest, APanelBeforeAnyPositionKeepsItsTextsAndAStartOpensNothing) {
  DailyEndGame* p = Panel();
  p->challengeTimes->SetText("before");
  // The error is set before the first query, so the panel never receives a position.
  net_.errors["EndGame.Query"] = "busy";
  p->SetData();
  driver.Step();
  EXPECT_EQ(p->challengeTimes->text(), "before");
  // The server grants a start although no position ever arrived.
  core::EventManager::EndGame_OnStartGameEvent.Trigger();
  driver.Step();
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DailyEndGameTest, WithoutAttemptsAVipStartsAndOthersAreAskedToBuy) {
  DailyEndGame* p = Panel();
  // Three of three attempts are used, so whether a start goes ahead depends on the VIP flag alone.
  Answer("EndGame.Query", Query(kFenA, 20, 3, 3, 0, 0));
  p->SetData();
  driver.Step();

  vip_ = true;
  // Drops the calls of the first query, so the list below holds only what the start causes: the
  // request itself, then the refresh of the panel.
  net_.calls.clear();
  p->EnterGame();
  driver.Step();
  EXPECT_EQ(net_.Actions(), (std::vector<std::string>{"EndGame.StartGame", "EndGame.Query"}));
  // The day sent with the start is the one the query reply carried.
  EXPECT_EQ(net_.calls[0].param->Item("day")->AsInt(), 20);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].Mode, engine::GameMode::DailyEndGame);
  ASSERT_TRUE(opened_[0].Record);
  EXPECT_EQ(opened_[0].Record->FEN, kFenA);
  EXPECT_EQ(opened_[0].MySide, engine::SIDE_RED);

  vip_ = false;
  opened_.clear();
  net_.calls.clear();
  // The same used-up panel without VIP must ask first. Nothing goes to the server until the
  // question is confirmed.
  p->EnterGame();
  driver.Step(0);
  framework::CommonDialog* ask = TopDialog();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->TitleText->text(), LocalizedUtil::t("Times_NotEnough"));
  EXPECT_EQ(ask->ContentText->text(), "Buy 3 attempts for 450 coins?");
  EXPECT_TRUE(net_.calls.empty());

  // Too few coins: only the tip, nothing sent.
  coins_->SetPlainAmount(449);
  ask->BtnConfirm->onClick.Invoke();
  driver.Step(0);
  ASSERT_TRUE(framework::CommonTip::Ins());
  EXPECT_EQ(framework::CommonTip::Ins()->Content->text(), "Not enough coins");
  EXPECT_TRUE(net_.calls.empty());

  // Enough: the purchase, then the panel's refresh; no start.
  coins_->SetPlainAmount(450);
  p->EnterGame();
  driver.Step(0);
  ask = TopDialog();
  ASSERT_NE(ask, nullptr);
  // Set before the confirmation because the refresh after the purchase reads it. Six attempts with
  // three used give the 3/6 shown below.
  Answer("EndGame.Query", Query(kFenA, 20, 6, 3, 0, 0));
  ask->BtnConfirm->onClick.Invoke();
  driver.Step();
  EXPECT_EQ(net_.Actions(), (std::vector<std::string>{"EndGame.BuyTicket", "EndGame.Query"}));
  EXPECT_EQ(p->challengeTimes->text(), "(Attempts:3/6)");
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DailyEndGameTest, AGrantedStartCountsTheAttemptAndOnlyAnActivePanelListens) {
  DailyEndGame* p = Panel();
  p->SetData();
  driver.Step();
  net_.errors["EndGame.Query"] = "slow";  // the refresh keeps the local count
  p->EnterGame();
  driver.Step();
  ASSERT_EQ(opened_.size(), 1u);
  // The query reported one used attempt and the granted start adds one. As the refresh failed, the
  // 2 can only come from the local count.
  EXPECT_EQ(model_.Vo().DailyTimes, 2);
  EXPECT_EQ(model_.Vo().NickName, "快手");

  // Covered by the game board: a restart there opens no second board.
  p->gameObject().SetActive(false);
  core::EventManager::EndGame_OnStartGameEvent.Trigger();
  core::EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  driver.Step();
  EXPECT_EQ(opened_.size(), 1u);
  // The two queries are the first SetData and the refresh after the start. The events sent to the
  // inactive panel added none.
  EXPECT_EQ(Count("EndGame.Query"), 2);
  // A refused start opens nothing.
  p->gameObject().SetActive(true);
  net_.errors["EndGame.StartGame"] = "no attempts";
  p->EnterGame();
  driver.Step();
  EXPECT_EQ(opened_.size(), 1u);
}

// --- result dialog

class DailyEndGameOverDialogTest : public DailyEndGameTest {
 protected:
  // The base set-up comes first, for the seams and answers. The dialog's links are then tied to
  // counters and to a small piece layer, and the base TearDown clears them again.
  void SetUp() override {
    DailyEndGameTest::SetUp();
    DailyEndGameOverDialog::Register();
    DailyEndGameOverDialog::Links().BackToChapters = [this] { ++backs_; };
    DailyEndGameOverDialog::Links().StopStopwatch = [this] { ++stops_; };
    // The board's final position: two pieces.
    layer_ = Node("PieceRoot");
    Node("Piece1", layer_);
    Node("Piece2", layer_);
    DailyEndGameOverDialog::Links().PieceLayer = [this] { return layer_; };
    board::GameInfo daily;
    daily.Mode = engine::GameMode::DailyEndGame;
    board::CChess::GameInfo = daily;
    // Three attempts with two used leave the one that the failure text names.
    model_.Vo().DailyTotal = 3;
    model_.Vo().DailyTimes = 2;
  }
  // Ends a game through the model, which is what brings up the result dialog. The tests pass side
  // 0 for a win, 1 for a loss and -1 for a draw. The zero step opens the dialog without using up
  // any of the reveal delay.
  DailyEndGameOverDialog* Open(int winSide, const EndGameResultInfo& info) {
    model_.GameEnd(50, engine::GameMode::DailyEndGame, winSide, 123456789.f / 1000, info);
    driver.Step(0);
    return TopResult();
  }
  runtime::Text* Local(DailyEndGameOverDialog* d, const std::string& name) {
    runtime::RectTransform* t = d->transform().Find(std::string("Content/Content/Local/") + name);
    return t ? t->gameObject().GetComponent<runtime::Text>() : nullptr;
  }

  GameObject* layer_ = nullptr;
  int backs_ = 0;
  int stops_ = 0;
};

TEST_F(DailyEndGameOverDialogTest, APassFillsTimePlaceAndTheFirstPassCoins) {
  struct Case {
    bool first;
    bool rewardShown;
    int coins;
  };
  // Only the day's first pass pays: 1000 plus 50 makes 1050. A later pass leaves the purse alone
  // and hides the reward.
  const Case cases[] = {{true, true, 1050}, {false, false, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    coins_->SetPlainAmount(1000);
    EndGameSuccessResultInfo pass;
    pass.Rank = 3;
    pass.Pct = 40;
    pass.FirstToday = c.first;
    DailyEndGameOverDialog* d = Open(0, pass);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(stops_ > 0, true);
    EXPECT_EQ(d->rewardInfo->activeSelf(), c.rewardShown);
    EXPECT_EQ(d->rewardLabel->gameObject().activeSelf(), c.rewardShown);
    if (c.rewardShown) {
      EXPECT_EQ(d->rewardLabel->text(), "+50");
    }
    EXPECT_EQ(coins_->Amount(), c.coins);
    EXPECT_FALSE(d->remainTimes->activeSelf());
    EXPECT_EQ(d->timeLabel->text(), "12");
    EXPECT_EQ(d->winLabel->text(), "Place 3 in 全国, 40% passed today");
    // Takes the dialog off the stack, so the next case finds its own dialog and not this one.
    stack->Back(true);
  }
}

TEST_F(DailyEndGameOverDialogTest, AFailureShowsNoCoinsAndTheAttemptsLeft) {
  EndGameFailResultInfo fail;
  fail.Pct = 25;
  fail.PassCount = 4;
  for (bool vip : {false, true}) {
    SCOPED_TRACE(vip);
    vip_ = vip;
    DailyEndGameOverDialog* d = Open(1, fail);
    ASSERT_NE(d, nullptr);
    // The label is written even though its reward block stays hidden, so no earlier amount can
    // remain in it.
    EXPECT_EQ(d->rewardLabel->text(), "+0");
    EXPECT_EQ(d->reward, 0);
    EXPECT_FALSE(d->rewardInfo->activeSelf());
    EXPECT_EQ(coins_->Amount(), 1000);
    EXPECT_EQ(d->LoseLabel1->text(), "25% passed today");
    EXPECT_EQ(d->LoseLabel2->text(), "4 friends passed");
    EXPECT_TRUE(d->remainTimes->activeSelf());
    EXPECT_EQ(d->times->text(), vip ? "VIP: unlimited attempts" : "Attempts left: 1/3");
    stack->Back(true);
  }
}

TEST_F(DailyEndGameOverDialogTest, TheContentShowsAfterEightTenthsWithTheFinalPosition) {
  EndGameSuccessResultInfo pass;
  DailyEndGameOverDialog* d = Open(0, pass);
  ASSERT_NE(d, nullptr);
  // The slot must be reachable while the content is still hidden, since the test watches it fill
  // at the reveal.
  runtime::RectTransform* slot = d->transform().Find(DailyEndGameOverDialog::kPieceSlot);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(d->content->activeSelf());
  driver.Steps(7);  // 0.7 s
  EXPECT_FALSE(d->content->activeSelf());
  EXPECT_EQ(slot->childCount(), 0);
  // Two more steps of 0.1 s bring the clock to 0.9 s, just past the reveal at 0.8 s.
  driver.Steps(2);
  EXPECT_TRUE(d->content->activeSelf());
  EXPECT_TRUE(d->restartBtn->gameObject().activeSelf());
  EXPECT_TRUE(d->backBtn->gameObject().activeSelf());
  EXPECT_TRUE(d->localWinNode->activeSelf());
  EXPECT_FALSE(d->localLoseNode->activeSelf());
  // The slot receives the piece layer as one child, with its two pieces below it. Before the
  // reveal it was empty.
  ASSERT_EQ(slot->childCount(), 1);
  EXPECT_EQ(slot->GetChild(0)->childCount(), 2);
  d->backBtn->onClick.Invoke();
  EXPECT_EQ(backs_, 1);
}

TEST_F(DailyEndGameOverDialogTest, AFailureRevealsTheLossBannerAndADrawReadsAsAFailure) {
  DailyEndGameOverDialog* d = Open(1, EndGameFailResultInfo{});
  ASSERT_NE(d, nullptr);
  driver.Steps(9);
  EXPECT_FALSE(d->localWinNode->activeSelf());
  EXPECT_TRUE(d->localLoseNode->activeSelf());
  stack->Back(true);

  EndGameFailResultInfo fail;
  fail.Pct = 10;
  // A draw takes the texts, attempts and zero reward of a failure, but after the reveal neither
  // banner is shown. The back button must still appear so that the player can leave.
  d = Open(-1, fail);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rewardLabel->text(), "+0");
  EXPECT_EQ(d->LoseLabel1->text(), "10% passed today");
  EXPECT_TRUE(d->remainTimes->activeSelf());
  EXPECT_EQ(coins_->Amount(), 1000);
  driver.Steps(9);
  EXPECT_FALSE(d->localWinNode->activeSelf());
  EXPECT_FALSE(d->localLoseNode->activeSelf());
  EXPECT_TRUE(d->backBtn->gameObject().activeSelf());
}

}  // namespace
}  // namespace xq::game
