#pragma once

#include "core/player/PlayerInfo.h"

namespace xq::core {

// A player's card with the game statistics and the relations to me, as the
// profile, friend and rank lists show it.
class FullPlayerInfo : public PlayerInfo {
 public:
  FullPlayerInfo() = default;
  // The card's members, then "win", "lose", "draw", "escape", "rankIndex",
  // "endGame", "fans", "Received" (0 when absent), "status", "friend",
  // "follow" (false) and "desk" (-1).
  explicit FullPlayerInfo(const json::JToken& json);

  // Won, lost and drawn games; escapes are not counted as games.
  int TotalGame() const { return Win + Lose + Draw; }
  // Whole percentages computed in single precision; 0 without games. The
  // escape rate passes 100 when escapes outnumber the counted games.
  float WinRate() const;
  float EscapeRate() const;

  int Win = 0;
  int Lose = 0;
  int Draw = 0;
  int Escape = 0;
  int RankIndex = 0;
  int EndGame = 0;
  int Fans = 0;
  int ReceivedCoin = 0;
  bool Status = false;
  int DeskID = -1;
  bool Friend = false;
  bool Follow = false;
};

}  // namespace xq::core
