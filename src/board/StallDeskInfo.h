#pragma once

#include <memory>
#include <string>

#include "board/DeskInfo.h"
#include "engine/TimeOption.h"

namespace xq::board {

// One desk of a chess stall: its id and password, its desk state and its
// clock rule. The least form the game description reads; the stall layer
// keeps and updates these records (its setting push changes the rule in place).
struct StallDeskInfo {
  int ID = 0;
  std::string Passwd;
  std::shared_ptr<board::DeskInfo> DeskInfo;  // the member "desk" when it is an object
  engine::TimeOption TimeOption;

  StallDeskInfo() = default;
  // "id" (required number), "passwd", "desk", and the rule's "totalTime",
  // "stepTime", "countDown" and "stepAdd" (required numbers). Throws the JSON
  // layer's errors, including those of the desk.
  explicit StallDeskInfo(const json::JToken& json);
};

}  // namespace xq::board
