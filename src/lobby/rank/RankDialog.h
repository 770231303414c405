#pragma once

namespace xq::lobby {

// The leaderboard's state shared with its rows: the list kind shown (a
// RankType value: 1 chess power, 2 score, 3 fans, 4 season). The tabs set
// it; the season leaderboard sets 4; each row reads it for its score column.
struct RankDialog {
  static inline int Type = 1;
};

}  // namespace xq::lobby
