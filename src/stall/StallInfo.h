#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "board/StallDeskInfo.h"
#include "json/JToken.h"

namespace xq::stall {

// One chess stall: its number and its desks by desk id.
class StallInfo {
 public:
  // Reads a stall object: "id" (a number) and the optional "desks" array of
  // desk records (the game data's stall desk: id, password, desk state and
  // clock rule). Throws the JSON layer's errors when "id" is not a number or
  // a desk cannot be read, so a damaged stall is never half built. A desk id
  // seen twice keeps the first desk.
  explicit StallInfo(const json::JToken& json);

  int32_t ID = 0;
  std::map<int32_t, std::shared_ptr<board::StallDeskInfo>> Desks;
};

}  // namespace xq::stall
