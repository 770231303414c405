#pragma once

#include <functional>

namespace xq::lobby {

// What the settings and profile dialogs ask of the main board, which is
// built above them. Each entry is optional; its comment says what happens
// while it is empty.
struct SettingsLinks {
  // The main board's feedback badge flag. Empty: no badge.
  std::function<bool()> FeedbackPoint;
  // Sets the flag (the player opened the feedback page). Empty: nothing.
  std::function<void(bool)> SetFeedbackPoint;

  static SettingsLinks& Ins() {
    static SettingsLinks links;
    return links;
  }
  static void Reset() { Ins() = SettingsLinks{}; }
};

}  // namespace xq::lobby
