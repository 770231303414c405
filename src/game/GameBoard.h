#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/CChess.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/widgets/Widgets.h"

namespace xq::game {

// The game screen: the board with both seats, the undo, hint and leave
// buttons, and the verdict when the game ends. Opened by GameBoard::Show with
// a game description; this least form plays the local modes.
class GameBoard : public runtime::ComponentOf<GameBoard, framework::SingleUiBehaviour<GameBoard>> {
 public:
  static constexpr const char* kTypeName = "GameBoard";
  static constexpr const char* kTemplate = "UI/GameBoard";
  // The depth of the engine's search for the hint button.
  static constexpr int HINT_DEPTH = 3;

  // Stores the game as the controller's current game and opens the screen
  // over the current ones; a game screen already open is closed first.
  static void Show(const board::GameInfo& gameInfo,
                   std::shared_ptr<board::DeskInfo> deskInfo = nullptr,
                   std::optional<std::vector<int>> mvList = std::nullopt);
  // The screen's group while it is open.
  static inline runtime::Ref<framework::UIGroup> Group;
  // Registers the layout types of the game screens.
  static void RegisterComponents();

  runtime::Ref<board::CChess> Chess;
  runtime::Ref<runtime::Button> UndoBtn;
  runtime::Ref<runtime::Button> HintBtn;
  runtime::Ref<runtime::Button> LeaveBtn;
  runtime::Ref<runtime::Text> TopName;
  runtime::Ref<runtime::Text> BottomName;
  runtime::Ref<runtime::Text> StatusText;
  runtime::Ref<runtime::GameObject> VerdictPanel;
  runtime::Ref<runtime::Text> VerdictText;
  runtime::Ref<runtime::Button> AgainBtn;
  runtime::Ref<runtime::Button> VerdictLeaveBtn;

  board::GameInfo gameInfo;
  std::shared_ptr<board::DeskInfo> deskInfo;

  GameBoard();
  GameBoard(const GameBoard& o);

  void OnUIShowArgs(board::GameInfo info, std::shared_ptr<board::DeskInfo> desk,
                    std::optional<std::vector<int>> mvList);
  void OnUIClose() override;
  // Shows a game on the open screen: cleans the board, announces the entry,
  // and for a local game starts it at once.
  void RefreshDialog(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                     bool isKicking, std::optional<std::vector<int>> mvList);
  void OnUndo();
  void OnHint();
  void OnLeave();
  void OnGameEnd();
  // The verdict as the player reads it.
  std::string VerdictLine() const;

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool IsLocal() const;
  void ApplyLandscape();
  // The board picture of the board skin in use.
  void ShowBoardSkin();
  bool wired_ = false;
};

}  // namespace xq::game
