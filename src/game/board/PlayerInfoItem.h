#pragma once

#include "board/CChessPlayer.h"
#include "core/links/ClientEvent.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"

namespace xq::game {

// A seat's plate on the game screen: it follows one side of the board and,
// in games with a clock (online and stall games), shows that side's time left
// for the game and for the move, switching to one big countdown number when
// the move runs short. Local games have no clocks and show none.
class PlayerInfoItem : public runtime::ComponentOf<PlayerInfoItem> {
 public:
  static constexpr const char* kTypeName = "PlayerInfoItem";

  // The two clock texts; hidden in games without clocks.
  runtime::Ref<runtime::GameObject> timerNode;
  runtime::Ref<runtime::Text> totalTimeRemain;
  runtime::Ref<runtime::Text> stepTimeRemain;
  // The big countdown of the move's last seconds.
  runtime::Ref<runtime::Text> finalCDText;
  // The plate of the player's own side (the bottom plate); the other plate
  // follows the opponent.
  bool ForMe = false;

  PlayerInfoItem() = default;
  PlayerInfoItem(const PlayerInfoItem& o);

  // The seat this plate follows, or none before the first start.
  board::CChessPlayer* Player() const;
  // Listener of the board's start: takes the seat to follow and shows the
  // clocks exactly when that seat's clock has a rule.
  void OnStart();
  // The per-frame clock display.
  void Tick();
  // Seconds of a move left at which the plate switches to the countdown.
  static int ShowCDLimit();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static void SetShown(runtime::GameObject* o, bool on);
  static void SetLine(runtime::Text* t, const std::string& line);
  int side_ = -1;
  core::ListenerHandle onStart_ = 0;
};

}  // namespace xq::game
