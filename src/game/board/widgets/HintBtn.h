#pragma once

#include "framework/ui/focus/FocusItem.h"
#include "runtime/scene/Input.h"

namespace xq::game {

// A focus target on one board square: with a piece of the side to move
// selected, a click (the remote's confirm) plays the move to the square
// nearest this item. The board's legality check decides the rest.
//
// On the board's target marks it is the one that acts: the mark's own click
// handler is switched off, so that one click moves once (and a refused move
// is refused once).
class HintBtn : public runtime::ComponentOf<HintBtn, framework::FocusItem>,
                public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "HintBtn";

  void OnPointerClick(runtime::PointerEventData&) override { Click(); }
  // Whether a move was handed to the board.
  bool Click();

 protected:
  void OnEnable() override;
};

}  // namespace xq::game
