#pragma once

namespace xq::game {

// The mode filter of the lobby's live list; 1 to 5 are the online modes of
// the same numbers.
enum class OnlineGameModeFilter {
  All = 0,
  Rank = 1,
  Normal5 = 2,
  Normal10 = 3,
  Normal20 = 4,
  Friend = 5,
};

}  // namespace xq::game
