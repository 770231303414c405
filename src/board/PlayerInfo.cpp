/*
 * Turns a player's JSON object into a card; a score that is missing stays unset and so distinct
 * from 0.
 */
#include "board/PlayerInfo.h"

namespace xq::board {

PlayerInfo::PlayerInfo(const json::JToken& json)
    : ID(json["id"]->OptInt(-1)),
      Name(json["name"]->OptString()),
      Avatar(json["avatar"]),
      RScore(json["rScore"]->GetInt()),
      NScore(json["nScore"]->GetInt()),
      SScore(json["sScore"]->GetInt()),
      Ring(json["ring"]->OptInt(DEFAULT_RING)) {}

}  // namespace xq::board
