#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the rank screens: how to open it and how to close it.
struct RankShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// Both rule dialogs, and a strip with the badge of every tier and
// leaderboard rows with crowns, a place number and the own unranked row.
std::vector<RankShot> RankShots();

}  // namespace xq::gallery
