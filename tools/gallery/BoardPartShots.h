#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the board's parts: how to open it and how to close it.
struct BoardPartShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The preset chat, both tabs of the avatar dialog with each frame state, and
// a strip of board widgets and player plates.
std::vector<BoardPartShot> BoardPartShots();

}  // namespace xq::gallery
