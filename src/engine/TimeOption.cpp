/*
 * Reads clock rules from JSON and supplies the fixed rules of the online match kinds. FromJson
 * wraps the throwing constructor: it checks the token type first, then turns a JSON exception into
 * a logged refusal.
 */
#include "engine/TimeOption.h"

#include <string>

#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::engine {

TimeOption::TimeOption(const xq::json::JObject& json)
    : TotalTime(json["totalTime"]->AsLong()),
      StepTime(json["stepTime"]->AsLong()),
      CountDown(json["countDown"]->AsLong()),
      StepAdd(json["stepAdd"]->AsLong()) {}

std::optional<TimeOption> TimeOption::FromJson(const xq::json::JToken& json) {
  if (!json.IsObject()) {
    runtime::Log::Error(std::string("TimeOption refused: expected an object, got ") +
                        json::JTypeName(json.Type()));
    return std::nullopt;
  }
  try {
    return TimeOption(*json.AsObject());
  } catch (const json::JsonException& e) {
    runtime::Log::Error(std::string("TimeOption refused: ") + e.what());
    return std::nullopt;
  }
}

const std::map<OnlineGameMode, TimeOption>& TimeOption::Presets() {
  // Built on the first call and shared by later ones. The numbers follow the field order, so
  // Normal10 gives 600 seconds in all and 60 a move, then 30 a move once the base time is spent.
  static const std::map<OnlineGameMode, TimeOption> presets = {
      {OnlineGameMode::Friend, {1200, 90, 30, 0}},
      {OnlineGameMode::Rank, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal20, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal10, {600, 60, 30, 0}},
      {OnlineGameMode::Normal5, {300, 30, 30, 0}},
      {OnlineGameMode::SeasonMatch, {1200, 90, 30, 0}},
  };
  return presets;
}

std::optional<TimeOption> TimeOption::Preset(OnlineGameMode mode) {
  const auto& presets = Presets();
  auto it = presets.find(mode);
  // StallGame has no entry, so it ends here with no preset.
  if (it == presets.end()) return std::nullopt;
  return it->second;
}

}  // namespace xq::engine
