#pragma once

#include <string>
#include <variant>

#include "json/JToken.h"

namespace xq::game {

// The reply of a reported pass: the place of the day, the share of players
// who passed, and whether this was the player's first pass of the day.
struct EndGameSuccessResultInfo {
  EndGameSuccessResultInfo() = default;
  // "rank", "passRate" and "firstToday" are required.
  explicit EndGameSuccessResultInfo(const json::JToken& ret);
  std::string ToString() const;

  int Rank = 0;
  int Pct = 0;
  bool FirstToday = false;
};

// The reply of a reported failure: the share of players who passed and how
// many of the player's friends did.
struct EndGameFailResultInfo {
  EndGameFailResultInfo() = default;
  // "passRate" and "friendPass" are required.
  explicit EndGameFailResultInfo(const json::JToken& ret);
  std::string ToString() const;

  int Pct = 0;
  int PassCount = 0;
};

// What the board hands to the result dialog: no record, a pass or a failure.
using EndGameResultInfo =
    std::variant<std::monostate, EndGameSuccessResultInfo, EndGameFailResultInfo>;

}  // namespace xq::game
