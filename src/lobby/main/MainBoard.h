#pragma once

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The lobby's main board: for now the player's name and coins and the
// entries that exist so far (changing the nickname). It covers the screen
// stack when shown.
class MainBoard final : public runtime::ComponentOf<MainBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "MainBoard";
  static constexpr const char* kUIName = "UI/MainBoard";

  static inline runtime::Ref<framework::UIGroup> Group;
  // True while the main board is the showing board.
  static inline bool InMainBoard = false;

  runtime::Ref<runtime::Text> txtName, txtCoins;
  runtime::Ref<runtime::Button> btnNick;
  // The entries that exist so far: a game against the engine, the mall, and
  // an online game against the game server's robot.
  runtime::Ref<runtime::Button> btnLocal, btnMall, btnOnline;
  // The endgame puzzles' chapters.
  runtime::Ref<runtime::Button> btnEndGame;

  MainBoard() = default;
  MainBoard(const MainBoard& o);

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  // Shows the player's name and coins as the player module holds them.
  void Refresh();
  void OnNickClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
