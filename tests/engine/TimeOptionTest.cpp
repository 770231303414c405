/*
 * Checks the time rules of a match, which come either from a fixed table per match kind or from a
 * JSON object. Reading JSON has two entries with different failure behaviour: the constructor
 * throws, while FromJson logs one error and returns an empty result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/TimeOption.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::engine {
using json::JArray;
using json::JInvalidTypeException;
using json::JObject;
using json::JObjectPtr;

namespace {

using json::JArray;
using json::JInvalidTypeException;
using json::JObject;
using json::JObjectPtr;
using runtime::LogCapture;
using runtime::LogLevel;

TEST(TimeOption, PresetsPerMatchKind) {
  struct Case {
    OnlineGameMode mode;
    TimeOption rule;
  } cases[] = {
      {OnlineGameMode::Friend, {1200, 90, 30, 0}},
      {OnlineGameMode::Rank, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal20, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal10, {600, 60, 30, 0}},
      {OnlineGameMode::Normal5, {300, 30, 30, 0}},
      {OnlineGameMode::SeasonMatch, {1200, 90, 30, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeOption::Preset(c.mode), c.rule) << static_cast<int>(c.mode);
  }
  // Equal sizes mean that a preset added without a row in this table fails the test.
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

// Gives a fresh, valid object on every call, so a test can spoil one member without affecting the
// next case. It mixes integer widths and a fraction on purpose: all are accepted as numbers, and
// 45.9 is cut to 45, not rounded to 46.
JObjectPtr StallRule() {
  JObjectPtr json = JObject::New();
  json->Add("totalTime", int32_t{900});
  json->Add("stepTime", int64_t{120});
  json->Add("countDown", 45.9);  // a number written with a fraction
  json->Add("stepAdd", int32_t{5});
  json->Add("id", int32_t{7});  // the rest of a desk record
  return json;
}

TEST(TimeOption, ReadFromJsonTakesTheFourMembers) {
  JObjectPtr json = StallRule();
  EXPECT_EQ(TimeOption(*json), TimeOption(900, 120, 45, 5));
  EXPECT_EQ(TimeOption::FromJson(*json), TimeOption(900, 120, 45, 5));
}

TEST(TimeOption, JsonWithABadMemberIsRefusedNamingIt) {
  struct Case {
    const char* member;
    // Three of the cases add a name that is already there and rely on the new value replacing the
    // old one. The text "900" must be refused although it spells a number.
    std::function<void(JObject&)> spoil;
  } cases[] = {
      {"stepAdd", [](JObject& o) { o.Remove("stepAdd"); }},
      {"totalTime", [](JObject& o) { o.Add("totalTime", "900"); }},
      {"stepTime", [](JObject& o) { o.Add("stepTime", nullptr); }},
      {"countDown", [](JObject& o) { o.Add("countDown", JObject::New()); }},
  };
  for (const Case& c : cases) {
    JObjectPtr json = StallRule();
    c.spoil(*json);
    try {
      TimeOption rule(*json);
      ADD_FAILURE() << c.member << " accepted";
    } catch (const JInvalidTypeException& e) {
      EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
    }

    // Capturing starts after the constructor has thrown, so the single error counted belongs to
    // FromJson alone.
    LogCapture log;
    EXPECT_FALSE(TimeOption::FromJson(*json)) << c.member;
    EXPECT_EQ(log.Count(LogLevel::Error, c.member), 1) << c.member;
  }
}

TEST(TimeOption, JsonThatIsNoObjectIsRefused) {
  LogCapture log;
  EXPECT_FALSE(TimeOption::FromJson(*JArray::New()));
  // An array has no members to name, so the message is looked up by the type's name.
  EXPECT_EQ(log.Count(LogLevel::Error, "TimeOption"), 1);
}

}  // namespace
}  // namespace xq::engine
