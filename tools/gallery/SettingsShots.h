#pragma once

#include <functional>
#include <vector>

namespace xq::gallery {

// One picture of the settings and profile dialogs: how to open and close it.
struct SettingsShot {
  const char* name;
  std::function<void(bool zh)> open;
  std::function<void()> close;
};

// The location picker's two tabs, the settings with the language picker and
// the help page, the report and feedback dialogs, a player's history, the
// phone guide's code, the rename dialog of a new and of an old account, and
// the gift code.
std::vector<SettingsShot> SettingsShots();

}  // namespace xq::gallery
