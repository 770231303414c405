/*
 * Turns the rank replies' JSON into entries. List entries carry the player's data in the JSON,
 * while the signed-in player's own entries combine a card supplied by the caller with the few rank
 * values sent by the server.
 */
#include "game/endgame/EndGameRankInfo.h"

#include <string>

namespace xq::game {

TimeRankPlayerInfo::TimeRankPlayerInfo(const json::JToken& entry)
    : PlayerInfo(entry),
      Rank(entry["index"]->AsInt()),
      SpendTime(entry["time"]->AsLong()),
      Finish(entry["finish"]->OptBool(false)) {}

TimeRankPlayerInfo::TimeRankPlayerInfo(const core::PlayerInfo& me, const json::JToken& my)
    : PlayerInfo(me),
      Rank(my["index"]->OptInt(0)),
      SpendTime(my["time"]->OptLong(0)),
      Finish(my["finish"]->OptBool(false)) {}

std::string TimeRankPlayerInfo::ToString() const {
  return "PlayerInfo: " + PlayerInfo.ToJson()->ToString() + ", Rank: " + std::to_string(Rank) +
         ", SpendTime: " + std::to_string(SpendTime) + ", Finish: " + (Finish ? "True" : "False");
}

// An empty object stands in for a missing "my", so the own entry becomes rank 0, time 0 and not
// finished.
TimeRankInfo::TimeRankInfo(const json::JToken& day, const core::PlayerInfo& me)
    : Date(day["day"]->AsLong()), myTimeRankInfo(me, *day["my"]->OptObject(json::JObject::New())) {
  const json::JTokenPtr list = day["list"];
  if (!list->IsArray()) return;
  // An entry without "index" or "time" throws out of this constructor, so one bad entry fails the
  // whole day.
  for (const json::JTokenPtr& entry : *list->AsArray()) TimeRankPlayerInfoList.emplace_back(*entry);
}

TotalRankPlayerInfo::TotalRankPlayerInfo(const json::JToken& entry)
    : PlayerInfo(entry),
      Rank(entry["index"]->AsInt()),
      MaxEndGameWin(entry["maxEndGameWin"]->AsInt()),
      Liked(entry["liked"]->OptBool(false)),
      Likes(entry["endGameLike"]->OptInt(0)) {}

// Stricter than the own day entry: "index" and "maxEndGameWin" have no fallback here, so a "me"
// object without them throws.
TotalRankPlayerInfo::TotalRankPlayerInfo(const core::PlayerInfo& me, const json::JToken& meEntry)
    : PlayerInfo(me),
      Rank(meEntry["index"]->AsInt()),
      MaxEndGameWin(meEntry["maxEndGameWin"]->AsInt()),
      Liked(false),
      Likes(meEntry["endGameLike"]->OptInt(0)) {}

}  // namespace xq::game
