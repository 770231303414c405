#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the mall and its dialogs: how to open it and how to close it.
struct MallShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The mall on every tab and child tab, and the skin preview of each kind.
std::vector<MallShot> MallShots();

}  // namespace xq::gallery
