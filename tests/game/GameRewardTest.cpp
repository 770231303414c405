// The end of a game on the board: the reward of each mode, the end push's
// lists read once, and which result dialog opens after what wait.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapter.h"
#include "core/client/SystemModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/board/GameReward.h"
#include "game/daily/DailyEndGameOverDialog.h"
#include "game/support/EndOfGameFixture.h"
#include "runtime/core/Log.h"
#include "runtime/scene/EventSystem.h"

namespace xq::game {
namespace {

using core::test::Outcome;
using engine::GameMode;
using engine::GameResult;
using engine::OnlineGameMode;
using framework::LocalizedUtil;

// Builds a finished game without a board. By the tests' convention winSide is 0 or 1, or -1 for a
// draw, and the player sits on side 0 unless mySide says otherwise. The desk, day and pass ticks
// are left for the caller to set.
EndedGame Ended(board::GameInfo info, GameResult result, int winSide, int mySide = 0) {
  EndedGame g;
  g.gameInfo = std::move(info);
  g.result = result;
  g.winSide = winSide;
  g.mySide = mySide;
  return g;
}

board::GameInfo Mode(GameMode m) {
  board::GameInfo info;
  info.Mode = m;
  return info;
}

std::shared_ptr<board::DeskInfo> Desk(OnlineGameMode mode) {
  auto d = std::make_shared<board::DeskInfo>();
  d->mode = mode;
  d->state = engine::GameState::Playing;
  return d;
}

// Both lists are indexed by side. In a coin entry the first number is the new total and the third
// the reward, so {720, 0, 100} at index 1 gives side 1 a total of 720 and a reward of 100.
core::EventArgs Push(std::vector<int> score, std::vector<std::vector<int>> coins) {
  return {score, coins};
}

class GameRewardTest : public testing::EndOfGameFixture {
 protected:
  // The base set-up comes first because the bag and the network script build on it. The scripted
  // reply carries both a total of 530 and a change of 30; the reward tests expect the 30.
  void SetUp() override {
    EndOfGameFixture::SetUp();
    LoginBag(R"({"a":{"id":10,"amount":500}})");
    net.Script("User.LocalGameReward", Outcome::Success, R"({"id":10,"amount":530,"change":30})");
  }
  // The reward the step reports, or none when it reports nothing.
  std::optional<int> Reward(const EndedGame& g, const EndPushLists& lists = {}) {
    // An optional keeps a reported reward of 0 apart from a callback that was never called, which
    // is what a replay must give.
    std::optional<int> got;
    int calls = 0;
    GameReward::handleReward(g, lists, [&](bool, int r) {
      got = r;
      calls++;
    });
    // Rewards that need the server arrive with the reply, so one step is given before the result
    // is read.
    driver.Step();
    EXPECT_LE(calls, 1);
    return got;
  }
};

// Only the engine games ask the server. Two players on one device get 0, the daily endgame takes
// its amounts from the client's system settings, and a replay reports nothing. A draw counts as a
// loss wherever winning and losing differ.
TEST_F(GameRewardTest, RewardPerMode) {
  const int dailyWin = client->System->DailyEndGameWin;
  const int dailyLose = client->System->DailyEndGameLose;
  // If both amounts were equal, the daily cases could not tell a win from a loss.
  ASSERT_NE(dailyWin, dailyLose);
  struct Case {
    const char* what;
    EndedGame game;
    Outcome reply;
    std::optional<int> reward;
    std::vector<std::string> sent;
  } cases[] = {
      {"engine game won",
       Ended(Mode(GameMode::LocalAi), GameResult::Mate, 0),
       Outcome::Success,
       30,
       {R"(User.LocalGameReward {"key":"LocalAiWin"})"}},
      {"engine game lost on black",
       Ended(Mode(GameMode::LocalAi), GameResult::Mate, 0, 1),
       Outcome::Success,
       30,
       {R"(User.LocalGameReward {"key":"LocalAiLose"})"}},
      {"engine game drawn asks the losing reward",
       Ended(Mode(GameMode::LocalAi), GameResult::Draw, -1),
       Outcome::Success,
       30,
       {R"(User.LocalGameReward {"key":"LocalAiLose"})"}},
      {"a refused reward is 0",
       Ended(Mode(GameMode::LocalAi), GameResult::Mate, 0),
       Outcome::Refusal,
       0,
       {R"(User.LocalGameReward {"key":"LocalAiWin"})"}},
      {"a lost connection is 0",
       Ended(Mode(GameMode::LocalAi), GameResult::Mate, 0),
       Outcome::NetError,
       0,
       {R"(User.LocalGameReward {"key":"LocalAiWin"})"}},
      {"two players on one device",
       Ended(Mode(GameMode::LocalPvp), GameResult::Mate, 1),
       Outcome::Success,
       0,
       {}},
      {"daily endgame won",
       Ended(Mode(GameMode::DailyEndGame), GameResult::Mate, 0),
       Outcome::Success,
       dailyWin,
       {}},
      {"daily endgame lost",
       Ended(Mode(GameMode::DailyEndGame), GameResult::Mate, 1),
       Outcome::Success,
       dailyLose,
       {}},
      {"daily endgame drawn",
       Ended(Mode(GameMode::DailyEndGame), GameResult::Draw, -1),
       Outcome::Success,
       dailyLose,
       {}},
      {"a replay has no reward",
       Ended(Mode(GameMode::ViewRecord), GameResult::Mate, 0),
       Outcome::Success,
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The network keeps every request it has seen, so it is emptied for each case; otherwise the
    // cases that expect no request would see those of earlier ones.
    net.sent.clear();
    net.Script("User.LocalGameReward", c.reply, R"({"id":10,"amount":530,"change":30})");
    EXPECT_EQ(Reward(c.game), c.reward);
    EXPECT_EQ(Sent(), c.sent);
  }
}

// For a desk game the server has already settled the coins in the end push. Side 1 reads {720, 0,
// 100}: the bag goes from 500 to 720, the reported reward is 100 and no request is sent.
TEST_F(GameRewardTest, ADeskGameTakesTheOwnCoinTotalAndReward) {
  for (GameMode mode : {GameMode::OnlinePvp, GameMode::StallGame}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The bag goes back to 500 for each mode, so the 720 expected below cannot be left over from
    // the mode before.
    LoginBag(R"({"a":{"id":10,"amount":500}})");
    net.sent.clear();
    EndPushLists lists =
        EndPushLists::Read(Push({12, -12}, {{380, 0, -120}, {720, 0, 100}}), /*ownSide=*/1);
    EXPECT_EQ(Reward(Ended(Mode(mode), GameResult::Mate, 1, 1), lists), 100);
    EXPECT_EQ(Coins(), 720);
    EXPECT_TRUE(net.sent.empty());
  }
}

TEST_F(GameRewardTest, APuzzlePaysOnlyItsFirstSolve) {
  // Chapter 1 starts with a progress of 1 and level 1 is the one played. The first win pays and
  // the second does not, so the first must also have changed what the book remembers.
  endGame->Book().SetProgress(json::JObject::Parse(R"({"1":1})"));
  std::shared_ptr<board::EndGameChapter> chapter = endGame->Book().LoadChapter(1);
  ASSERT_TRUE(chapter && chapter->MaxIndex() >= 2);
  board::GameInfo info = Mode(GameMode::LocalEndGame);
  info.Record = board::EndGameChapter::SharedLevel(chapter, 1);
  // A change of 45 instead of the set-up's 30 shows that the reward is read from this reply.
  net.Script("User.LocalGameReward", Outcome::Success, R"({"id":10,"amount":545,"change":45})");

  EXPECT_EQ(Reward(Ended(info, GameResult::Mate, 1)), 0) << "lost: no progress, nothing asked";
  EXPECT_TRUE(net.Of("User.LocalGameReward").empty());
  EXPECT_EQ(Reward(Ended(info, GameResult::Mate, 0)), 45);
  // Requests are not cleared within this test, so the count runs on: it reaches 1 with the first
  // solve and must stay there through the repeat and the record that is no puzzle.
  EXPECT_EQ(net.Of("User.LocalGameReward").size(), 1u);
  EXPECT_EQ(net.Of("User.LocalGameReward")[0].param->ToString(), R"({"key":"LocalEndGameWin"})");
  EXPECT_EQ(Reward(Ended(info, GameResult::Mate, 0)), 0) << "solved again";
  EXPECT_EQ(net.Of("User.LocalGameReward").size(), 1u);
  // A record that is no puzzle level pays nothing.
  info.Record = std::make_shared<board::CChessRecord>();
  EXPECT_EQ(Reward(Ended(info, GameResult::Mate, 0)), 0);
  EXPECT_EQ(net.Of("User.LocalGameReward").size(), 1u);
}

// Faulty lists are filled up rather than rejected. A score list of {7} becomes {7, 0}; a coin
// entry of {300} still gives the total 300, with a reward of 0.
TEST_F(GameRewardTest, TheEndPushListsAreReadOnceAndWhole) {
  struct Case {
    const char* what;
    core::EventArgs args;
    int side;
    std::vector<int> score;
    // Empty when the push has no coin entry for the own side, which is different from a total of
    // 0.
    std::optional<int> total;
    int reward;
    // Whether a warning is expected. A push with short or empty lists is logged, while one with no
    // arguments at all is a normal case and stays silent.
    bool logged;
  } cases[] = {
      {"both sides", Push({5, -5}, {{900, 0, 40}, {300, 0, -40}}), 0, {5, -5}, 900, 40, false},
      {"black", Push({5, -5}, {{900, 0, 40}, {300, 0, -40}}), 1, {5, -5}, 300, -40, false},
      {"no coin entry for the own side",
       Push({5, -5}, {{900, 0, 40}}),
       1,
       {5, -5},
       std::nullopt,
       0,
       true},
      {"a short coin entry keeps its total",
       Push({5, -5}, {{900, 0, 40}, {300}}),
       1,
       {5, -5},
       300,
       0,
       true},
      {"a short score list", Push({7}, {{900, 0, 40}, {300, 0, -40}}), 1, {7, 0}, 300, -40, true},
      {"empty lists", Push({}, {}), 0, {0, 0}, std::nullopt, 0, true},
      {"a resync names a winner without lists", {}, 0, {0, 0}, std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so a warning from one case is not counted in the next.
    runtime::LogCapture log;
    EndPushLists l = EndPushLists::Read(c.args, c.side);
    EXPECT_EQ(l.scoreChange, c.score);
    EXPECT_EQ(l.coinTotal, c.total);
    EXPECT_EQ(l.reward, c.reward);
    EXPECT_EQ(log.Count(runtime::LogLevel::Warning) > 0, c.logged);
  }
}

// Mode and desk choose the dialog, and the verdict chooses the wait. For games at a desk, mate and
// time-out wait 1.0 s, while resignation, leaving and a draw wait 0.3 s; the modes without a desk
// do not wait.
TEST_F(GameRewardTest, RoutingByModeAndVerdict) {
  struct Case {
    const char* what;
    GameMode mode;
    // Null for the modes that are not played at a desk.
    std::shared_ptr<board::DeskInfo> desk;
    GameResult result;
    ResultDialogKind dialog;
    float delay;
    // What the route passes on from the {8, -8} given to every case: unchanged for online games,
    // both zero for stall games and empty for the rest.
    std::vector<int> score;
  } cases[] = {
      {"online mate",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::Normal10),
       GameResult::Mate,
       ResultDialogKind::Online,
       1.0f,
       {8, -8}},
      {"online time-out",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::Rank),
       GameResult::Timeout,
       ResultDialogKind::Online,
       1.0f,
       {8, -8}},
      {"online resignation",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::Friend),
       GameResult::GiveUp,
       ResultDialogKind::Online,
       0.3f,
       {8, -8}},
      {"online leave",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::Normal5),
       GameResult::Leave,
       ResultDialogKind::Online,
       0.3f,
       {8, -8}},
      {"online draw",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::Normal20),
       GameResult::Draw,
       ResultDialogKind::Online,
       0.3f,
       {8, -8}},
      {"season match",
       GameMode::OnlinePvp,
       Desk(OnlineGameMode::SeasonMatch),
       GameResult::Mate,
       ResultDialogKind::SeasonMatch,
       1.0f,
       {8, -8}},
      {"stall mate",
       GameMode::StallGame,
       Desk(OnlineGameMode::StallGame),
       GameResult::Mate,
       ResultDialogKind::Online,
       1.0f,
       {0, 0}},
      {"stall resignation",
       GameMode::StallGame,
       Desk(OnlineGameMode::StallGame),
       GameResult::GiveUp,
       ResultDialogKind::Online,
       0.3f,
       {0, 0}},
      {"engine game", GameMode::LocalAi, nullptr, GameResult::Mate, ResultDialogKind::Local, 0, {}},
      {"one device", GameMode::LocalPvp, nullptr, GameResult::Draw, ResultDialogKind::Local, 0, {}},
      {"puzzle", GameMode::LocalEndGame, nullptr, GameResult::Mate, ResultDialogKind::Local, 0, {}},
      {"daily", GameMode::DailyEndGame, nullptr, GameResult::Mate, ResultDialogKind::Daily, 0, {}},
      {"replay", GameMode::ViewRecord, nullptr, GameResult::Mate, ResultDialogKind::None, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndedGame g = Ended(Mode(c.mode), c.result, 0);
    g.deskInfo = c.desk;
    ResultRoute r = GameReward::Route(g, {8, -8});
    EXPECT_EQ(r.dialog, c.dialog);
    EXPECT_FLOAT_EQ(r.delay, c.delay);
    EXPECT_EQ(r.scoreChange, c.score);
    EXPECT_EQ(r.stallEnd, c.mode == GameMode::StallGame);
  }
}

// --- the whole end on an open board

class EndOnTheBoard : public GameRewardTest {
 protected:
  // These hooks are static and the tests' lambdas capture local variables by reference. They are
  // dropped after each test so that no later game end calls into a finished one.
  void TearDown() override {
    GameReward::OnlineGameOverShow = nullptr;
    GameReward::RankMatchOverShow = nullptr;
    EndGameModel::SetResultDialog(nullptr);
    GameRewardTest::TearDown();
  }
  // Takes mode, own side and desk from the board now open, so the ended game matches what is on
  // screen. A board must have been opened first, since the instance is used without a check.
  EndedGame OnBoard(GameResult result, int winSide) {
    EndedGame g =
        Ended(GameBoard::Ins()->gameInfo, result, winSide, GameBoard::Ins()->gameInfo.MySide);
    g.deskInfo = GameBoard::Ins()->deskInfo;
    return g;
  }
};

TEST_F(EndOnTheBoard, ALocalGameOpensTheLocalDialogWithItsReward) {
  core::PlayerInfo opponent;
  opponent.ID = -1;
  for (Outcome reply : {Outcome::Success, Outcome::Refusal}) {
    SCOPED_TRACE(core::test::OutcomeName(reply));
    net.Script("User.LocalGameReward", reply, R"({"id":10,"amount":530,"change":30})");
    // The board is opened afresh for each reply, so the second round starts from a new game.
    Open(board::GameInfo::LocalAi(1, opponent));
    GameReward::OnGameEnd(OnBoard(GameResult::Mate, 0), {});
    driver.Step();
    LocalGameOverDialog* d = ResultDialog();
    ASSERT_NE(d, nullptr) << "the dialog opens whatever the reward request answered";
    EXPECT_EQ(d->reward, reply == Outcome::Success ? 30 : 0);
    EXPECT_EQ(d->gameMode, GameMode::LocalAi);
  }
}

TEST_F(EndOnTheBoard, AnOnlineGameBooksTheCoinsBeforeItsDialogWaitsItsDelay) {
  // What a dialog hook was handed, along with the coins and the desk state at the moment of the
  // call. Reading them inside the hook is what proves the order; after OnGameEnd it would be too
  // late to tell.
  struct Opened {
    std::vector<int> score;
    int reward;
    float delay;
    int coinsThen;
    engine::GameState deskState;
  };
  std::vector<Opened> online, season;
  GameReward::OnlineGameOverShow = [&](const std::vector<int>& s, int reward, float delay,
                                       const board::GameInfo&, std::shared_ptr<board::DeskInfo> d) {
    online.push_back({s, reward, delay, Coins(), d ? d->state : engine::GameState::Prepare});
  };
  // The season dialog is given no reward, so 0 is stored in its place, and the desk state is only
  // a filler.
  GameReward::RankMatchOverShow = [&](const std::vector<int>& s, float delay,
                                      const board::GameInfo&, std::shared_ptr<board::DeskInfo>) {
    season.push_back({s, 0, delay, Coins(), engine::GameState::Prepare});
  };
  const core::EventArgs push = Push({15, -15}, {{650, 0, 150}, {350, 0, -150}});

  EndedGame g = Ended(board::GameInfo::OnlinePvp(OnlineGameMode::Normal10), GameResult::Mate, 0);
  g.deskInfo = Desk(OnlineGameMode::Normal10);
  GameReward::OnGameEnd(g, push);
  // No driver step comes before this check, so the hook runs inside OnGameEnd. The delay is passed
  // on as a number for the dialog to wait out.
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(online[0].score, (std::vector<int>{15, -15}));
  EXPECT_EQ(online[0].reward, 150);
  EXPECT_FLOAT_EQ(online[0].delay, 1.0f);
  EXPECT_EQ(online[0].coinsThen, 650)
      << "own coins equal coinChange[own side][0] before the dialog";

  // Only the verdict and the desk change; the game info still comes from Normal10. The season
  // dialog opens all the same, so the desk's mode decides.
  g.result = GameResult::GiveUp;
  g.deskInfo = Desk(OnlineGameMode::SeasonMatch);
  GameReward::OnGameEnd(g, push);
  ASSERT_EQ(season.size(), 1u);
  EXPECT_FLOAT_EQ(season[0].delay, 0.3f);
  EXPECT_EQ(season[0].score, (std::vector<int>{15, -15}));

  EndedGame stall = Ended(Mode(GameMode::StallGame), GameResult::Leave, 0);
  stall.deskInfo = Desk(OnlineGameMode::StallGame);
  GameReward::OnGameEnd(stall, push);
  ASSERT_EQ(online.size(), 2u);
  // The push says {15, -15}, but a stall game shows no score change, while its coin reward of 150
  // still goes through.
  EXPECT_EQ(online[1].score, (std::vector<int>{0, 0}));
  EXPECT_EQ(online[1].reward, 150);
  // Desk() creates the desk as Playing, so it must have been set to End before the dialog hook was
  // called.
  EXPECT_EQ(online[1].deskState, engine::GameState::End);

  // A resync that names a winner carries no lists: reward 0, coins as they
  // were, both scores 0.
  LoginBag(R"({"a":{"id":10,"amount":480}})");
  g.deskInfo = Desk(OnlineGameMode::Normal10);
  GameReward::OnGameEnd(g, {});
  ASSERT_EQ(online.size(), 3u);
  EXPECT_EQ(online[2].score, (std::vector<int>{0, 0}));
  EXPECT_EQ(online[2].reward, 0);
  EXPECT_EQ(Coins(), 480);
}

TEST_F(EndOnTheBoard, AReplayOpensNothingAndAsksNothing) {
  int opened = 0;
  GameReward::OnlineGameOverShow = [&](auto&, int, float, auto&, auto) { opened++; };
  // Drops whatever was sent before this point, so the check at the end covers the replay alone.
  net.sent.clear();
  GameReward::OnGameEnd(Ended(Mode(GameMode::ViewRecord), GameResult::Mate, 0), {});
  driver.Step();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(ResultDialog(), nullptr);
  EXPECT_TRUE(net.sent.empty());
}

// The report goes out first and its reply decides whether the dialog opens. A win sends the day
// and the time; a loss or a draw sends only the day, through the other request.
TEST_F(EndOnTheBoard, TheDailyEndgameReportsItsAttemptThenOpensItsDialog) {
  struct Shown {
    int reward, winSide;
    float time;
    std::string info;
  };
  std::vector<Shown> shown;
  // The info is a variant of a pass and a fail result. Its text stays empty if it holds neither,
  // and the last check in the loop relies on that.
  EndGameModel::SetResultDialog(
      [&](int reward, GameMode, int winSide, float time, const EndGameResultInfo& info) {
        std::string text;
        if (auto* pass = std::get_if<EndGameSuccessResultInfo>(&info)) text = pass->ToString();
        if (auto* fail = std::get_if<EndGameFailResultInfo>(&info)) text = fail->ToString();
        shown.push_back({reward, winSide, time, text});
      });
  net.Script("EndGame.Success", Outcome::Success, R"({"rank":3,"passRate":40,"firstToday":true})");
  net.Script("EndGame.Fail", Outcome::Success, R"({"passRate":40,"friendPass":2})");
  struct Case {
    const char* what;
    int winSide;
    Outcome reply;
    std::string sent;
    bool opens;
  } cases[] = {
      {"won", 0, Outcome::Success, R"(EndGame.Success {"day":20261229,"time":123456789})", true},
      {"lost to the engine", 1, Outcome::Success, R"(EndGame.Fail {"day":20261229})", true},
      {"drawn", -1, Outcome::Success, R"(EndGame.Fail {"day":20261229})", true},
      {"a failed report opens nothing", 0, Outcome::Refusal,
       R"(EndGame.Success {"day":20261229,"time":123456789})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    net.sent.clear();
    // Scripted again for each case because the last one refuses it. The fail reply set before the
    // loop succeeds throughout.
    net.Script("EndGame.Success", c.reply, R"({"rank":3,"passRate":40,"firstToday":true})");
    EndedGame g = Ended(Mode(GameMode::DailyEndGame),
                        c.winSide < 0 ? GameResult::Draw : GameResult::Mate, c.winSide);
    g.day = 20261229;
    g.passTicks = 123456789;
    GameReward::OnGameEnd(g, {});
    driver.Steps(2);
    EXPECT_EQ(Sent(), std::vector<std::string>{c.sent});
    // An assertion rather than an expectation, since the lines below read shown[0].
    ASSERT_EQ(shown.size(), c.opens ? 1u : 0u);
    if (!c.opens) continue;
    EXPECT_EQ(shown[0].reward,
              c.winSide == 0 ? client->System->DailyEndGameWin : client->System->DailyEndGameLose);
    EXPECT_EQ(shown[0].winSide, c.winSide);
    // The dialog gets the pass ticks divided by 1000: 123456789 becomes 123456.789.
    EXPECT_FLOAT_EQ(shown[0].time, 123456.789f);
    EXPECT_EQ(shown[0].info.empty(), false);
  }
}

// --- the board's own end listener

// A game against the engine ended by the player's mate: the board's end
// listener greys the hint, keeps the verdict panel hidden and opens the
// local result dialog with the reward the server granted; its content shows
// once the 0.8 s reveal has passed (by 1 s on the test clock).
TEST_F(EndOnTheBoard, AMateAgainstTheEngineOpensTheLocalDialogFromTheBoard) {
  core::PlayerInfo opponent;
  opponent.ID = -1;
  board::GameInfo info = board::GameInfo::LocalAi(1, opponent);
  info.Record = std::make_shared<board::CChessRecord>("3k5/1R7/9/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                                      GameResult::None, engine::SIDE_NONE);
  Open(info);
  net.sent.clear();
  // Squares are numbered in rows of 16, so 195 to 51 is nine rows up the same file (195 - 51 = 144
  // = 9 * 16). The rook goes from its own back rank to the black king's and checks along it, while
  // the other rook holds the rank in front.
  ASSERT_TRUE(Chess().AddMove(195, 51, false));  // the rook mates
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Chess().Result, GameResult::Mate);
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(User.LocalGameReward {"key":"LocalAiWin"})"});
  LocalGameOverDialog* d = ResultDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->reward, 30);
  EXPECT_EQ(d->gameMode, GameMode::LocalAi);
  GameBoard* b = GameBoard::Ins();
  EXPECT_FALSE(b->VerdictPanel->activeSelf()) << "the dialog stands in for the verdict panel";
  EXPECT_FALSE(b->HintBtn->IsInteractable());
  // Still hidden, so the wait for the board to settle must end before the reveal does; the steps
  // below then carry the clock past it.
  EXPECT_FALSE(d->content->activeSelf());
  driver.Steps(4);  // 1 s
  EXPECT_TRUE(d->content->activeSelf());
  EXPECT_TRUE(d->localWinNode->activeSelf());
}

// The board's undo button is the undo widget: on one device one ply per
// press and no badge; against the engine the badge counts the cards and a
// press spends one.
TEST_F(EndOnTheBoard, TheBoardsUndoButtonIsTheUndoWidget) {
  // Clicks through the event system, so the button's own handler runs and not a direct call to the
  // board's undo. The board is looked up at each press because the test opens a second one.
  auto press = [] { runtime::ExecutePointerClick(&GameBoard::Ins()->UndoBtn->gameObject()); };
  Open(board::GameInfo::LocalPvp());
  auto* widget = GameBoard::Ins()->UndoBtn->gameObject().GetComponent<UndoBtn>();
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->redPoint);
  // The cannon moves from 170 to 167, three files along its row to the centre, and black answers
  // with the same kind of move from 84 to 87.
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Chess().AddMove(84, 87, false));
  ASSERT_TRUE(Settle());
  press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Chess().TotalMoves(), 1) << "one ply per press, not two";
  EXPECT_FALSE(widget->redPoint->gameObject().activeSelf());

  LoginBag(R"({"b":{"id":20,"amount":2}})");
  core::PlayerInfo opponent;
  opponent.ID = -1;
  Open(board::GameInfo::LocalAi(1, opponent));
  // Fetched again because a new board has been opened since the first lookup.
  widget = GameBoard::Ins()->UndoBtn->gameObject().GetComponent<UndoBtn>();
  ASSERT_TRUE(Chess().AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(widget->redPoint->gameObject().activeSelf());
  net.sent.clear();
  net.Script("Item.UseUndo", Outcome::Success, R"({"amount":1})");
  press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(Item.UseUndo {"amount":1})"});
  // Against the engine one press takes back the player's move along with any reply to it, so no
  // move is left. On one device the same press removed a single ply.
  EXPECT_EQ(Chess().TotalMoves(), 0);
  EXPECT_EQ(Amount(20), 1);
}

// A daily attempt solved on the board: the board reports the pass with the
// day and the stopwatch's ticks, the daily result dialog opens and stops the
// stopwatch, and its restart is the board's daily restart (a confirmation,
// then the request for a new attempt while tries are left).
TEST_F(EndOnTheBoard, ADailyPassOnTheBoardReportsItAndOpensTheDailyResult) {
  // The links are static, so they are cleared before the real dialog registers itself, and again
  // at the end of the test.
  DailyEndGameOverDialog::Links() = {};
  DailyEndGameOverDialog::Register();
  EndGameVo& vo = endGame->Vo();
  vo.Day = 20261229;
  // One try of three is used, so the restart below still has tries left and may ask for a new
  // attempt.
  vo.DailyTimes = 1;
  vo.DailyTotal = 3;
  net.Script("EndGame.Success", Outcome::Success, R"({"rank":3,"passRate":40,"firstToday":true})");
  net.Script("EndGame.StartGame", Outcome::Success, R"({})");
  auto record = std::make_shared<board::CChessRecord>("3k5/1R7/9/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                                      GameResult::Mate, engine::SIDE_RED);
  Open(board::GameInfo::DailyEndGame(record, false));
  driver.Steps(20);  // 5 s on the stopwatch
  net.sent.clear();
  ASSERT_TRUE(Chess().AddMove(195, 51, false));  // the rook mates
  ASSERT_TRUE(Settle());
  driver.Steps(2);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. The
  // time after it depends on the clock and is checked as a range.
  EXPECT_EQ(sent[0].rfind(R"(EndGame.Success {"day":20261229,"time":)", 0), 0u) << sent[0];
  // Reads the digits after the last colon; the conversion stops at the closing brace.
  const int64_t ticks = std::stoll(sent[0].substr(sent[0].rfind(':') + 1));
  // The 20 steps before the move make up the 5 s. The upper bound leaves 2 s for the move to play
  // out before the stopwatch is read.
  EXPECT_GE(ticks, 5 * GameBoard::kTicksPerSecond);
  EXPECT_LT(ticks, 7 * GameBoard::kTicksPerSecond);
  DailyEndGameOverDialog* d = nullptr;
  // Looks through the top group for the daily dialog. Entries may have no instance, so that is
  // checked before the component is asked for.
  if (framework::UIGroup* top = stack->TopGroup())
    for (const auto& item : top->items)
      if (auto* found =
              item.Instance ? item.Instance->GetComponent<DailyEndGameOverDialog>() : nullptr)
        d = found;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->winSide, 0);
  EXPECT_EQ(ResultDialog(), nullptr) << "no local result dialog for a daily attempt";
  EXPECT_FALSE(GameBoard::IsGaming) << "the daily result stops the stopwatch";

  net.sent.clear();
  // Emptied so that the list compared below holds only what the restart asks.
  confirms.clear();
  d->OnRestart();
  ASSERT_EQ(confirms, std::vector<std::string>{LocalizedUtil::t("Tip_SpendChallengeStartAgain")});
  EXPECT_TRUE(net.sent.empty()) << "nothing before the confirmation";
  // Answers the pending question. Only then may the request go out, and it carries the same day as
  // the attempt just finished.
  confirm();
  driver.Step();
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(EndGame.StartGame {"day":20261229})"});
  DailyEndGameOverDialog::Links() = {};
}

}  // namespace
}  // namespace xq::game
