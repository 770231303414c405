#include "game/GameModules.h"

#include <memory>
#include <string>

#include "board/CChessRes.h"
#include "core/audio/AudioManager.h"
#include "game/endgame/EndGameModel.h"
#include "game/watch/WatchGameModel.h"

namespace xq::game {

namespace {

// The board names its sounds "Sound/<name>" and its voices "Voice/<name>";
// the shipped files are "Audio/Sfx_<name>" and "Audio/Vo_<name>".
std::string SoundFile(const std::string& name, bool voice) {
  const std::string from = voice ? "Voice/" : "Sound/";
  const std::string to = voice ? "Audio/Vo_" : "Audio/Sfx_";
  if (name.rfind(from, 0) == 0) return to + name.substr(from.size());
  return name;
}

}  // namespace

void AddGameModules(core::NeighbourFactories& factories) {
  factories.EndGame = [] { return std::make_unique<EndGameModel>(); };
  factories.WatchGame = [] { return std::make_unique<WatchGameModel>(); };
  // The board's moves, captures, checks and mates play on the scene's
  // effect and voice players (nothing while there is no audio object).
  board::CChessRes::Sound = [](const std::string& name, bool voice) {
    core::AudioManager* audio = core::AudioManager::Ins();
    if (!audio) return;
    core::AudioPlayer* player = voice ? audio->VoicePlayer.get() : audio->SfxPlayer.get();
    if (player) player->Play(SoundFile(name, voice));
  };
}

}  // namespace xq::game
