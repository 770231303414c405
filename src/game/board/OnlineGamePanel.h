#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::game {

// The pre-game strip of an online or stall desk on the game board: the mark
// that an opponent is being matched, and the ready and change-desk buttons.
// It also carries the automatic readiness of ranked and friend games. It acts
// on the open game board.
class OnlineGamePanel : public runtime::ComponentOf<OnlineGamePanel> {
 public:
  static constexpr const char* kTypeName = "OnlineGamePanel";
  static constexpr const char* kChangeReady = "Desk.ChangeReady";
  static constexpr const char* kChangeDesk = "Desk.ChangeDesk";
  // The fade through black of a desk change, in seconds.
  static constexpr float kChangeDeskFade = 0.5f;

  // The coin field last chosen before joining (0 until one is chosen): the
  // field dialog sets it, the desk change and the start's cost tip read it.
  static inline int CurField = 0;

  runtime::Ref<runtime::GameObject> oppMatchingNode;
  runtime::Ref<runtime::GameObject> changeDeskNode;
  runtime::Ref<runtime::GameObject> changeReadyNode;

  // Shows the matching mark or hides it; the two buttons show unless the
  // open game readies itself (ranked and friend games).
  void SetMatching(bool matching);
  // The ready button: the own plate shows the asked readiness at once and
  // the server is told; a refusal puts the plate back.
  void OnChangeReadyClick();
  // The change-desk button: the server seats the player at another desk of
  // the field, and the board sets itself up there behind a fade.
  void OnChangeDeskClick();
  // In a game that readies itself: both plates' countdowns stop, the own
  // plate shows ready and readiness is sent without waiting for the reply.
  // Any other game: nothing.
  void AutoReady();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace xq::game
