#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "board/endgame/EndGameBook.h"
#include "board/endgame/EndGameChapter.h"
#include "board/endgame/EndGameSolver.h"
#include "board/endgame/EndGameValidator.h"
#include "json/JToken.h"

namespace xq::board {
namespace {

using Status = EndGameSolver::Status;

// Mate in 2: the rook closes the rank, the horse mates from the corner.
constexpr const char* kMateIn2 = "3aka3/9/9/9/3N5/9/9/9/1R7/5K3 w";
// Bare kings: nothing can ever be forced.
constexpr const char* kBareKings = "3k5/9/9/9/9/9/9/9/9/4K4 w";
// Red rook against a rook and both advisors: the engine shuffles without a mate.
constexpr const char* kUnforceable = "3akr3/4a4/9/9/9/9/9/9/9/R3K4 w";
constexpr const char* kNoBlackKing = "9/9/9/9/9/9/9/9/9/4K3R w";

// A clock that moves on by a step each time it is read, from any thread.
class StepClock {
 public:
  explicit StepClock(double step) : step_(step) {}
  EndGameSolver::Clock clock() {
    return [this] { return now_.fetch_add(step_) + step_; };
  }
  double now() const { return now_.load(); }

 private:
  double step_;
  std::atomic<double> now_{0};
};

TEST(EndGameSolverTest, SolvesAnAuthoredMateInTwo) {
  auto result = EndGameSolver::Solve(kMateIn2, {});
  ASSERT_EQ(result.status, Status::Mated) << result.reason;
  EXPECT_EQ(result.moves.size(), 3u);
  EXPECT_EQ(EndGameValidator::CheckMateLine(kMateIn2, result.moves), "");
}

TEST(EndGameSolverTest, EveryFailureReturnsWithinItsBound) {
  struct Case {
    const char* name;
    const char* fen;
    EndGameSolver::Limits limits;
    std::vector<Status> allowed;
  };
  const Case cases[] = {
      {"no black king", kNoBlackKing, {}, {Status::InvalidPosition}},
      {"black to move", "3aka3/9/9/9/3N5/9/9/9/1R7/5K3 b", {}, {Status::InvalidPosition}},
      // Bare kings have so few positions that one must come back.
      {"bare kings", kBareKings, {5, 10000, 400, 1e9}, {Status::Repetition}},
      {"unforceable, few plies",
       kUnforceable,
       {5, 10000, 6, 1e9},
       {Status::PlyLimit, Status::Repetition, Status::NoSolution}},
      {"unforceable, little time",
       kUnforceable,
       {5, 10000, 1000, 2000},
       {Status::TimedOut, Status::Repetition, Status::NoSolution}},
      {"mate beyond the ply bound", kMateIn2, {5, 10000, 2, 1e9}, {Status::PlyLimit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StepClock clock(1.0);
    auto result = EndGameSolver::Solve(c.fen, c.limits, clock.clock());
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), result.status), c.allowed.end())
        << StatusName(result.status) << ": " << result.reason;
    EXPECT_FALSE(result.reason.empty());
    EXPECT_LE(static_cast<int>(result.moves.size()), c.limits.maxPlies);
  }
}

TEST(EndGameSolverTest, TimeBoundStopsTheSolveOnTheInjectedClock) {
  StepClock clock(50.0);
  EndGameSolver::Limits limits{5, 10000, 1000, 3000};
  auto result = EndGameSolver::Solve(kUnforceable, limits, clock.clock());
  EXPECT_NE(result.status, Status::Mated);
  // The last ply may start just before the bound; its search is cut by the time left.
  EXPECT_LT(clock.now(), 2 * limits.totalMillis);
}

TEST(EndGameSolverTest, StopRequestEndsTheSolve) {
  std::atomic<bool> stop{true};
  auto result = EndGameSolver::Solve(kUnforceable, {}, {}, &stop);
  EXPECT_EQ(result.status, Status::Stopped);
  EXPECT_TRUE(result.moves.empty());
}

// A chapter of levels without move lists, solved through the book's bounds.
std::shared_ptr<EndGameChapter> ChapterOf(EndGameBook& book, const std::vector<std::string>& fens) {
  auto data = json::JArray::New();
  for (const auto& fen : fens) {
    auto level = json::JObject::New();
    level->Add("FEN", fen);
    data->Append(level);
  }
  return std::make_shared<EndGameChapter>(&book, 1, data.get());
}

TEST(EndGameSolverTest, CalcMoveFillsTheSolutionOrTheNoSolutionMarker) {
  EndGameBook book;
  book.SetSolveLimits({5, 10000, 12, 1e9});
  auto chapter = ChapterOf(book, {kMateIn2, kNoBlackKing, kUnforceable});
  for (int i = 1; i <= 3; ++i) chapter->GetLevel(i)->CalcMove();
  const auto& solved = *chapter->GetLevel(1)->MoveList;
  EXPECT_EQ(solved.size(), 3u);
  EXPECT_EQ(EndGameValidator::CheckMateLine(kMateIn2, solved), "");
  EXPECT_EQ(chapter->GetLevel(2)->MoveList, std::vector<int>{0});
  EXPECT_EQ(chapter->GetLevel(2)->SolveResult()->status, Status::InvalidPosition);
  EXPECT_EQ(chapter->GetLevel(3)->MoveList, std::vector<int>{0});
  EXPECT_EQ(chapter->GetLevel(3)->NextMove(std::vector<int>{}), std::nullopt);
}

TEST(EndGameSolverTest, OpenedLevelIsSolvedOnAWorkerBeforeItsFirstReply) {
  EndGameBook book;
  auto chapter = ChapterOf(book, {kMateIn2});
  EndGameLevel* level = chapter->GetLevel(1);
  level->StartSolve();
  level->StartSolve();  // a second open does not start another solve
  EXPECT_FALSE(level->MoveList);
  // The engine's reply after red's first move waits for the worker's solution.
  auto first = level->NextMove(std::vector<int>{});
  ASSERT_TRUE(first);
  auto reply = level->NextMove(std::vector<int>{*first});
  ASSERT_TRUE(reply);
  EXPECT_EQ(level->MoveList->size(), 3u);
  EXPECT_EQ(level->NextMove(std::vector<int>{*first + 1}), std::nullopt);  // diverged
}

// A test clock that holds the solve at its first reading until the test lets
// it go, then moves on by a millisecond at each reading; it counts readings.
class GateClock {
 public:
  EndGameSolver::Clock clock() {
    return [this] {
      std::unique_lock lock(m_);
      if (!started_) {
        started_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
      }
      ++reads_;
      return now_ += 1.0;
    };
  }
  void WaitStarted() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return started_; });
  }
  void Open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  long reads() {
    std::lock_guard lock(m_);
    return reads_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false, open_ = false;
  long reads_ = 0;
  double now_ = 0;
};

TEST(EndGameSolverTest, ClosingALevelWhileItSolvesStopsTheSolveWithinAPly) {
  constexpr int kPlyMillis = 100;
  const EndGameSolver::Limits limits{3, kPlyMillis, 40, 1e9};
  EndGameBook book;
  book.SetSolveLimits(limits);
  GateClock gate;
  book.SetSolveClock(gate.clock());
  auto chapter = ChapterOf(book, {kUnforceable});
  chapter->GetLevel(1)->StartSolve();
  gate.WaitStarted();
  gate.Open();
  chapter.reset();  // asks the worker to stop and waits for it
  // A ply reads the clock about its time limit at most; the stop is seen
  // before the next ply, so only the ply running at the close (and one
  // started just before it) is searched. Left alone, the solve goes on for
  // ten plies or more.
  EXPECT_LE(gate.reads(), 3 * (kPlyMillis + 20));
}

TEST(EndGameValidatorTest, RefusesPositionsThatCannotBePlayed) {
  struct Case {
    const char* fen;
    const char* reason;
  };
  const Case cases[] = {
      {kNoBlackKing, "black has no king"},
      {"4k4/9/9/9/9/9/9/9/9/9 w", "red has no king"},
      {"4k4/9/9/9/9/9/9/9/9/4K4 w", "the kings face each other"},
      {"3k5/9/9/9/9/9/9/9/9/4K3R b", "black is to move"},
      {"3k5/9/9/9/9/9/9/9/9/3RK4 w", "black is in check"},
      {"3k5/9/9/9/9/9/9/9/4K4/9 w", ""},
      {"3k5/9/9/9/9/9/9/9/9/5K3 w", ""},
      {"3k5/9/9/9/9/9/9/9/9/6K2 w", "unreachable point: K"},
      {"4k4/4a4/9/9/9/9/9/9/9/5K3 w", ""},
      {"4k4/3a5/9/9/9/9/9/9/9/5K3 w", "unreachable point: a"},
      {"4k4/9/9/9/9/9/9/9/4B4/5K3 w", "unreachable point: B"},
      {"4k4/9/9/9/9/9/1P7/9/9/5K3 w", "unreachable point: P"},
      {"4k4/9/9/9/9/9/9/P8/9/5K3 w", "unreachable point: P"},
      {"4k4/9/9/9/1P7/9/9/9/9/5K3 w", ""},
      {"4k4/9/9/9/9/9/9/9/NNN6/5K3 w", "too many pieces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    std::string reason = EndGameValidator::CheckFen(c.fen);
    if (*c.reason == '\0') {
      EXPECT_EQ(reason, "");
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
  }
}

TEST(EndGameValidatorTest, MoveListMustEndInMate) {
  int rook = CChessRecord::DecodeMove("82-80");
  EXPECT_EQ(EndGameValidator::CheckMateLine("4k4/R8/8R/9/9/9/9/9/9/3K5 w", {rook}), "");
  EXPECT_NE(EndGameValidator::CheckMateLine("4k4/R8/8R/9/9/9/9/9/9/3K5 w", {}), "");
  int quiet = CChessRecord::DecodeMove("82-83");
  EXPECT_NE(EndGameValidator::CheckMateLine("4k4/R8/8R/9/9/9/9/9/9/3K5 w", {quiet}), "");
  EXPECT_NE(EndGameValidator::CheckMateLine("4k4/R8/8R/9/9/9/9/9/9/3K5 w", {rook, rook}), "");
}

}  // namespace
}  // namespace xq::board
