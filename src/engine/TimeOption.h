#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/GameEnums.h"

namespace xq::json {

class JToken;
class JObject;
}  // namespace xq::json

namespace xq::engine {

// The clock rule of an online or stall game, all values in seconds: a base
// time for the whole game, a limit per move while base time remains, a
// countdown per move once it is spent, and a time added to the side's used
// time after each of its turns. A stall desk's rule is changed in place by the
// stall's setting pushes, so the fields are plain members.
struct TimeOption {
  int64_t TotalTime = 0;
  int64_t StepTime = 0;
  int64_t CountDown = 0;
  int64_t StepAdd = 0;

  TimeOption() = default;
  TimeOption(int64_t totalTime, int64_t stepTime, int64_t countDown, int64_t stepAdd)
      : TotalTime(totalTime), StepTime(stepTime), CountDown(countDown), StepAdd(stepAdd) {}

  // Reads "totalTime", "stepTime", "countDown" and "stepAdd", each as an
  // integer (fractions are truncated). All four are required: a missing or
  // non-numeric member throws json::JInvalidTypeException naming it, as
  // the JSON accessors do, for readers of a larger record that catch JSON
  // errors at their own edge.
  explicit TimeOption(const xq::json::JObject& json);

  // The same reading for a rule that arrives on its own: bad input is refused
  // with a logged reason instead of an exception.
  static std::optional<TimeOption> FromJson(const xq::json::JToken& json);

  bool operator==(const TimeOption&) const = default;

  // The rule of every online match kind but StallGame, whose games use their
  // desk's rule.
  static const std::map<OnlineGameMode, TimeOption>& Presets();
  // The preset of a match kind, or none for a kind without one.
  static std::optional<TimeOption> Preset(OnlineGameMode mode);
};

}  // namespace xq::engine
