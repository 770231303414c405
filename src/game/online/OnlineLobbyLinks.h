#pragma once

#include <functional>
#include <memory>

#include "engine/GameEnums.h"

namespace xq::board {
struct DeskInfo;
}

namespace xq::game {

// What the online lobby and its dialogs ask of the screens around them.
// Each entry is optional; its comment says what happens while it is empty.
struct OnlineLobbyLinks {
  // Opens the friend board (the lobby's battle button). Empty: logged.
  std::function<void()> OpenFriendBoard;
  // Opens the leaderboard (the lobby's rank button). Empty: logged.
  std::function<void()> OpenRankList;
  // Opens the watch board on a live desk the server let the player watch.
  // Empty: a live cell's click is logged and sends nothing.
  std::function<void(engine::OnlineGameMode, std::shared_ptr<board::DeskInfo>)> OpenWatchBoard;
  // Opens the mall on its coin page. Empty: logged.
  std::function<void()> OpenCoinShop;
  // Offers the store-review prompt over the lobby. Empty: nothing shows.
  std::function<void()> ShowPraisePrompt;

  static OnlineLobbyLinks& Ins() {
    static OnlineLobbyLinks links;
    return links;
  }
  static void Reset() { Ins() = OnlineLobbyLinks{}; }
};

}  // namespace xq::game
