#pragma once

#include "framework/ui/focus/FocusItem.h"
#include "runtime/scene/Input.h"

namespace xq::game {

// A focus target on one board square: with a piece of the side to move
// selected, a click (the remote's confirm) plays the move to the square
// nearest this item. The board's legality check decides the rest.
class HintBtn : public runtime::ComponentOf<HintBtn, framework::FocusItem>,
                public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "HintBtn";

  void OnPointerClick(runtime::PointerEventData&) override { Click(); }
  // Whether a move was handed to the board.
  bool Click();
};

}  // namespace xq::game
