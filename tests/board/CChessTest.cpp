/*
 * Drives the game controller through a simulated frame loop: local games against the engine or a
 * second person, replays, puzzles, take-backs, hints, focus and set-up. Tests build a GameInfo,
 * pass it to StartGame with an optional list of moves to resume, then act by clicks or AddMove.
 * Animations and engine searches finish over later frames, so Settle or StepUntil has to run
 * before their outcome is checked. The events, the effect hook, the TV flag and the current
 * GameInfo are static members of their classes, so they are not tied to one game object.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"

namespace xq::board {
namespace {

using engine::GameMode;
using engine::GameResult;
using engine::GameState;

// Mv(170, 167) is 170 + 256 * 167 = 42922: red's right cannon goes from x 10, y 10 to x 7 on the
// same rank, the centre file.
constexpr int Mv(int src, int dst) { return src + 256 * dst; }

// A position the book does not know, red to move, with play on both wings.
constexpr const char* kMiddleGame =
    "r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R w";

// The depth goes to the side the person does not play: LocalAi(0, 1) sets AiDepth1 to 1 and leaves
// AiDepth0 at its default.
GameInfo LocalAi(int mySide, int depth) {
  GameInfo info;
  info.Mode = GameMode::LocalAi;
  info.MySide = mySide;
  (mySide == 0 ? info.AiDepth1 : info.AiDepth0) = depth;
  return info;
}

GameInfo LocalPvp() {
  GameInfo info;
  info.Mode = GameMode::LocalPvp;
  info.FlipOpponent = true;
  return info;
}

// The moves given here belong to the record. Moves to be played during set-up are the second
// argument of StartGame instead.
GameInfo WithFen(GameInfo info, std::string fen,
                 std::optional<std::vector<int>> moves = std::nullopt) {
  info.Record = std::make_shared<CChessRecord>(std::move(fen), std::move(moves), GameResult::None,
                                               engine::SIDE_NONE);
  return info;
}

class CChessTest : public testing::BoardFixture {};

// A whole game: a seeded test player clicks red's moves, the engine answers
// at depth 1, until a verdict.
TEST_F(CChessTest, WholeLocalAiGameByClicksReachesAVerdict) {
  int ends = 0, moves = 0;
  CChess::EvtGameEnd.Register([&](auto&, auto&) { ends++; });
  // Registered before StartGame because set-up raises a move event too, which the final count
  // includes.
  CChess::EvtMove.Register([&](auto&, auto&) { moves++; });
  game->StartGame(LocalAi(0, 1), std::nullopt);
  std::mt19937 rng(12345);
  // Each round makes one red move, and the Settle at the top of the next round lets the engine's
  // reply finish. The limit of 400 rounds keeps a game without a verdict from running on forever.
  for (int ply = 0; ply < 400 && game->State == GameState::Playing; ply++) {
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(game->Busy);
    ExpectViewsMatchPosition();
    ExpectTraysMatchCaptures();
    // The engine's reply may have ended the game during Settle, and then red has no move to
    // choose.
    if (game->State != GameState::Playing) break;
    ASSERT_EQ(game->Pos.sdPlayer(), 0);
    int mv = RandomLegalMove(rng);
    ASSERT_NE(mv, 0);
    int before = game->TotalMoves();
    Click(mv & 255, mv >> 8);
    ASSERT_EQ(game->TotalMoves(), before + 1) << "the click did not move";
  }
  ASSERT_TRUE(Settle());
  ExpectViewsMatchPosition();
  ExpectTraysMatchCaptures();
  EXPECT_EQ(game->State, GameState::End);
  EXPECT_NE(game->Result, GameResult::None);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(moves, game->TotalMoves() + 1);  // one per ply and one at set-up
}

TEST_F(CChessTest, FramesKeepRunningWhileTheEngineThinksAtDepthEight) {
  // Without the opening book the engine has to search, which keeps it thinking long enough to be
  // observed.
  game->Search().SetBook(nullptr);
  game->StartGame(WithFen(LocalAi(1, 8), kMiddleGame), std::nullopt);
  ASSERT_TRUE(game->Thinking());
  int64_t first = driver.loop().FrameCount();
  // The loop stops early if the search ends, so a frame count of exactly 30 also shows that the
  // engine was thinking before each step.
  for (int i = 0; i < 30 && game->Thinking(); i++) driver.Step();
  EXPECT_EQ(driver.loop().FrameCount() - first, 30);
  EXPECT_TRUE(game->Thinking()) << "a depth-8 search ended within 30 frames";
  // Leaving the game stops the search and drops its answer.
  game->Clean();
  EXPECT_FALSE(game->Thinking());
  // Further frames give a late answer the chance to arrive; the move count must stay at 0.
  driver.Steps(20);
  EXPECT_EQ(game->TotalMoves(), 0);
}

TEST_F(CChessTest, EngineMovingFirstAnswersAfterTheSetUpIsComplete) {
  std::vector<std::string> order;
  CChess::EvtMove.Register([&](auto&, auto&) { order.push_back("move"); });
  CChess::EvtStart.Register([&](auto&, auto&) { order.push_back("start"); });
  game->StartGame(LocalAi(1, 1), std::nullopt);
  EXPECT_TRUE(board->Flip);
  // The person plays black, so the board is turned and red's captures go to the second tray root.
  EXPECT_EQ(game->Players[0].CaptureRoot.get(), game->Capture2.get());
  EXPECT_EQ(order, (std::vector<std::string>{"move", "start"}));
  EXPECT_EQ(game->TotalMoves(), 0);  // the engine's move cannot arrive inside StartGame
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->TotalMoves(), 1);
  EXPECT_EQ(game->Pos.sdPlayer(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"move", "start", "move"}));
  ExpectViewsMatchPosition();
}

TEST_F(CChessTest, ClicksWhileTheEngineThinksAreIgnored) {
  game->Search().SetBook(nullptr);
  game->StartGame(WithFen(LocalAi(1, 8), kMiddleGame), std::nullopt);
  ASSERT_TRUE(game->Thinking());
  // Neither the engine's pieces nor, after the flip, anything else moves.
  game->OnPieceClick(game->PieceAt(195));
  EXPECT_FALSE(game->Players[0].CurSelected);
  game->Clean();
}

// The replay: red cannon takes the knight, black's king steps, red takes again.
TEST_F(CChessTest, ResumedMoveListFillsTraysAndMarksTheLastMove) {
  const std::string fen = "5k3/9/9/9/9/r1r1r4/9/9/9/R2K5 w";
  // The rook from 195 takes the black rooks on 131, 133 and 135 in turn, while black's king steps
  // from 56 to 72 and back between the captures.
  std::vector<int> moves = {Mv(195, 131), Mv(56, 72), Mv(131, 133), Mv(72, 56), Mv(133, 135)};
  int traysAtFirstMoveEvent = -1;
  CChess::EvtMove.Register([&](auto&, auto&) {
    // Keeps only the first event's value; -1 means that no event has come yet. A total of 3 there
    // shows the replay had already filled the tray.
    if (traysAtFirstMoveEvent < 0) traysAtFirstMoveEvent = game->Players[0].TrayTotal();
  });
  game->StartGame(WithFen(LocalPvp(), fen), moves);
  EXPECT_EQ(game->TotalMoves(), 5);
  EXPECT_EQ(game->Players[0].TrayCount(4), 3);
  EXPECT_EQ(traysAtFirstMoveEvent, 3) << "play started before the trays were filled";
  ExpectViewsMatchPosition();
  auto* mark1 = game->Players[0].SelectMark1.get();
  auto* mark2 = game->Players[0].SelectMark2.get();
  ASSERT_TRUE(mark1 && mark2);
  EXPECT_TRUE(mark1->activeSelf());
  // The last move was 133 to 135: the first mark hangs on the piece that moved, the second lies on
  // the square it left.
  EXPECT_EQ(mark1->transform().parent(), &game->PieceAt(135)->transform());
  EXPECT_TRUE(mark2->activeSelf());
  EXPECT_FLOAT_EQ(mark2->transform().localPosition().x, board->SqToPos(133).x);
}

// The count is the number of moves before the bad one, and the later moves are not tried. In the
// first row 54 to 71 would be legal for black after red's cannon move, so skipping the bad entry
// would give 2 instead of 1.
TEST_F(CChessTest, ReplayStopsAtTheFirstMoveThatIsNotLegal) {
  struct Case {
    const char* what;
    std::vector<int> moves;
    int played;
  } cases[] = {
      {"from an empty point", {Mv(170, 167), Mv(100, 116), Mv(54, 71)}, 1},
      {"off the board", {Mv(170, 167), Mv(54, 1), Mv(54, 71)}, 1},
      {"out of range", {Mv(170, 167), 70000, Mv(54, 71)}, 1},
      {"the wrong side", {Mv(54, 71)}, 0},
      // The position takes this move as made, but a rook cannot pass its own pawn.
      {"a rook jumping its own pawn", {Mv(170, 167), Mv(54, 71), Mv(195, 131)}, 2},
  };
  for (const auto& c : cases) {
    game->StartGame(LocalPvp(), c.moves);
    EXPECT_EQ(game->TotalMoves(), c.played) << c.what;
    ExpectViewsMatchPosition();
    ExpectTraysMatchCaptures();
  }
}

TEST_F(CChessTest, KingExposingTargetKeepsTheSelection) {
  game->StartGame(WithFen(LocalPvp(), "3kr4/9/9/9/9/9/9/9/4R4/4K4 w"), std::nullopt);
  // The rook on 183 shields its king on 199 from the black rook on 55, all on x 7. Stepping aside
  // to 182 would open that file, so the move is refused and the rook stays selected.
  Click(183, 182);
  EXPECT_EQ(game->TotalMoves(), 0);
  EXPECT_EQ(game->Players[0].CurSelected.get(), game->PieceAt(183));
  EXPECT_FALSE(game->Busy);
}

// Adds activeSelf as 0 or 1, so hint objects that are hidden but still under the root do not
// count.
int ActiveHints(CChess& game) {
  int n = 0;
  auto& t = game.HintRoot->transform();
  for (int i = 0; i < t.childCount(); i++) n += t.GetChild(i)->gameObject().activeSelf();
  return n;
}

TEST_F(CChessTest, HintsFollowTheSettingAndMovesWorkWithout) {
  game->StartGame(LocalPvp(), std::nullopt);
  game->OnPieceClick(game->PieceAt(170));  // red's right cannon
  EXPECT_EQ(ActiveHints(*game), static_cast<int>(game->Pos.GeneratePieceMove(170).size()));
  game->MarkHint(0);
  // Changed in the middle of a game: the next selection has to follow the new value without a
  // restart.
  ASSERT_TRUE(framework::PlayerPrefsAES::SetBool("ShowHint", false));
  game->Players[0].HideMark();
  game->OnPieceClick(game->PieceAt(170));
  EXPECT_EQ(ActiveHints(*game), 0);
  Click(170, 167);
  EXPECT_EQ(game->TotalMoves(), 1);
}

// The puzzle's script answers while the player follows it; the engine after.
TEST_F(CChessTest, PuzzleFollowsItsScriptThenTheEngine) {
  auto record = std::make_shared<CChessRecord>(
      "", std::vector<int>{Mv(170, 167), Mv(51, 67), Mv(195, 179), Mv(59, 75)}, GameResult::Mate,
      0);
  GameInfo info = GameInfo::DailyEndGame(record, false);
  game->StartGame(info, std::nullopt);
  // Set after StartGame, and used only once the script is left, so that the engine's own reply
  // comes quickly.
  game->Players[1].AiDepth = 1;
  Click(170, 167);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(game->TotalMoves(), 2);
  // Plies are counted from 1 in mvList, so index 2 is black's first reply.
  EXPECT_EQ(game->Pos.mvList(2), Mv(51, 67)) << "the scripted reply";
  // The script expects 195 to 179 here. Moving the other rook breaks the match with the record, so
  // the fourth ply comes from the engine.
  Click(203, 187);  // leaves the script
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->TotalMoves(), 4);
  ExpectViewsMatchPosition();
}

TEST_F(CChessTest, TakeBackOfTwoOfOneAndRefusedWhileBusy) {
  game->StartGame(LocalAi(0, 1), std::nullopt);
  Click(170, 167);
  EXPECT_TRUE(game->Busy);
  EXPECT_FALSE(game->UndoMove(0)) << "take-back during an animation";
  ASSERT_TRUE(Settle());
  ASSERT_EQ(game->TotalMoves(), 2);
  int undos = 0;
  CChess::EvtUndo.Register([&](auto&, auto&) { undos++; });
  EXPECT_TRUE(game->UndoMove(0));  // red to move: its reply and its own move
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->TotalMoves(), 0);
  // Two plies come off in one take-back, yet the event is raised once.
  EXPECT_EQ(undos, 1);
  ExpectViewsMatchPosition();

  game->StartGame(LocalPvp(), std::nullopt);
  Click(170, 167);
  ASSERT_TRUE(Settle());
  // In a two-person game no engine reply has to go with the move, so a single ply is removed and
  // red is to move again.
  EXPECT_TRUE(game->UndoLastMove());  // the side that moved last: one ply
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->TotalMoves(), 0);
  EXPECT_EQ(game->Pos.sdPlayer(), 0);
  ExpectViewsMatchPosition();
}

TEST_F(CChessTest, TakeBackWhileTheEngineThinksDropsItsAnswer) {
  game->Search().SetBook(nullptr);
  game->StartGame(WithFen(LocalAi(0, 8), kMiddleGame), std::nullopt);
  Click(195, 179);
  ASSERT_EQ(game->TotalMoves(), 1);
  // Waits only for red's move to finish its animation. Settle would not do here, as the test needs
  // the engine still searching.
  test::StepUntil(
      driver, [&] { return !game->Busy; }, 0.05);
  ASSERT_TRUE(game->Thinking());
  // The engine has not moved yet, so only the player's own ply comes off, and the search for a
  // reply to it must be dropped.
  EXPECT_TRUE(game->UndoMove(0));
  EXPECT_FALSE(game->Thinking());
  ASSERT_TRUE(Settle());
  driver.Steps(10);
  EXPECT_EQ(game->TotalMoves(), 0);
  ExpectViewsMatchPosition();
}

// The engine's time is up on the game's clock: the search stops at once and
// its best move so far is played, however deep it was asked to look.
TEST_F(CChessTest, TheEngineMovesWhenItsTimeIsUp) {
  game->Search().SetBook(nullptr);
  // Depth 40 is far more than can be searched in the time allowed, so it is the time limit that
  // ends the search.
  game->StartGame(WithFen(LocalAi(0, 40), kMiddleGame), std::nullopt);
  Click(195, 179);
  ASSERT_EQ(game->TotalMoves(), 1);
  test::StepUntil(
      driver, [&] { return !game->Busy; }, 0.05);
  ASSERT_TRUE(game->Thinking());
  // The limit is in milliseconds and Step takes seconds. This stops one second short of it, and
  // the next step of 1.5 passes it by at least half a second.
  driver.Step(CChess::AiTimeLimit / 1000.0 - 1);
  EXPECT_TRUE(game->Thinking()) << "still within its time";
  driver.Step(1.5);
  ASSERT_TRUE(test::StepUntil(
      driver, [&] { return !game->Thinking() && !game->Busy; }, 0.05, 5));
  EXPECT_EQ(game->TotalMoves(), 2);
  ExpectViewsMatchPosition();
}

// The engine opened; the player takes back at ply 1, so the engine is to
// move again and must be started.
TEST_F(CChessTest, TakeBackOfTheEnginesFirstMoveRestartsTheEngine) {
  game->StartGame(LocalAi(1, 1), std::nullopt);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(game->TotalMoves(), 1);
  EXPECT_TRUE(game->UndoMove(1));
  ASSERT_TRUE(Settle());
  // The count is 1 again, not 0: the opening move was removed and the engine then played a new
  // one.
  EXPECT_EQ(game->TotalMoves(), 1) << "the engine did not move again";
  EXPECT_EQ(game->Pos.sdPlayer(), 1);
  ExpectViewsMatchPosition();
}

TEST_F(CChessTest, ReplayPlaysTheRecordToItsEnd) {
  auto record = std::make_shared<CChessRecord>(
      "", std::vector<int>{Mv(170, 167), Mv(51, 67), Mv(195, 179)}, GameResult::None, -1);
  game->StartGame(GameInfo::ViewRecord(record, {}, {}, false), std::nullopt);
  // Five requests for a record of three moves: the last two must change nothing, and running out
  // of moves must not end the game.
  for (int i = 0; i < 5; i++) {
    game->NextMove();
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(game->TotalMoves(), 3);
  EXPECT_EQ(game->State, GameState::Playing);
  ExpectViewsMatchPosition();
}

TEST_F(CChessTest, DrawAndGiveUpEndALocalGame) {
  int ends = 0;
  CChess::EvtGameEnd.Register([&](auto&, auto&) { ends++; });
  // Black's king takes the last attacker: nobody can mate any more.
  game->StartGame(WithFen(LocalPvp(), "4k4/4P4/9/9/9/9/9/9/9/3K5 b"), std::nullopt);
  // The king on 55 takes the pawn on 71, which leaves only the two kings.
  ASSERT_TRUE(game->AddMove(55, 71, false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->State, GameState::End);
  EXPECT_EQ(game->Result, GameResult::Draw);
  EXPECT_EQ(game->WinSide, -1);
  EXPECT_EQ(ends, 1);

  // A perpetual check by red (the culprit) gives the game to black.
  game->StartGame(LocalAi(0, 1), std::nullopt);
  // The second value is the side that gave up, so side 0 here makes side 1 the winner. The end
  // counter carries on from the first game and reaches 2.
  game->PostMove({GameResult::GiveUp, 0});
  EXPECT_EQ(game->State, GameState::End);
  EXPECT_EQ(game->WinSide, 1);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(game->Thinking());
}

TEST_F(CChessTest, FirstFocusStartsOnThePlayersOwnSide) {
  engine::CChessPosition pos;
  pos.ParseFen(CChess::kStartFen);
  // 151 is x 7, y 9 and 103 is x 7, y 6: the centre pawns of red and black.
  EXPECT_EQ(CChess::FirstFocusSquare(pos, 0), 151);
  EXPECT_EQ(CChess::FirstFocusSquare(pos, 1), 103);
  // The centre pawns have gone: the nearest own piece instead.
  pos.ParseFen("rnbakabnr/9/1c5c1/p1p3p1p/9/9/P1P3P1P/1C5C1/9/RNBAKABNR w");
  // The pawns on 149 and 153 are both two files from the empty centre point, and the lower square
  // wins.
  EXPECT_EQ(CChess::FirstFocusSquare(pos, 0), 149);  // c-file pawn, the first of two as near
  framework::FocusManager::TVMode = true;
  for (int side : {0, 1}) {
    game->StartGame(LocalAi(side, 1), std::nullopt);
    int first = side == 0 ? 151 : 103;
    ASSERT_TRUE(game->PieceAt(first)->focusItem) << side;
    EXPECT_TRUE(game->PieceAt(first)->focusItem->ForceFirstFocus) << side;
    EXPECT_FALSE(game->PieceAt(side == 0 ? 103 : 151)->focusItem) << "the opponent's piece";
    game->Clean();
  }
  // The flag is static and would otherwise stay on for the tests that run after this one.
  framework::FocusManager::TVMode = false;
}

TEST_F(CChessTest, TakeBackOfTheMatingMoveRestoresTheKing) {
  game->StartGame(WithFen(LocalPvp(), "3k5/1R7/9/9/9/9/9/9/9/R3K4 w"), std::nullopt);
  // The rook from 195 lands on 51 and checks along the top rank, while the rook on 68 holds the
  // rank below. The step to x 7 fails as well, since red's king faces that file, so it is mate.
  ASSERT_TRUE(game->AddMove(195, 51, false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->Result, GameResult::Mate);
  EXPECT_EQ(game->WinSide, 0);
  EXPECT_TRUE(game->Players[1].IsOver);
  // The king's sprite shows the verdict: "bkm" once mated, and "bk" again after the move is taken
  // back.
  EXPECT_EQ(game->Players[1].King->Image->spriteName(), "bkm");
  EXPECT_TRUE(game->UndoLastMove());
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(game->Players[1].IsOver);
  EXPECT_EQ(game->Players[1].King->Image->spriteName(), "bk");
  EXPECT_EQ(game->State, GameState::Playing);
  ExpectViewsMatchPosition();
}

}  // namespace
}  // namespace xq::board

namespace xq::board {
namespace {

class CChessHintTest : public testing::BoardFixture {};

// The hint is searched off the main thread for the person's side and never
// played for them; a hint while the engine thinks is refused.
TEST_F(CChessHintTest, HintSearchesForThePersonAndDoesNotMove) {
  GameInfo info;
  info.Mode = engine::GameMode::LocalAi;
  info.AiDepth1 = 1;
  game->StartGame(info, std::nullopt);
  // Stays at -1 until the callback runs, so the later check for a value above 0 also proves that
  // an answer came.
  int hint = -1;
  ASSERT_TRUE(game->SearchHint(2, [&](int mv) { hint = mv; }));
  EXPECT_FALSE(game->SearchHint(2, [](int) {})) << "a second hint while one is searched";
  ASSERT_TRUE(Settle());
  ASSERT_GT(hint, 0);
  EXPECT_TRUE(game->Pos.legalMove(hint));
  // The search may try moves on a position, but the game itself must still have none until the
  // test plays the hint.
  EXPECT_EQ(game->TotalMoves(), 0);
  ASSERT_TRUE(game->AddMove(hint & 255, hint >> 8, false));
  EXPECT_FALSE(game->SearchHint(2, [](int) {})) << "during the move and the engine's reply";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->TotalMoves(), 2);
}

}  // namespace
}  // namespace xq::board

namespace xq::board {
namespace {

class CChessSetUpTest : public testing::BoardFixture {
 protected:
  // The hook is static and the lambda set in a test refers to a local vector of that test, so it
  // has to be cleared when the test ends.
  ~CChessSetUpTest() override { CChessRes::Fx = nullptr; }
};

TEST_F(CChessSetUpTest, StartEffectOnlyForAFreshOnlineGame) {
  std::vector<std::string> fx;
  CChessRes::Fx = [&](const std::string& path) { fx.push_back(path); };
  struct Case {
    engine::GameMode mode;
    std::optional<std::vector<int>> moves;
    bool effect;
  } cases[] = {
      {engine::GameMode::OnlinePvp, std::nullopt, true},
      {engine::GameMode::OnlinePvp, std::vector<int>{}, false},
      {engine::GameMode::StallGame, std::nullopt, true},
      {engine::GameMode::LocalPvp, std::nullopt, false},
  };
  for (const auto& c : cases) {
    fx.clear();
    GameInfo info;
    info.Mode = c.mode;
    info.AiDepth1 = c.mode == engine::GameMode::LocalPvp ? 0 : -1;
    game->StartGame(info, c.moves);
    // Looks for the start effect among all the paths requested, since set-up may ask for other
    // effects too.
    bool shown = std::find(fx.begin(), fx.end(), game->res.fxStart) != fx.end();
    EXPECT_EQ(shown, c.effect) << static_cast<int>(c.mode);
  }
}

TEST_F(CChessSetUpTest, RecordFenSetsThePositionAndTheSideToMove) {
  GameInfo info;
  info.Mode = engine::GameMode::LocalPvp;
  info.Record = std::make_shared<CChessRecord>("4k4/4P4/9/9/9/9/9/9/9/3K5 b", std::nullopt,
                                               engine::GameResult::None, -1);
  game->StartGame(info, std::nullopt);
  EXPECT_EQ(game->Pos.sdPlayer(), 1);
  EXPECT_EQ(game->PieceMap.size(), 3u);
  // The record is shared through the pointer, so clearing its FEN here is seen by the next
  // StartGame, which falls back to the full starting position with red to move.
  info.Record->FEN.clear();
  game->StartGame(info, std::nullopt);
  EXPECT_EQ(game->PieceMap.size(), 32u);
  EXPECT_EQ(game->Pos.sdPlayer(), 0);
}

TEST_F(CChessSetUpTest, SnapshotModeKeepsTheSeatsOnClean) {
  GameInfo info;
  info.Mode = engine::GameMode::LocalPvp;
  game->StartGame(info, std::nullopt);
  // Serves as a marker: a Clean that resets the seats turns it back to false.
  game->Players[0].IsOver = true;
  // Clean goes by the mode in the static GameInfo, not by the local copy that was passed to
  // StartGame, so the test changes it there.
  CChess::GameInfo.Mode = engine::GameMode::DailyEndGameSnapShot;
  game->Clean();
  EXPECT_TRUE(game->Players[0].IsOver);
  CChess::GameInfo.Mode = engine::GameMode::LocalPvp;
  game->Clean();
  EXPECT_FALSE(game->Players[0].IsOver);
}

}  // namespace
}  // namespace xq::board
