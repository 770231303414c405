/*
 * Builds the settings of a game, with one factory for each way to start it. Each starts from the
 * default constructor, which fills MyPlayer from a registered source, then sets what its mode
 * needs and leaves the rest at the defaults. The clock comes from a preset or from a stall desk,
 * and two start options are read from stored preferences.
 */
#include "board/GameInfo.h"

#include <mutex>

#include "board/endgame/EndGameLevel.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"

namespace xq::board {

namespace {

std::mutex& MeMutex() {
  static std::mutex m;
  return m;
}

GameInfo::MeSource& Me() {
  static GameInfo::MeSource source;
  return source;
}

// Gives a default card while no source is registered. The source is called outside the lock, on a
// copy.
PlayerInfo CurrentMe() {
  GameInfo::MeSource source;
  {
    std::lock_guard lock(MeMutex());
    source = Me();
  }
  return source ? source() : PlayerInfo();
}

}  // namespace

void GameInfo::SetMeSource(MeSource source) {
  std::lock_guard lock(MeMutex());
  Me() = std::move(source);
}

// The card is taken once, at construction; a later change in the source does not reach this game.
GameInfo::GameInfo() : MyPlayer(CurrentMe()) {}

std::optional<engine::TimeOption> GameInfo::TimeOption() const {
  // A stall desk takes precedence over the stored option, so later changes to the desk's clock
  // show here.
  if (StallDeskInfo) return StallDeskInfo->TimeOption;
  return timeOption_;
}

bool GameInfo::ShowHint() { return framework::PlayerPrefsAES::GetBool("ShowHint", true); }

bool GameInfo::AiFirst() { return framework::PlayerPrefsAES::GetBool("AiFirst", false); }

GameInfo GameInfo::LocalAi(int aiDepth, PlayerInfo oppPlayer) {
  GameInfo info;
  info.Mode = engine::GameMode::LocalAi;
  // AiDepth0 belongs to red and AiDepth1 to black, so the engine's depth goes to the side the
  // player does not take. With AiFirst and depth 5, the player is black and AiDepth0 is 5.
  if (AiFirst()) {
    info.MySide = engine::SIDE_BLACK;
    info.AiDepth0 = aiDepth;
  } else {
    info.MySide = engine::SIDE_RED;
    info.AiDepth1 = aiDepth;
  }
  info.OppPlayer = std::move(oppPlayer);
  return info;
}

GameInfo GameInfo::LocalPvp() {
  GameInfo info;
  info.Mode = engine::GameMode::LocalPvp;
  info.FlipOpponent = true;
  return info;
}

GameInfo GameInfo::LocalEndGame(std::shared_ptr<EndGameLevel> level, bool fromShare) {
  GameInfo info;
  info.Mode = engine::GameMode::LocalEndGame;
  info.AiDepth1 = END_GAME_DEPTH;
  // Must come before the move below, which leaves level null.
  if (level) level->StartSolve();
  info.Record = std::move(level);
  info.FromShare = fromShare;
  return info;
}

GameInfo GameInfo::DailyEndGame(std::shared_ptr<CChessRecord> level, bool fromShare) {
  GameInfo info;
  info.Mode = engine::GameMode::DailyEndGame;
  info.AiDepth1 = END_GAME_DEPTH;
  info.Record = std::move(level);
  info.FromShare = fromShare;
  info.MySide = engine::SIDE_RED;
  return info;
}

GameInfo GameInfo::OnlinePvp(engine::OnlineGameMode mode) {
  GameInfo info;
  info.Mode = engine::GameMode::OnlinePvp;
  info.timeOption_ = engine::TimeOption::Preset(mode);
  // A mode without a preset is only logged; the game is still returned, with no clock option.
  if (!info.timeOption_) {
    runtime::Log::Error("[Game] no clock preset for online mode " +
                        std::to_string(static_cast<int>(mode)));
  }
  info.AutoReady = mode == engine::OnlineGameMode::Rank;
  return info;
}

GameInfo GameInfo::OnlineBattle() {
  GameInfo info;
  info.Mode = engine::GameMode::OnlinePvp;
  info.timeOption_ = engine::TimeOption::Preset(engine::OnlineGameMode::Friend);
  // Set here outright, whereas OnlinePvp with the same Friend mode leaves it false.
  info.AutoReady = true;
  return info;
}

GameInfo GameInfo::StallGame(std::shared_ptr<board::StallDeskInfo> info) {
  GameInfo game;
  game.Mode = engine::GameMode::StallGame;
  // Read before info is moved into the game.
  if (info) game.timeOption_ = info->TimeOption;
  game.StallDeskInfo = std::move(info);
  return game;
}

GameInfo GameInfo::ViewRecord(std::shared_ptr<CChessRecord> record, PlayerInfo myPlayer,
                              PlayerInfo oppPlayer, bool collect) {
  GameInfo info;
  info.Mode = engine::GameMode::ViewRecord;
  info.AiDepth0 = -1;
  info.AiDepth1 = -1;
  // Replaces the card the constructor took, since a record may show two other players.
  info.MyPlayer = std::move(myPlayer);
  info.OppPlayer = std::move(oppPlayer);
  info.Record = std::move(record);
  info.Collect = collect;
  return info;
}

}  // namespace xq::board
