#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the lobby's hub: how to open it and how to close it.
struct MainBoardShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The main board in both layouts with its dots, season title and badge, shop
// badge and placeholder notice; the top panel mid-pulse; the battle menu with
// one and two season digits and its light.
std::vector<MainBoardShot> MainBoardShots();

}  // namespace xq::gallery
