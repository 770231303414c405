#pragma once

#include <functional>

#include "engine/GameEnums.h"
#include "framework/ui/UIBehaviour.h"
#include "game/endgame/EndGameResultInfo.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

class EndGameVo;

// The result of a daily attempt: the time, place and pass rate of a pass
// (with the coins of the day's first pass), or the pass figures and the
// attempts left after a failure. Its buttons appear 0.8 s after it opens,
// together with a copy of the board's final position.
class DailyEndGameOverDialog final
    : public runtime::ComponentOf<DailyEndGameOverDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "DailyEndGameOverDialog";
  static constexpr const char* kUIName = "UI/DailyEndGameOverDialog";
  // Where the copy of the board's pieces goes.
  static constexpr const char* kPieceSlot = "Content/Content/Local/CChess";
  static constexpr double kRevealSeconds = 0.8;

  // The screens around the dialog register these; each empty one is logged.
  struct Hooks {
    // Stops the game board's stopwatch.
    std::function<void()> StopStopwatch;
    // The game board's restart of a daily attempt.
    std::function<void()> Restart;
    // Back to the endgame chapter board, closing what is above it.
    std::function<void()> BackToChapters;
    // The board's piece layer to copy (empty: the live game's).
    std::function<runtime::GameObject*()> PieceLayer;
  };
  static Hooks& Links() {
    static Hooks hooks;
    return hooks;
  }

  runtime::Ref<runtime::GameObject> content;
  runtime::Ref<runtime::GameObject> localWinNode;
  runtime::Ref<runtime::GameObject> localLoseNode;
  runtime::Ref<runtime::Button> restartBtn;
  runtime::Ref<runtime::Button> backBtn;
  runtime::Ref<runtime::GameObject> rewardInfo;
  runtime::Ref<runtime::GameObject> remainTimes;
  runtime::Ref<runtime::Text> timeLabel;
  runtime::Ref<runtime::Text> rewardLabel;
  runtime::Ref<runtime::Text> winLabel;
  runtime::Ref<runtime::Text> LoseLabel1;
  runtime::Ref<runtime::Text> LoseLabel2;
  runtime::Ref<runtime::Text> times;

  int reward = 0;
  engine::GameMode gameMode = engine::GameMode::DailyEndGame;
  int winSide = -1;
  // The attempt's duration in ticks of 100 ns divided by 1,000.
  float passTimeStamp = 0;
  EndGameVo* endGameInfo = nullptr;
  EndGameSuccessResultInfo successResultInfo;
  EndGameFailResultInfo failResultInfo;

  DailyEndGameOverDialog();
  DailyEndGameOverDialog(const DailyEndGameOverDialog& o);

  static void Register();
  static void Show(int reward, engine::GameMode gameMode, int winSide, float passTimeStamp,
                   const EndGameResultInfo& resultInfo);
  void OnUIShowArgs(int reward, engine::GameMode gameMode, int winSide, float passTimeStamp,
                    EndGameResultInfo resultInfo);
  // Fills the texts by the outcome and schedules the reveal.
  void SetInfo(const EndGameResultInfo& resultInfo);
  // The buttons, the banners, the sound and the final position.
  void Reveal();
  void OnRestart();
  void OnCloseClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::game
