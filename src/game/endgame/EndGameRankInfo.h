#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/player/PlayerInfo.h"
#include "json/JToken.h"

namespace xq::game {

// One player's entry of one day of the daily-endgame day rank.
class TimeRankPlayerInfo {
 public:
  TimeRankPlayerInfo() = default;
  // A list entry: the player's keys and "index", "time" (both required:
  // the invalid-type error otherwise), "finish" (false when missing).
  explicit TimeRankPlayerInfo(const json::JToken& entry);
  // The signed-in player's own entry of a day, from its "my" object; every
  // member may be missing (0, 0, false).
  TimeRankPlayerInfo(const core::PlayerInfo& me, const json::JToken& my);

  std::string ToString() const;

  core::PlayerInfo PlayerInfo;
  // Place of the day from 1; 0 or less: not ranked.
  int Rank = 0;
  // Ticks of 100 ns.
  int64_t SpendTime = 0;
  bool Finish = false;
};

// One day of the day rank.
class TimeRankInfo {
 public:
  // "day" (Unix seconds) is required; a missing or non-array "list" gives
  // no entries; "my" is read with the signed-in player's card.
  TimeRankInfo(const json::JToken& day, const core::PlayerInfo& me);

  int64_t Date = 0;
  std::vector<TimeRankPlayerInfo> TimeRankPlayerInfoList;
  TimeRankPlayerInfo myTimeRankInfo;
};

// One entry of the all-time rank.
class TotalRankPlayerInfo {
 public:
  TotalRankPlayerInfo() = default;
  // A list entry: the player's keys, "index" and "maxEndGameWin" (both
  // required), "liked" (false) and "endGameLike" (0).
  explicit TotalRankPlayerInfo(const json::JToken& entry);
  // The signed-in player's own entry from the "me" object; never liked.
  TotalRankPlayerInfo(const core::PlayerInfo& me, const json::JToken& meEntry);

  core::PlayerInfo PlayerInfo;
  // Place from 1; 0 or less: not ranked.
  int Rank = 0;
  // Best record; below 0: none.
  int MaxEndGameWin = 0;
  bool Liked = false;
  int Likes = 0;
};

}  // namespace xq::game
