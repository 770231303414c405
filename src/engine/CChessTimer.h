#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/TimeOption.h"
#include "runtime/core/Clock.h"

namespace xq::engine {

// One side's game clock. It has no timer of its own: it keeps when the running
// turn started and works out every remaining time from the clock whenever it is
// read, so a display can simply read it every frame. The clock never ends a
// game; a time-out only marks it, and the server judges the game.
//
// Turn times are measured on the monotonic clock, so changing the device time
// while a turn runs neither shortens nor lengthens it.
class CChessTimer {
 public:
  // Gives the game's current rule each time it is asked (a stall desk's rule
  // can change during a game), or none for games without clocks.
  using RuleSource = std::function<std::optional<TimeOption>()>;

  CChessTimer(std::shared_ptr<const runtime::Clock> clock, RuleSource rule);

  // The rule of the current game; without one every operation does nothing and
  // every figure reads as under a rule of zeros.
  std::optional<TimeOption> Option() const;

  // Base time used so far, in seconds.
  int64_t TotalTimeUsed() const { return totalTimeUsed_; }
  // Start of the running turn in milliseconds on this clock's own timeline; 0
  // while the clock is stopped.
  int64_t StepStart() const { return stepStart_; }
  // The limit of the current turn in seconds, fixed when the turn starts or the
  // clock is set.
  int64_t StepLimit() const { return stepLimit_; }
  bool IsRunning() const { return stepStart_ > 0; }

  int64_t TotalTimeRemain() const;
  int64_t StepTimeUsedMs() const;
  // Every started second of the running turn counts.
  int64_t StepTimeUsed() const;
  int64_t StepTime() const;
  int64_t StepTimeRemain() const;
  int TimeRemain() const;
  // The running turn has eaten the base time and is in its countdown.
  bool IsCountDown() const;
  std::string StepTimeRemainStr() const;
  std::string TimeRemainStr() const;

  void TurnStart();
  // Charges the finished turn to the base time and stops the clock; with
  // stepAdd the rule's per-move addition is added to the used time.
  void TurnEnd(bool stepAdd);
  // Overwrites the used time from the server's figures; stepStart (on this
  // clock's timeline) replaces the running turn's start when given.
  void Set(int64_t totalTimeUsed, std::optional<int64_t> stepStart = std::nullopt);
  // Rebuilds a clock from a desk: stepUsedMs is how long the running turn has
  // already lasted (0 when the side is not on move).
  void Restore(int64_t totalTimeUsed, int64_t stepUsedMs);

  // "mm:ss", minutes not capped at 59 (6000 gives "100:00").
  static std::string FormatToMinSecond(int64_t seconds);

 private:
  int64_t NowMs() const;
  static int64_t TotalTimeRemainOf(const TimeOption& option, int64_t totalTimeUsed);
  void CalcLimit(const TimeOption& option);
  bool CheckTimeOut();

  std::shared_ptr<const runtime::Clock> clock_;
  RuleSource rule_;
  int64_t totalTimeUsed_ = 0;
  int64_t stepStart_ = 0;
  int64_t stepLimit_ = 0;
  bool isTimeout_ = false;
};

}  // namespace xq::engine
