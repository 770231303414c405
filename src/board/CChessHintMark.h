#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"

namespace xq::board {

// One legal-target mark. A click on it (or the remote's confirm on its focus
// item) moves the selected piece there, as a click on the board would.
class CChessHintMark : public runtime::ComponentOf<CChessHintMark>,
                       public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "CChessHintMark";
  int sq = 0;
  void OnPointerClick(runtime::PointerEventData&) override;
};

}  // namespace xq::board
