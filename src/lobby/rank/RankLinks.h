#pragma once

#include <functional>

#include "board/GameInfo.h"
#include "core/items/ItemType.h"

namespace xq::framework {
class UIGroup;
}

namespace xq::lobby {

// What the ranked match and season screens ask of screens that are built
// elsewhere (the online lobby, the battle menu, the game board's replay and
// the skin preview). Each entry is optional; its comment says what happens
// while it is empty.
struct RankLinks {
  // Joins a season-match desk and opens the game board on it. Empty: logged.
  std::function<void()> JoinSeasonDesk;
  // The battle menu's group, where the ranked result's "continue" returns.
  // Empty or null: only the result dialog closes.
  std::function<framework::UIGroup*()> BattleMenuGroup;
  // Turns the open game board into the replay of a record. Empty: logged.
  std::function<void(const board::GameInfo&)> ViewRecord;
  // Opens the skin preview of a skin. Empty: logged.
  std::function<void(core::ItemType type, int skinId)> ShowSkinView;

  static RankLinks& Ins() {
    static RankLinks links;
    return links;
  }
  static void Reset() { Ins() = RankLinks{}; }
};

}  // namespace xq::lobby
