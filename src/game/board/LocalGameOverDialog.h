#pragma once

#include <functional>
#include <string>

#include "engine/GameEnums.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::board {
class EndGameLevel;
}
namespace xq::framework {
class FocusItem;
class UIGroup;
}  // namespace xq::framework

namespace xq::game {

class GameEventState;

// What the local result dialog asks of the game board and the chapter
// board. Each entry may be empty; its comment says what happens then.
struct LocalGameOverLinks {
  // The board's hook object of the current game. Empty or null: no hooks.
  std::function<GameEventState*()> EventState;
  // Shows or hides the board's own next-level button. Empty: nothing.
  std::function<void(bool show)> ShowNextLevel;
  // The next puzzle became the game's record (the board writes its level
  // titles and keeps the record). Empty: nothing.
  std::function<void(const board::EndGameLevel& level)> LevelChanged;
  // The board's exit focus item (television). Empty or null: none.
  std::function<framework::FocusItem*()> ExitFocus;
  // The chapter board's group, the way back after a chapter's last puzzle.
  // Empty or null: the dialog stays closed on the board (logged).
  std::function<framework::UIGroup*()> ChapterGroup;

  static LocalGameOverLinks& Ins() {
    static LocalGameOverLinks links;
    return links;
  }
  static void Reset() { Ins() = LocalGameOverLinks{}; }
};

// The result dialog of a game played on the device without a server: the
// verdict banner of the mode, the reward counted up, a rewarded video that
// doubles it (or adds a fixed amount in a puzzle), and the ways on: restart,
// the next puzzle, or back to the board.
class LocalGameOverDialog
    : public runtime::ComponentOf<LocalGameOverDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "LocalGameOverDialog";
  static constexpr const char* kUIName = "UI/LocalGameOverDialog";
  // The content shows this long after the dialog opens.
  static constexpr double kRevealSeconds = 0.8;
  // A fade to the next puzzle.
  static constexpr float kNextLevelFade = 0.5f;

  runtime::Ref<runtime::GameObject> content;
  runtime::Ref<runtime::GameObject> localWinNode;
  runtime::Ref<runtime::GameObject> localLoseNode;
  runtime::Ref<runtime::GameObject> redWinNode;
  runtime::Ref<runtime::GameObject> drawNode;
  runtime::Ref<runtime::GameObject> blackWinNode;
  runtime::Ref<runtime::Text> coinAddLabel;
  runtime::Ref<runtime::Text> watchAddCoinLabel;
  runtime::Ref<runtime::GameObject> shareBtn;
  runtime::Ref<runtime::GameObject> restartBtn;
  runtime::Ref<runtime::GameObject> nextBtn;
  runtime::Ref<runtime::GameObject> backBtn;
  runtime::Ref<runtime::Button> adBtn;
  runtime::Ref<runtime::Button> closeBtn;

  int finalReward = 0;
  int startReward = 0;
  float timer = 0;
  engine::GameMode gameMode = engine::GameMode::LocalAi;
  int reward = 0;

  LocalGameOverDialog();
  LocalGameOverDialog(const LocalGameOverDialog& o);

  static void Register();
  // An interstitial for "LocalGameOver", then the dialog over the board.
  static void Show(int reward, engine::GameMode gameMode);

  void OnUIShowArgs(int reward, engine::GameMode gameMode);
  void OnUIClose() override;

  // A puzzle the player solved, not opened from a share.
  static bool IsNextbtnShow();
  // A puzzle the player solved that was opened from a share.
  static bool IsBackBtnShow();

  void OnRestart();
  void OnNextClick();
  void OnBackClick();
  void OnCloseClick();
  void OnAdClick();
  void OnGiveUpClick();
  void OnShareClick() {}

  // Whether the content has been revealed and the count runs.
  bool Counting() const { return counting_; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Reveal();
  void ShowBanners();
  void ArrangeButtons();
  void OnVideoFinished();
  // Leaves the dialog for the board's group.
  static void BackToBoard();

  bool counting_ = false;
  runtime::TimerId revealTimer_ = 0;
};

}  // namespace xq::game
