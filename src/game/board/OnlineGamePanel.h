#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::game {

// The pre-game strip of an online or stall desk on the game board: the mark
// that an opponent is being matched, and the ready and change-desk buttons
// (their presses belong to the field choice). It also carries the automatic
// readiness of ranked and friend games. It acts on the open game board.
class OnlineGamePanel : public runtime::ComponentOf<OnlineGamePanel> {
 public:
  static constexpr const char* kTypeName = "OnlineGamePanel";
  static constexpr const char* kChangeReady = "Desk.ChangeReady";

  runtime::Ref<runtime::GameObject> oppMatchingNode;
  runtime::Ref<runtime::GameObject> changeDeskNode;
  runtime::Ref<runtime::GameObject> changeReadyNode;

  // Shows the matching mark or hides it; the two buttons show unless the
  // open game readies itself (ranked and friend games).
  void SetMatching(bool matching);
  // In a game that readies itself: both plates' countdowns stop, the own
  // plate shows ready and readiness is sent without waiting for the reply.
  // Any other game: nothing.
  void AutoReady();

  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::game
