#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the activity screens: how to open it and how to close it.
struct ActivityShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The activity board on each tab, the reward popup with 1, 3, 4 and 8 items
// and with skins, the notice dialog and the banner carousel.
std::vector<ActivityShot> ActivityShots();

}  // namespace xq::gallery
