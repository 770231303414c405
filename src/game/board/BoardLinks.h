#pragma once

#include <functional>
#include <memory>
#include <string>

namespace xq::core {
class PlayerInfo;
}
namespace xq::board {
struct StallDeskInfo;
}
namespace xq::framework {
class UIGroup;
}

namespace xq::game {

// What the game board's parts ask of the modules and screens around them
// (the profile card, analytics, the banner advertisement). Each entry is
// optional; its comment says what happens while it is empty.
struct BoardLinks {
  // Opens a player's profile card. Empty: the request is logged.
  std::function<void(const core::PlayerInfo&)> OpenProfile;
  // Opens the connect dialog, which signs in when needed and then continues.
  // Empty: the core's connect dialog.
  std::function<void(std::function<void()>)> OpenConnect;
  // An analytics event of the local game's setup. Empty: nothing is sent.
  std::function<void(const std::string&)> Analytics;
  // Hides the banner advertisement. Empty: nothing happens.
  std::function<void()> HideBanner;
  // The stall desk's dialogs: its rule and ready dialog, and the owner's
  // stake and timing-rules dialogs; whether the rule dialog is open. Empty:
  // nothing opens (and the rule dialog counts as closed).
  using StallDialog = std::function<void(const std::shared_ptr<board::StallDeskInfo>&)>;
  StallDialog ShowStallTips;
  StallDialog ShowStallStake;
  StallDialog ShowStallTimingRules;
  std::function<bool()> StallTipsOpen;
  // The groups a kicked or timed-out player returns to: the online lobby
  // and the entered stall's board (null while closed), else the main
  // board's. Empty: counted as closed.
  std::function<framework::UIGroup*()> OnlineLobbyGroup;
  std::function<framework::UIGroup*()> StallBoardGroup;
  std::function<framework::UIGroup*()> MainBoardGroup;
  // Opens the leaderboard (the online lobby's rank button). Empty: logged.
  std::function<void()> OpenRankList;
  // Opens the rules of the rank names (1) or the score names (other types),
  // as the profile card's labels do. Empty: logged.
  std::function<void(int type)> OpenScoreRule;

  // Opens the daily endgame's rank dialog. Empty: logged.
  std::function<void()> OpenDailyRank;
  // The store-review prompt, tried after leaving a desk. Empty: nothing
  // opens.
  std::function<void()> RequestPraiseShow;

  static BoardLinks& Ins() {
    static BoardLinks links;
    return links;
  }
  static void Reset() { Ins() = BoardLinks{}; }
};

}  // namespace xq::game
