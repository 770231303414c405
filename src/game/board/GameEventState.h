#pragma once

#include <memory>

#include "engine/GameEnums.h"

namespace xq::game {

// The hooks a game calls at fixed moments (first move, leaving a running
// game, the verdict, hints, restarts and the result dialogs' buttons). The
// board makes a fresh one of the mode's class at every set-up; every hook
// does nothing in this client, the call points are what is fixed.
class GameEventState {
 public:
  virtual ~GameEventState() = default;
  virtual void firstStep() {}
  virtual void leaveWhilePlaying() {}
  virtual void win() {}
  virtual void lose() {}
  virtual void draw() {}
  virtual void hint() {}
  virtual void restart() {}
  virtual void undo() {}
  virtual void over_ad() {}
  virtual void over_restart() {}
  virtual void over_nextLevel() {}
  virtual void over_close() {}

  // A new hook object of the class for a mode.
  static std::unique_ptr<GameEventState> ForMode(engine::GameMode mode);
};

// Games against the engine and two players on one device.
class LocalGameEventState : public GameEventState {
 public:
  void firstStep() override {}
  void leaveWhilePlaying() override {}
  void win() override {}
  void lose() override {}
  void draw() override {}
  void hint() override {}
  void restart() override {}
  void undo() override {}
  void over_ad() override {}
  void over_restart() override {}
  void over_nextLevel() override {}
  void over_close() override {}
};

// Endgame puzzles and the daily endgame.
class EndGameEventState : public GameEventState {
 public:
  void firstStep() override {}
  void leaveWhilePlaying() override {}
  void win() override {}
  void lose() override {}
  void draw() override {}
  void hint() override {}
  void restart() override {}
  void undo() override {}
  void over_ad() override {}
  void over_restart() override {}
  void over_nextLevel() override {}
  void over_close() override {}
};

}  // namespace xq::game
