/*
 * Derives every remaining time from three stored figures, the base seconds used, the turn's start
 * and its limit, together with the rule asked for at each call. TurnStart fixes the limit and
 * stamps the start; TurnEnd first checks for a time-out, then charges the turn and sets the start
 * to 0, which means stopped. The readers change nothing: a time-out is marked only when TurnEnd
 * runs.
 */
#include "engine/CChessTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "runtime/core/Log.h"

namespace xq::engine {

namespace {

// Turn starts are kept on a timeline that begins this far before the monotonic
// clock's zero, so that a running turn always has a positive start, also one
// restored as having begun long before the app started.
constexpr int64_t kTimelineOriginMs = 1'000'000'000'000LL;

}  // namespace

CChessTimer::CChessTimer(std::shared_ptr<const runtime::Clock> clock, RuleSource rule)
    : clock_(std::move(clock)), rule_(std::move(rule)) {}

std::optional<TimeOption> CChessTimer::Option() const {
  if (!rule_) return std::nullopt;
  return rule_();
}

int64_t CChessTimer::NowMs() const {
  return kTimelineOriginMs + std::llround(clock_->Monotonic() * 1000.0);
}

int64_t CChessTimer::TotalTimeRemainOf(const TimeOption& option, int64_t totalTimeUsed) {
  // Worked out in single precision like the server's figures; capped so that
  // the sums built on it cannot overflow, whatever a rule or the server says.
  float remain = static_cast<float>(option.TotalTime) - static_cast<float>(totalTimeUsed);
  if (!(remain > 0)) return 0;
  // As a float INT32_MAX rounds up to 2^31, so whatever passes this test is below that and
  // converts without loss of range.
  if (remain >= static_cast<float>(INT32_MAX)) return INT32_MAX;
  return static_cast<int64_t>(remain);
}

int64_t CChessTimer::TotalTimeRemain() const {
  return TotalTimeRemainOf(Option().value_or(TimeOption{}), totalTimeUsed_);
}

int64_t CChessTimer::StepTimeUsedMs() const {
  if (!IsRunning()) return 0;
  // Set accepts any start, so one that lies ahead of the clock reads as 0 instead of a negative
  // time.
  return std::max<int64_t>(0, NowMs() - stepStart_);
}

// Rounds up: 1 ms and 1000 ms count as 1 second, 1001 ms as 2.
int64_t CChessTimer::StepTimeUsed() const { return (StepTimeUsedMs() + 999) / 1000; }

int64_t CChessTimer::StepTime() const { return Option().value_or(TimeOption{}).StepTime; }

int64_t CChessTimer::StepTimeRemain() const {
  if (isTimeout_) return 0;
  TimeOption option = Option().value_or(TimeOption{});
  int64_t totalRemain = TotalTimeRemainOf(option, totalTimeUsed_);
  if (!IsRunning()) {
    return totalRemain >= 1 ? std::min(totalRemain, option.StepTime) : option.CountDown;
  }
  int64_t used = StepTimeUsed();
  // First counts down the base part, then what is left of the limit. With 20 s of base time,
  // StepTime 60 and CountDown 30 the limit is 50: after 15 s it shows 5, after 25 s it shows 25.
  int64_t withinBase = std::min(totalRemain, option.StepTime);
  if (used < withinBase) return withinBase - used;
  return std::max<int64_t>(0, stepLimit_ - used);
}

int CChessTimer::TimeRemain() const {
  TimeOption option = Option().value_or(TimeOption{});
  int64_t totalRemain = TotalTimeRemainOf(option, totalTimeUsed_);
  int64_t remain;
  if (!IsRunning()) {
    if (totalRemain >= 1) {
      remain = totalRemain;
    } else {
      remain = isTimeout_ ? 0 : option.CountDown;
    }
  } else {
    int64_t used = StepTimeUsed();
    remain = used < totalRemain ? totalRemain - used : stepLimit_ - used;
  }
  return static_cast<int>(std::clamp<int64_t>(remain, 0, INT32_MAX));
}

bool CChessTimer::IsCountDown() const { return StepTimeUsed() >= TotalTimeRemain(); }

std::string CChessTimer::StepTimeRemainStr() const { return FormatToMinSecond(StepTimeRemain()); }

std::string CChessTimer::TimeRemainStr() const { return FormatToMinSecond(TimeRemain()); }

// Reads totalTimeUsed_, so that must be up to date first. With StepTime 60 and CountDown 30, 100 s
// of base time left give 60, 20 s give 50 and none gives 30.
void CChessTimer::CalcLimit(const TimeOption& option) {
  int64_t remain = TotalTimeRemainOf(option, totalTimeUsed_);
  if (remain <= 0) {
    stepLimit_ = option.CountDown;
  } else if (remain < option.StepTime) {
    stepLimit_ = remain + option.CountDown;
  } else {
    stepLimit_ = option.StepTime;
  }
}

void CChessTimer::TurnStart() {
  std::optional<TimeOption> option = Option();
  // A second call during a running turn changes nothing, so the turn keeps its start and limit.
  if (!option || IsRunning()) return;
  isTimeout_ = false;
  CalcLimit(*option);
  stepStart_ = NowMs();
}

void CChessTimer::TurnEnd(bool stepAdd) {
  // On a time-out this sets stepStart_ to 0, so the method returns below without charging the turn
  // or adding StepAdd.
  CheckTimeOut();
  std::optional<TimeOption> option = Option();
  if (!option || stepStart_ < 1) return;
  int64_t used = StepTimeUsed();
  int64_t totalRemain = TotalTimeRemainOf(*option, totalTimeUsed_);
  // A turn that began with the base time already spent ran on its countdown
  // and is not charged.
  if (totalRemain >= 1) {
    if (used < totalRemain) {
      totalTimeUsed_ += used;
    } else {
      // The part beyond the base time was countdown: with 20 s left and 25 s used, only the 20 are
      // charged.
      totalTimeUsed_ = option->TotalTime;
    }
  }
  if (stepAdd) totalTimeUsed_ += option->StepAdd;
  stepStart_ = 0;
}

bool CChessTimer::CheckTimeOut() {
  if (isTimeout_) return true;
  if (!Option() || !IsRunning()) return false;
  // Started seconds count in full, so a limit of 60 is reached after 59001 ms.
  if (StepTimeUsed() >= stepLimit_) {
    runtime::Log::Info("超时");
    stepStart_ = 0;
    isTimeout_ = true;
    return true;
  }
  return false;
}

void CChessTimer::Set(int64_t totalTimeUsed, std::optional<int64_t> stepStart) {
  std::optional<TimeOption> option = Option();
  if (!option) return;
  isTimeout_ = false;
  totalTimeUsed_ = totalTimeUsed;
  // Without a start the running turn goes on from its old one, but under the limit worked out anew
  // below.
  if (stepStart) stepStart_ = std::max<int64_t>(0, *stepStart);
  CalcLimit(*option);
}

void CChessTimer::Restore(int64_t totalTimeUsed, int64_t stepUsedMs) {
  // Passing 0, not an empty value, is what stops the clock for the side that is not on move.
  Set(totalTimeUsed, stepUsedMs > 0 ? NowMs() - stepUsedMs : 0);
}

std::string CChessTimer::FormatToMinSecond(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace xq::engine
