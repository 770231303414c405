#pragma once

#include <functional>
#include <string>

namespace xq::board {

// The names of the effects, sounds, voices and atlases the board uses. Sounds
// and effects go through hooks that the audio and effect owners register;
// until they do, both do nothing, so a board without them stays silent.
struct CChessRes {
  std::string fxStart = "Fx/Start";
  std::string fxCheck = "Fx/Check";
  std::string fxMate1 = "Fx/Mate1";
  std::string fxMate2 = "Fx/Mate2";
  std::string sfxStart = "Sound/Start";
  std::string sfxClick = "Sound/Click";
  std::string sfxMove = "Sound/Move";
  std::string sfxWin = "Sound/Win";
  std::string sfxLose = "Sound/Lose";
  std::string sfxDraw = "Sound/Draw";
  std::string voCapture = "Voice/Capture";
  std::string voCheck = "Voice/Check";
  std::string voMate = "Voice/Mate";
  std::string _pieceAtlas = "art/Pieces";
  std::string _placeHolderAtlas = "art/PlaceHolder";

  // A sound (voice false) or voice (true) by name.
  using SoundHook = std::function<void(const std::string& name, bool voice)>;
  // An effect by path, spawned on the board.
  using FxHook = std::function<void(const std::string& path)>;
  // The id of the player's current piece skin; empty is the default skin.
  using SkinSource = std::function<std::string()>;
  static inline SoundHook Sound;
  static inline FxHook Fx;
  static inline SkinSource PieceSkin;

  // The piece atlas: the prefix directly followed by the current skin id.
  std::string PieceAtlas() const { return _pieceAtlas + (PieceSkin ? PieceSkin() : std::string()); }
  std::string PlaceHolderAtlas() const { return _placeHolderAtlas; }

  static void PlaySound(const std::string& name) {
    if (Sound) Sound(name, false);
  }
  static void PlayVoice(const std::string& name) {
    if (Sound) Sound(name, true);
  }
  static void SpawnFx(const std::string& path) {
    if (Fx) Fx(path);
  }
};

}  // namespace xq::board
