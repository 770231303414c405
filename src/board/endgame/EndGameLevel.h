#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "board/CChessRecord.h"
#include "board/endgame/EndGameSolver.h"

namespace xq::board {

class EndGameChapter;

// One puzzle: a record (red moves first and wins) with a name and a place in
// its chapter. A level without a move list has its solution worked out by the
// engine, on a worker thread once the level is opened.
class EndGameLevel : public CChessRecord {
 public:
  EndGameLevel(EndGameChapter* chapter, int index, std::string name, std::string fen,
               std::optional<std::vector<int>> moveList);
  ~EndGameLevel() override;
  EndGameLevel(const EndGameLevel&) = delete;
  EndGameLevel& operator=(const EndGameLevel&) = delete;

  EndGameChapter* Chapter() const { return chapter_; }
  int Index() const { return index_; }
  const std::string& Name() const { return name_; }

  // "<Index> <Name>" in Chinese; else the localised level word and the index.
  std::string DisplayName() const;
  // The next level of the chapter, none after the last.
  EndGameLevel* NextLevel() const;
  // Records that this level was solved; true when it advanced the progress.
  bool Win();

  using CChessRecord::CheckInMove;
  using CChessRecord::NextMove;
  std::optional<int> NextMove(const std::vector<int>& played) override;

  // Starts the solve on a worker thread when the level has no move list and
  // no solve is running. The board calls it when the level opens.
  void StartSolve();
  // Fills the move list with the solution: the moves ending in black's mate,
  // or the single move 0 when the bounded solve finds none. Waits for a
  // running worker solve.
  void CalcMove();
  // The outcome of the last solve, when one ran.
  const std::optional<EndGameSolver::Result>& SolveResult() const { return solveResult_; }

 private:
  void Apply(EndGameSolver::Result result);

  EndGameChapter* chapter_;
  int index_;
  std::string name_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::future<EndGameSolver::Result> solving_;
  std::optional<EndGameSolver::Result> solveResult_;
};

}  // namespace xq::board
