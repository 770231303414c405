#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "board/CChessRecord.h"
#include "board/StallDeskInfo.h"
#include "core/player/PlayerInfo.h"
#include "engine/GameEnums.h"
#include "engine/TimeOption.h"

namespace xq::board {

// The game data carries the client core's player card.
using core::PlayerInfo;

class EndGameLevel;

// What a game is before it starts: its kind, the local player's side, which
// sides the engine plays and how deep, the clock rule, the players and the
// record or puzzle it starts from. Every screen that opens the board builds
// one with a factory below.
class GameInfo {
 public:
  // The signed-in player's own record; the player module registers it.
  using MeSource = std::function<PlayerInfo()>;
  static void SetMeSource(MeSource source);

  // Every field 0, false or unset, except MyPlayer (the signed-in player).
  GameInfo();

  engine::GameMode Mode = engine::GameMode::LocalAi;
  int MySide = engine::SIDE_RED;
  int AiDepth0 = 0;  // > 0 engine plays red at that depth; 0 no engine; -1 nobody moves red
  int AiDepth1 = 0;  // the same for black
  bool FlipOpponent = false;
  PlayerInfo MyPlayer;
  PlayerInfo OppPlayer;
  std::shared_ptr<board::StallDeskInfo> StallDeskInfo;
  std::shared_ptr<CChessRecord> Record;
  bool AutoReady = false;
  bool FromShare = false;
  std::optional<bool> Collect;

  // The clock rule: a stall game's desk rule as it is now, else the stored one.
  std::optional<engine::TimeOption> TimeOption() const;
  void SetTimeOption(std::optional<engine::TimeOption> option) { timeOption_ = option; }

  static GameInfo LocalAi(int aiDepth, PlayerInfo oppPlayer);
  static GameInfo LocalPvp();
  // Starts the level's solve on a worker thread when it has no move list.
  static GameInfo LocalEndGame(std::shared_ptr<EndGameLevel> level, bool fromShare);
  static GameInfo DailyEndGame(std::shared_ptr<CChessRecord> level, bool fromShare);
  static GameInfo OnlinePvp(engine::OnlineGameMode mode);
  static GameInfo OnlineBattle();
  static GameInfo StallGame(std::shared_ptr<board::StallDeskInfo> info);
  static GameInfo ViewRecord(std::shared_ptr<CChessRecord> record, PlayerInfo myPlayer,
                             PlayerInfo oppPlayer, bool collect);

  // The stored "ShowHint" setting (default true): mark a selected piece's moves.
  static bool ShowHint();
  // The stored "AiFirst" setting (default false): the engine takes red.
  static bool AiFirst();

  static constexpr int END_GAME_DEPTH = 5;

 private:
  std::optional<engine::TimeOption> timeOption_;
};

}  // namespace xq::board
