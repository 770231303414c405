/*
 * Plays move lists on small positions and checks how a game is judged after them: repetition,
 * perpetual check, lack of attacking pieces, the limit on quiet plies and mate. CheckRep
 * classifies a repetition, and CheckResult turns the state of the board into a game result that
 * also depends on the game mode, so one move list can end a game in one mode and not in another.
 * The move cycles return to their first position after four plies; played twice, they make it
 * stand for the third time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/GameVerdict.h"
#include "runtime/core/Log.h"

namespace xq::engine {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using test::FromFen;
using test::Mv;

// A red rook checks from (3,3) and (3,4) in turn while the black king steps
// between (7,3) and (7,4).
const char* kRookChecksKingMoves = "4k4/R8/9/9/9/9/9/9/9/3K5 w";
// The same shuffle entered one ply later, with the rook already checking from (3,3), so that the
// rook's ply closes the cycle instead of the king's.
const char* kRookChecksCheckerLast = "R3k4/9/9/9/9/9/9/9/9/3K5 b";
const int kRookCheck = Mv(3, 4, 3, 3), kRookBack = Mv(3, 3, 3, 4);
const int kKingDown = Mv(7, 3, 7, 4), kKingUp = Mv(7, 4, 7, 3);
// Kings step to and fro with no check; the pawns keep attackers on the board.
const char* kQuietShuffle = "4k4/9/9/8p/9/9/P8/9/9/3K5 w";
const int kRedOut = Mv(6, 12, 6, 11), kRedIn = Mv(6, 11, 6, 12);
// Both sides give check with every ply: cannon and rook screens in turn.
const char* kMutualChecks = "9/4k4/9/3c5/9/9/3r5/4C4/9/3KR4 w";
// Red's cannon steps to file 6, blocking the black rook's check and uncovering its own rook on
// file 7. Black's rook then blocks file 7 and opens file 6 to its cannon, which fires over the red
// one. The last two plies go back, again with check.
const int kMutual[] = {Mv(7, 10, 6, 10), Mv(6, 9, 7, 9), Mv(6, 10, 7, 10), Mv(7, 9, 6, 9)};

std::vector<int> Cycle(std::vector<int> four, int times) {
  std::vector<int> mvs;
  for (int i = 0; i < times; ++i) mvs.insert(mvs.end(), four.begin(), four.end());
  return mvs;
}

struct Scenario {
  std::string name;
  std::string fen;
  std::vector<int> moves;
  GameMode mode;
  GameResult result;  // after the last move; every earlier ply gives None
  int culprit;        // of the perpetual check, when there is one
  // What CheckRep reports: 0 for no repetition judged, 1 for perpetual check by one side, 2 for a
  // repetition that counts as a draw. It can be set while result is None, as in online games.
  int repCode;
};

TEST(Verdict, RepetitionAndRuleScenarios) {
  const std::vector<int> kingCompletes = Cycle({kRookCheck, kKingDown, kRookBack, kKingUp}, 2);
  const std::vector<int> checkerCompletes = Cycle({kKingDown, kRookBack, kKingUp, kRookCheck}, 2);
  const std::vector<int> quiet = Cycle({kRedOut, kKingDown, kRedIn, kKingUp}, 2);
  const std::vector<int> mutual(std::begin(kMutual), std::end(kMutual));
  const std::vector<int> mutualTwice = Cycle(mutual, 2);
  const Scenario scenarios[] = {
      {"perpetual check completed by the king's ply", kRookChecksKingMoves, kingCompletes,
       GameMode::LocalAi, GameResult::GiveUp, SIDE_RED, 1},
      {"perpetual check completed by the checker's ply", kRookChecksCheckerLast, checkerCompletes,
       GameMode::LocalAi, GameResult::GiveUp, SIDE_RED, 1},
      {"perpetual check is not judged locally online", kRookChecksKingMoves, kingCompletes,
       GameMode::OnlinePvp, GameResult::None, SIDE_RED, 1},
      {"perpetual check only ends games against the engine", kRookChecksKingMoves, kingCompletes,
       GameMode::LocalPvp, GameResult::None, SIDE_RED, 1},
      {"no repetition rules in the daily endgame", kRookChecksKingMoves, kingCompletes,
       GameMode::DailyEndGame, GameResult::None, SIDE_NONE, 0},
      {"repetition without checks is a draw", kQuietShuffle, quiet, GameMode::LocalAi,
       GameResult::Draw, SIDE_NONE, 2},
      {"repetition draw in a stall game", kQuietShuffle, quiet, GameMode::StallGame,
       GameResult::Draw, SIDE_NONE, 2},
      {"repetition is left to the server online", kQuietShuffle, quiet, GameMode::OnlinePvp,
       GameResult::None, SIDE_NONE, 2},
      {"repetition in the daily endgame goes on", kQuietShuffle, quiet, GameMode::DailyEndGame,
       GameResult::None, SIDE_NONE, 0},
      {"both sides checking throughout is a draw", kMutualChecks, mutualTwice, GameMode::LocalAi,
       GameResult::Draw, SIDE_NONE, 2},
      {"no attackers left after a capture",
       "3k5/4a4/9/9/9/9/9/9/4r4/4K4 w",
       {Mv(7, 12, 7, 11)},
       GameMode::OnlinePvp,
       GameResult::Draw,
       SIDE_NONE,
       0},
      {"no attackers at set-up",
       "3k5/4a4/9/9/9/9/9/9/9/4K4 w",
       {},
       GameMode::LocalAi,
       GameResult::Draw,
       SIDE_NONE,
       0},
      {"attackers at set-up play on",
       "3k5/4a4/9/9/9/9/9/9/9/4KR3 w",
       {},
       GameMode::LocalAi,
       GameResult::None,
       SIDE_NONE,
       0},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    CChessPosition pos = FromFen(s.fen);
    for (std::size_t i = 0; i < s.moves.size(); ++i) {
      ASSERT_TRUE(pos.makeMove(s.moves[i])) << "ply " << i + 1;
      if (i + 1 < s.moves.size()) {
        // A verdict that comes too early, for instance at the second occurrence after ply 4, fails
        // here. The last ply is left to the checks below.
        ASSERT_EQ(CheckResult(pos, s.mode).result, GameResult::None) << "ply " << i + 1;
      }
    }
    std::string before = pos.GenerateFen();
    GameVerdict verdict = CheckResult(pos, s.mode);
    EXPECT_EQ(verdict.result, s.result);
    // The culprit is compared here only when the game is lost by it. Where a mode lets the game go
    // on, the CheckRep check below still covers it.
    if (s.result == GameResult::GiveUp) {
      EXPECT_EQ(verdict.culprit, s.culprit);
    }
    RepVerdict rep = CheckRep(pos, s.mode);
    EXPECT_EQ(rep.code, s.repCode);
    if (rep.code == 1) {
      EXPECT_EQ(rep.culprit, s.culprit);
    }
    // Judging must not leave trial moves on the board.
    EXPECT_EQ(pos.GenerateFen(), before);
  }
}

TEST(Verdict, RepetitionFlagsAndValues) {
  struct Case {
    const char* fen;
    std::vector<int> moves;
    // A sum of bits: 1 for a repetition, 2 when the side to move gave check throughout, 4 when the
    // other side did. Mutual checks set all three and are worth the same -20 as a quiet
    // repetition.
    int flags;
    int value;
  } cases[] = {
      // Red to move and red gave every check: red loses by the ban value.
      {kRookChecksKingMoves, Cycle({kRookCheck, kKingDown, kRookBack, kKingUp}, 2), 1 + 2,
       8 - CChessDef::BAN_VALUE},
      // Black to move and red gave every check: black wins.
      {kRookChecksCheckerLast, Cycle({kKingDown, kRookBack, kKingUp, kRookCheck}, 2), 1 + 4,
       CChessDef::BAN_VALUE - 8},
      {kQuietShuffle, Cycle({kRedOut, kKingDown, kRedIn, kKingUp}, 2), 1, -20},
      {kMutualChecks, Cycle({kMutual[0], kMutual[1], kMutual[2], kMutual[3]}, 2), 1 + 2 + 4, -20},
  };
  for (const Case& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    for (int mv : c.moves) ASSERT_TRUE(pos.makeMove(mv));
    EXPECT_EQ(pos.repStatus(2), c.flags) << c.fen;
    EXPECT_EQ(pos.repValue(pos.repStatus(2)), c.value) << c.fen;
    // Two cycles give two earlier occurrences of the final position, so asking for three finds
    // nothing.
    EXPECT_EQ(pos.repStatus(3), 0) << c.fen;
  }
}

TEST(Verdict, NullMoveAndLongGamesLimitTheLookBack) {
  CChessPosition pos = FromFen(kQuietShuffle);
  for (int mv : {kRedOut, kKingDown, kRedIn, kKingUp}) ASSERT_TRUE(pos.makeMove(mv));
  EXPECT_EQ(pos.repStatus(1), 1);
  pos.nullMove();
  pos.nullMove();
  // Two null moves give the turn back to the same side on the same board, yet the look-back stops
  // at them and no longer sees the earlier occurrence.
  EXPECT_EQ(pos.repStatus(1), 0);

  // Beyond 100 plies a one-sided perpetual check no longer passes the win
  // bound, so the game calls it a draw.
  CChessPosition late = FromFen(kRookChecksKingMoves);
  for (int mv : Cycle({kRookCheck, kKingDown, kRookBack, kKingUp}, 2)) {
    ASSERT_TRUE(late.makeMove(mv));
  }
  // The value is the distance minus BAN_VALUE, 8 - 9900 = -9892 after the eight plies played.
  // Distance 101 gives -9799, which is judged a draw; distance 100 gives -9800, which still counts
  // as perpetual check.
  late.setDistance(101);
  EXPECT_EQ(CheckRep(late, GameMode::LocalAi).code, 2);
  late.setDistance(100);
  EXPECT_EQ(CheckRep(late, GameMode::LocalAi).code, 1);
}

// Black's king and a red rook shuffle with no capture; the online mode keeps
// repetitions out of the way. Red can mate on the 100th ply.
TEST(Verdict, HundredQuietPliesDrawUnlessTheLastMates) {
  const char* fen = "3k5/R8/9/9/9/9/8R/9/9/5K3 b";
  const int kingMoves[] = {Mv(6, 3, 7, 3), Mv(7, 3, 6, 3)};
  const int rookMoves[] = {Mv(11, 9, 11, 8), Mv(11, 8, 11, 9)};
  CChessPosition pos = FromFen(fen);
  for (int ply = 1; ply <= 99; ++ply) {
    // Black moves on odd plies and red on even ones, and each alternates between two moves: plies
    // 1 and 3 use kingMoves[0] and [1], plies 2 and 4 rookMoves[0] and [1]. After ply 99 the king
    // is on (6,3) and the rook on (11,8), from where it can either step back or mate.
    int mv = ply % 2 == 1 ? kingMoves[(ply / 2) % 2] : rookMoves[(ply / 2 - 1) % 2];
    ASSERT_TRUE(pos.makeMove(mv)) << ply;
    ASSERT_EQ(CheckResult(pos, GameMode::OnlinePvp).result, GameResult::None) << ply;
  }
  LogCapture cap;
  ASSERT_TRUE(pos.makeMove(Mv(11, 8, 11, 9)));
  EXPECT_EQ(CheckResult(pos, GameMode::OnlinePvp).result, GameResult::Draw);
  EXPECT_EQ(cap.Count(LogLevel::Info, "超过自然限着"), 1);
  // The daily endgame does not apply the limit to the very same position.
  EXPECT_EQ(CheckResult(pos, GameMode::DailyEndGame).result, GameResult::None);
  pos.UndoMakeMove();
  // Also the 100th quiet ply, but it mates, and mate has to win over the draw by the limit.
  ASSERT_TRUE(pos.makeMove(Mv(11, 8, 11, 3)));
  EXPECT_EQ(CheckResult(pos, GameMode::OnlinePvp).result, GameResult::Mate);
}

TEST(Verdict, LogLines) {
  // One capture collects the lines of all three games, so the texts looked for after each game are
  // ones that its own verdict brings.
  LogCapture cap;
  CChessPosition pos = FromFen(kRookChecksKingMoves);
  for (int mv : Cycle({kRookCheck, kKingDown, kRookBack, kKingUp}, 2)) pos.makeMove(mv);
  CheckResult(pos, GameMode::LocalAi);
  EXPECT_TRUE(cap.Contains("======长打判断====="));
  EXPECT_TRUE(cap.Contains("长打判定值：-9892"));
  EXPECT_TRUE(cap.Contains("单方长打"));
  CChessPosition bare = FromFen("3k5/4a4/9/9/9/9/9/9/9/4K4 w");
  CheckResult(bare, GameMode::LocalAi);
  EXPECT_TRUE(cap.Contains("无进攻棋子"));
  CChessPosition mutual = FromFen(kMutualChecks);
  for (int mv : Cycle({kMutual[0], kMutual[1], kMutual[2], kMutual[3]}, 2)) mutual.makeMove(mv);
  CheckResult(mutual, GameMode::LocalAi);
  EXPECT_TRUE(cap.Contains("双方长打，不变作和"));
}

}  // namespace
}  // namespace xq::engine
