#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::core {

// What the friends module needs from the screens above the core and from the
// network module. The owners register them when they start; tests stand in
// for all of them. Each empty hook answers as its comment says.
struct FriendLinks {
  // The battle invitation dialog (the lobby's BattleDialog.Show); it answers
  // the server itself. Empty: the invitation is logged and left unanswered.
  std::function<void(const json::JObjectPtr& pInfo)> ShowBattleDialog;
  // Whether the one-to-one chat screen is open. Empty: it is not.
  std::function<bool()> ChatBoardOpen;
  // The desk id of the open play screen (GameBoard.Ins and its deskInfo.id);
  // nothing when no play screen is open. Empty: none is open.
  std::function<std::optional<int64_t>()> GameBoardDeskId;
  // Returns the screen stack to the play screen's group (GameBoard.Group)
  // and backs out of it. Empty: nothing happens.
  std::function<void()> LeaveGameBoard;
  // The server's clock, unix seconds, as the network module knows it: the
  // server time of the latest login plus the time since. Empty: the device
  // clock.
  std::function<int64_t()> ServerNow;
  // A toast and an alert (empty: the framework's shared tip and dialog).
  std::function<void(const std::string&)> Tip;
  std::function<void(const std::string&)> Alert;

  // The one set of entries: the assembly sets them, tests stand in.
  static FriendLinks& Ins();

  // The calls, each with its default.
  static void ShowTip(const std::string& text);
  static void ShowAlert(const std::string& text);
  static int64_t Now();

  // Back to the defaults.
  static void Reset();
};

}  // namespace xq::core
