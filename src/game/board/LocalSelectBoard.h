#pragma once

#include <array>
#include <functional>
#include <string>

#include "board/GameInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::game {

// The menu of offline games: three engine opponents of rising strength and
// a game for two players on one device.
class LocalSelectBoard
    : public runtime::ComponentOf<LocalSelectBoard,
                                  framework::SingleUiBehaviour<LocalSelectBoard>> {
 public:
  static constexpr const char* kTypeName = "LocalSelectBoard";

  // An engine opponent: its card and the depth it searches at.
  struct AIPlayerInfo : board::PlayerInfo {
    int AiDepth = 0;
  };

  std::array<AIPlayerInfo, 3> aiPlayers;

  runtime::Ref<runtime::Button> Btn0;
  runtime::Ref<runtime::Button> Btn1;
  runtime::Ref<runtime::Button> Btn2;
  runtime::Ref<runtime::Button> BattleBtn;
  runtime::Ref<runtime::Text> Name0;
  runtime::Ref<runtime::Text> Name1;
  runtime::Ref<runtime::Text> Name2;

  // Covers the stack with the menu and the panels it stands on.
  static void Show();

  LocalSelectBoard();
  LocalSelectBoard(const LocalSelectBoard& o);

  // Opens a game against the opponent of that index ("0", "1", "2").
  void EnterLocal(const std::string& num);
  void EnterBattle();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void BuildPlayers();
  bool wired_ = false;
};

}  // namespace xq::game
