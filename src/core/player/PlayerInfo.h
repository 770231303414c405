#pragma once

#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::core {

// The public card of one player, built from a server player object. Screens
// copy it freely and pass it on as JSON (ToJson).
class PlayerInfo {
 public:
  // The item id of the avatar-ring skin shown when a player names none.
  static constexpr int DefaultRingSkin = 401;

  // ID 0, no name, no avatar, no scores, the default ring.
  PlayerInfo() = default;
  // Every member optional: "id" (-1), "name" (empty), "avatar" (kept as it
  // is, the missing-member node when absent), "rScore", "nScore", "sScore"
  // (no value unless a number), "ring" (the default ring).
  explicit PlayerInfo(const json::JToken& json);
  virtual ~PlayerInfo() = default;
  PlayerInfo(const PlayerInfo&) = default;
  PlayerInfo& operator=(const PlayerInfo&) = default;

  // "id", "name", "avatar", "rScore", "nScore", "ring" in that order; a
  // score without value is null; the season score is not written.
  json::JObjectPtr ToJson() const;

  int ID = 0;
  std::string Name;
  // A number (a built-in picture) or a text (a picture address); null when
  // the record was made empty.
  json::JTokenPtr Avatar;
  std::optional<int> RScore;
  std::optional<int> NScore;
  std::optional<int> SScore;
  int Ring = DefaultRingSkin;
};

}  // namespace xq::core
