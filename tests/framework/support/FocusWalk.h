#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/Math.h"

namespace xq::test {

// Walks the remote's focus to `item` with the arrow keys alone, the way a
// player would: along the file first when the two differ by more than 30
// units, else along the rank; an item seen again switches the order. `key`
// presses and releases one key and runs the frames that follow. Starts from
// `start` when nothing has the focus. False (and a test failure) when the
// item is not reached within maxPresses.
inline bool WalkFocusTo(framework::FocusItem* item,
                        const std::function<void(runtime::KeyCode)>& key, int maxPresses,
                        runtime::Vector2 start) {
  if (!item) {
    ADD_FAILURE() << "no focus item";
    return false;
  }
  std::map<framework::FocusItem*, int> seen;
  for (int presses = 0; presses < maxPresses; presses++) {
    framework::FocusItem* now = framework::FocusManager::Ins().Current();
    if (now == item) return true;
    runtime::Vector2 to = item->GetFocusPos(true);
    runtime::Vector2 from = now ? now->GetFocusPos(true) : start;
    float dx = to.x - from.x, dy = to.y - from.y;
    bool horizontal = std::abs(dx) > 30;
    if (std::abs(dy) > 30 && ++seen[now] % 2 == 0) horizontal = !horizontal;
    if (std::abs(horizontal ? dx : dy) < 1) horizontal = !horizontal;
    float d = horizontal ? dx : dy;
    key(horizontal ? (d > 0 ? runtime::KeyCode::RightArrow : runtime::KeyCode::LeftArrow)
                   : (d > 0 ? runtime::KeyCode::UpArrow : runtime::KeyCode::DownArrow));
  }
  framework::FocusItem* now = framework::FocusManager::Ins().Current();
  ADD_FAILURE() << "the focus stays on " << (now ? now->transform().Path() : "nothing")
                << "; wanted " << item->transform().Path() << " active " << item->IsActive();
  return false;
}

}  // namespace xq::test
