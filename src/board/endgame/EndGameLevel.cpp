/*
 * Gives a puzzle its name, its successor and its solution. StartSolve runs the solver on a worker,
 * and the result waits in the future until CalcMove collects it, which NextMove triggers when the
 * move list is still unset. The move list is therefore written on the calling thread, not by the
 * worker. Wins are passed to the book.
 */
#include "board/endgame/EndGameLevel.h"

#include "board/endgame/EndGameBook.h"
#include "board/endgame/EndGameChapter.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"

namespace xq::board {

EndGameLevel::EndGameLevel(EndGameChapter* chapter, int index, std::string name, std::string fen,
                           std::optional<std::vector<int>> moveList)
    : CChessRecord(std::move(fen), std::move(moveList), engine::GameResult::Mate, engine::SIDE_RED),
      chapter_(chapter),
      index_(index),
      name_(std::move(name)) {}

EndGameLevel::~EndGameLevel() {
  // The search cannot be cut short, so the worker ends after its current ply.
  stop_->store(true);
  if (solving_.valid()) solving_.wait();
}

std::string EndGameLevel::DisplayName() const {
  // A level without a name uses the localised form in Chinese too.
  if (name_.empty() || framework::Localization::Language() != framework::LanguageEnum::zh) {
    return framework::LocalizedUtil::t("END_GAME_LEVEL_SUPER") + std::to_string(index_);
  }
  return std::to_string(index_) + " " + name_;
}

EndGameLevel* EndGameLevel::NextLevel() const {
  return chapter_ ? chapter_->GetLevel(index_ + 1) : nullptr;
}

bool EndGameLevel::Win() {
  if (!chapter_ || !chapter_->Book()) return false;
  return chapter_->Book()->Win(*this);
}

std::optional<int> EndGameLevel::NextMove(const std::vector<int>& played) {
  // This can block: it waits for the running worker, or does the whole solve on this thread when
  // none was started.
  if (!MoveList) CalcMove();
  return CChessRecord::NextMove(played);
}

void EndGameLevel::StartSolve() {
  // The future stays valid until CalcMove takes its result, so a second call starts no second
  // worker, even after the first has finished.
  if (MoveList || solving_.valid()) return;
  EndGameSolver::Limits limits;
  EndGameSolver::Clock clock;
  if (chapter_ && chapter_->Book()) {
    limits = chapter_->Book()->SolveLimits();
    clock = chapter_->Book()->SolveClock();
  }
  // The worker gets its own copies and shares ownership of the stop flag, so it does not touch the
  // level itself.
  solving_ = std::async(std::launch::async, [fen = StartFen(), limits, clock, stop = stop_] {
    return EndGameSolver::Solve(fen, limits, clock, stop.get());
  });
}

void EndGameLevel::CalcMove() {
  if (solving_.valid()) {
    Apply(solving_.get());
    return;
  }
  EndGameSolver::Limits limits;
  EndGameSolver::Clock clock;
  if (chapter_ && chapter_->Book()) {
    limits = chapter_->Book()->SolveLimits();
    clock = chapter_->Book()->SolveClock();
  }
  Apply(EndGameSolver::Solve(StartFen(), limits, clock, stop_.get()));
}

void EndGameLevel::Apply(EndGameSolver::Result result) {
  if (result.solved()) {
    MoveList = result.moves;
  } else {
    runtime::Log::Warning("[EndGame] level " + std::to_string(index_) +
                          " has no solution: " + StatusName(result.status) + ", " + result.reason);
    // Setting a list even on failure keeps NextMove from solving the same level again.
    MoveList = std::vector<int>{0};
  }
  // Moved last, because the lines above still read the moves, status and reason.
  solveResult_ = std::move(result);
}

}  // namespace xq::board
