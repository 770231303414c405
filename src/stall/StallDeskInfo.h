#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::stall {

// One desk of a chess stall as the server describes it. Only the fields the
// stall module itself needs are read here: the desk id and its password.
class StallDeskInfo {
 public:
  // Reads a desk object; throws json::JInvalidTypeException when "id" is not
  // a number.
  explicit StallDeskInfo(const json::JToken& json);

  int32_t ID = 0;
  // None or empty: the desk is open.
  std::optional<std::string> Passwd;
};

}  // namespace xq::stall
