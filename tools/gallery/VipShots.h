#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the VIP screens: how to open it and how to close it.
struct VipShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The VIP and first-purchase dialogs in their video and purchase layouts.
std::vector<VipShot> VipShots();

}  // namespace xq::gallery
