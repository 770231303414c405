#include "engine/TimeOption.h"

#include <gtest/gtest.h>

namespace xq::engine {
namespace {

TEST(TimeOption, PresetsPerMatchKind) {
  struct Case {
    OnlineGameMode mode;
    TimeOption rule;
  } cases[] = {
      {OnlineGameMode::Friend, {1200, 90, 30, 0}},   {OnlineGameMode::Rank, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal20, {1200, 90, 30, 0}}, {OnlineGameMode::Normal10, {600, 60, 30, 0}},
      {OnlineGameMode::Normal5, {300, 30, 30, 0}},   {OnlineGameMode::SeasonMatch, {1200, 90, 30, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeOption::Preset(c.mode), c.rule) << static_cast<int>(c.mode);
  }
  EXPECT_EQ(TimeOption::Presets().size(), std::size(cases));
}

TEST(TimeOption, StallGameHasNoPreset) {
  EXPECT_FALSE(TimeOption::Preset(OnlineGameMode::StallGame));
  EXPECT_FALSE(TimeOption::Presets().contains(OnlineGameMode::StallGame));
}

TEST(TimeOption, FourIntegersInRuleOrder) {
  TimeOption rule(1, 2, 3, 4);
  EXPECT_EQ(rule.TotalTime, 1);
  EXPECT_EQ(rule.StepTime, 2);
  EXPECT_EQ(rule.CountDown, 3);
  EXPECT_EQ(rule.StepAdd, 4);
}

}  // namespace
}  // namespace xq::engine
