#pragma once

#include <string>

#include "engine/GameEnums.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"

namespace xq::game {

// The verdict row of the local result dialog: one sentence on how the game
// ended, written each time the row is shown.
class GameOverItem : public runtime::ComponentOf<GameOverItem, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "GameOverItem";

  runtime::Ref<runtime::Text> descLabel;

  GameOverItem() = default;
  GameOverItem(const GameOverItem& o) : ComponentOf(o) {}

  // The sentence for a result, a winner (-1 none) and the own side. A
  // verdict that needs a loser but names no winner gives empty text.
  static std::string Verdict(engine::GameResult result, int winSide, int mySide);
  // The name of side 0 or 1; another value is logged and gives empty text.
  static std::string GetSideName(int side);
  // Fills the label from the live board's game.
  void Refresh();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace xq::game
