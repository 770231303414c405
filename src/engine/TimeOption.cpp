#include "engine/TimeOption.h"

namespace xq::engine {

const std::map<OnlineGameMode, TimeOption>& TimeOption::Presets() {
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
  if (it == presets.end()) return std::nullopt;
  return it->second;
}

}  // namespace xq::engine
