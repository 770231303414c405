#pragma once

#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::board {

// The public card of a player as the server sends it. The least form the
// game data needs until the client core's player record takes its place.
struct PlayerInfo {
  static constexpr int DEFAULT_RING = 401;

  int ID = 0;
  std::string Name;
  json::JTokenPtr Avatar;  // a number (built-in picture) or a text (picture address); may be null
  std::optional<int> RScore;
  std::optional<int> NScore;
  std::optional<int> SScore;
  int Ring = DEFAULT_RING;

  PlayerInfo() = default;
  // Every member optional: "id" (-1), "name", "avatar", "rScore", "nScore",
  // "sScore" (no value unless a number), "ring" (401).
  explicit PlayerInfo(const json::JToken& json);
};

}  // namespace xq::board
