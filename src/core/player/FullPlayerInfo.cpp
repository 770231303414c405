/*
 * Reads the card's statistics from a server object and works out both rates from the stored counts
 * on each call, so they follow later changes to the fields.
 */
#include "core/player/FullPlayerInfo.h"

#include <cmath>

namespace xq::core {

namespace {

// Rounds down: 2 wins in 3 games give 66, not 67. The zero test keeps a player without games from
// dividing by zero.
float Rate(int part, int total) {
  if (total == 0) return 0.0f;
  return std::floor(static_cast<float>(part) / static_cast<float>(total) * 100.0f);
}

}  // namespace

FullPlayerInfo::FullPlayerInfo(const json::JToken& json)
    : PlayerInfo(json),
      Win(json["win"]->OptInt(0)),
      Lose(json["lose"]->OptInt(0)),
      Draw(json["draw"]->OptInt(0)),
      Escape(json["escape"]->OptInt(0)),
      RankIndex(json["rankIndex"]->OptInt(0)),
      EndGame(json["endGame"]->OptInt(0)),
      Fans(json["fans"]->OptInt(0)),
      ReceivedCoin(json["Received"]->OptInt(0)),
      Status(json["status"]->OptBool(false)),
      DeskID(json["desk"]->OptInt(-1)),
      Friend(json["friend"]->OptBool(false)),
      Follow(json["follow"]->OptBool(false)) {}

float FullPlayerInfo::WinRate() const { return Rate(Win, TotalGame()); }

float FullPlayerInfo::EscapeRate() const { return Rate(Escape, TotalGame()); }

}  // namespace xq::core
