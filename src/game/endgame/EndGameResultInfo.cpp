/*
 * Reads the replies to a reported pass or failure into small records and formats them as one line
 * of text. The values are read without fallbacks, so a missing one throws during construction and
 * no half-filled record results.
 */
#include "game/endgame/EndGameResultInfo.h"

#include <string>

namespace xq::game {

EndGameSuccessResultInfo::EndGameSuccessResultInfo(const json::JToken& ret)
    : Rank(ret["rank"]->AsInt()),
      Pct(ret["passRate"]->AsInt()),
      FirstToday(ret["firstToday"]->AsBool()) {}

std::string EndGameSuccessResultInfo::ToString() const {
  return "Rank: " + std::to_string(Rank) + ", Pct: " + std::to_string(Pct) +
         ", FirstToday: " + (FirstToday ? "True" : "False");
}

EndGameFailResultInfo::EndGameFailResultInfo(const json::JToken& ret)
    : Pct(ret["passRate"]->AsInt()), PassCount(ret["friendPass"]->AsInt()) {}

std::string EndGameFailResultInfo::ToString() const {
  return "Pct: " + std::to_string(Pct) + ", PassCount: " + std::to_string(PassCount);
}

}  // namespace xq::game
