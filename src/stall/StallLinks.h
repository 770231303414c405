#pragma once

#include <functional>
#include <memory>
#include <string>

#include "board/DeskInfo.h"
#include "board/GameInfo.h"

namespace xq::framework {
class UIGroup;
}

namespace xq::stall {

// The open game board as the stall reads and points it: the desk state it
// shows and the game it plays. The game layer registers its board.
class IStallGameBoard {
 public:
  virtual ~IStallGameBoard() = default;
  virtual std::shared_ptr<board::DeskInfo> DeskInfo() const = 0;
  virtual void SetDeskInfo(std::shared_ptr<board::DeskInfo> desk) = 0;
  virtual const board::GameInfo& GameInfo() const = 0;
};

// What the stall's replies and pushes need of the screens around them. The
// screens' layers register these at start-up; tests stand in for them.
struct StallLinks {
  // The open game board, or null (also until the game layer registers).
  std::function<IStallGameBoard*()> GameBoard;
  // The UI-stack groups of the stall hall, the stall main board and the main
  // board while each is open, else null.
  std::function<framework::UIGroup*()> HallGroup;
  std::function<framework::UIGroup*()> StallMainGroup;
  std::function<framework::UIGroup*()> MainGroup;
  // Goes back on the UI stack to the group (default: the app's screen stack).
  std::function<void(framework::UIGroup*)> BackTo;
  // A toast and a one-button message (default: the shared tip and dialog).
  std::function<void(const std::string&)> Tip;
  std::function<void(const std::string&)> Alert;

  // The one set of entries: the assembly sets them, tests stand in.
  static StallLinks& Ins();

  // The calls, each with its default.
  static IStallGameBoard* OpenBoard();
  static framework::UIGroup* Hall();
  static framework::UIGroup* StallMain();
  static framework::UIGroup* Main();
  static void GoBackTo(framework::UIGroup* group);
  static void ShowTip(const std::string& text);
  static void ShowAlert(const std::string& text);

  // Back to the defaults.
  static void Reset();
};

}  // namespace xq::stall
