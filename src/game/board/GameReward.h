#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/CChessRecord.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/links/ClientEvent.h"
#include "engine/GameEnums.h"

namespace xq::game {

// What the server's end push says of a desk game, read once: the score
// change of both sides and the own side's coin total and reward. The push
// lists are indexed by side; a list without the own entry counts it as 0
// (logged), so that the result dialogs always get one score per side.
struct EndPushLists {
  // One entry per side (red, black).
  std::vector<int> scoreChange{0, 0};
  // The own coin total after the game; none when the push did not carry it.
  std::optional<int> coinTotal;
  // The own reward to show (coinChange[own side][2]).
  int reward = 0;

  // From the end event's arguments (scoreChange, coinChange); no arguments
  // (a resync that already names a winner) give empty lists without a log.
  static EndPushLists Read(const core::EventArgs& args, int ownSide);
};

// A game that has just ended, as the reward and the result routing read it.
struct EndedGame {
  board::GameInfo gameInfo;
  std::shared_ptr<board::DeskInfo> deskInfo;
  engine::GameResult result = engine::GameResult::None;
  int winSide = engine::SIDE_NONE;
  int mySide = engine::SIDE_RED;
  // The daily endgame's day and the stopwatch's elapsed ticks of 100 ns.
  int day = 0;
  int64_t passTicks = 0;

  bool Won() const { return winSide >= 0 && winSide == mySide; }
};

// Which result dialog a game's end opens, and after what wait.
enum class ResultDialogKind { None, Local, Online, SeasonMatch, Daily };

struct ResultRoute {
  ResultDialogKind dialog = ResultDialogKind::None;
  // Seconds the online dialogs wait before they show their content.
  float delay = 0;
  // A stall desk is marked ended before its dialog opens.
  bool stallEnd = false;
  // The score list the online dialog gets.
  std::vector<int> scoreChange;
};

// The end of a game on the board: the reward of its mode, then the result
// dialog of its mode. The board runs it from its end listener once it has
// cleared its own marks.
class GameReward {
 public:
  using Done = std::function<void(bool ok, int reward)>;

  // The result dialogs of the desk modes; their screens fill these. While
  // one is empty its opening is logged and nothing opens.
  static inline std::function<void(const std::vector<int>& scoreChange, int reward, float delay,
                                   const board::GameInfo&, std::shared_ptr<board::DeskInfo>)>
      OnlineGameOverShow;
  static inline std::function<void(const std::vector<int>& scoreChange, float delay,
                                   const board::GameInfo&, std::shared_ptr<board::DeskInfo>)>
      RankMatchOverShow;

  // The reward step, by mode: calls done(true, reward) once, at once or when
  // the reward request is answered (a failed request gives 0). The desk
  // modes take the own coin total from the end push's lists. A replay has no
  // reward: done is not called and false is returned.
  static bool handleReward(const EndedGame& game, const EndPushLists& lists, Done done);

  // Which dialog opens and how long it waits: 1 s after a mate or time-out
  // and 0.3 s otherwise at a desk; the local and daily dialogs wait nothing.
  static ResultRoute Route(const EndedGame& game, const std::vector<int>& scoreChange);

  // The result routine: back to the board's group, then the dialog of the
  // route. The daily endgame first reports the attempt and opens its dialog
  // with the server's answer (none when the report fails).
  static void OpenResult(const EndedGame& game, int reward, const std::vector<int>& scoreChange);

  // Both steps in order, the end push read once for both.
  static void OnGameEnd(const EndedGame& game, const core::EventArgs& args);

  // The delay before a desk's result dialog shows its content.
  static float DelayFor(engine::GameResult result);
};

}  // namespace xq::game
