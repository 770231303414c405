#pragma once

namespace xq::lobby {

// Makes the profile and settings dialogs known to layout files (location,
// settings, language, help, report, feedback, history, phone guide, rename,
// gift code). Safe to call more than once.
void AddProfileScreens();

}  // namespace xq::lobby
