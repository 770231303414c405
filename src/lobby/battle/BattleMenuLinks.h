#pragma once

#include <functional>

namespace xq::lobby {

// What the battle menu opens that is built elsewhere. The assembly fills it.
struct BattleMenuLinks {
  // The stall hall. Empty: the hall's closed tip.
  std::function<void()> ShowStallHall;

  static BattleMenuLinks& Ins() {
    static BattleMenuLinks links;
    return links;
  }
  static void Reset() { Ins() = BattleMenuLinks{}; }
};

}  // namespace xq::lobby
