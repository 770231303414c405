#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "json/JToken.h"
#include "stall/StallDeskInfo.h"

namespace xq::stall {

// One chess stall: its number and its desks by desk id.
class StallInfo {
 public:
  // Reads a stall object: "id" (a number) and the optional "desks" array.
  // Throws json::JInvalidTypeException when "id" or a desk's "id" is not a
  // number, so a damaged stall is never half built. A desk id seen twice
  // keeps the first desk.
  explicit StallInfo(const json::JToken& json);

  int32_t ID = 0;
  std::map<int32_t, std::shared_ptr<StallDeskInfo>> Desks;
};

}  // namespace xq::stall
