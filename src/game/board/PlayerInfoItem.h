#pragma once

#include <functional>
#include <string>

#include "board/CChessPlayer.h"
#include "board/DeskPlayerInfo.h"
#include "core/links/ClientEvent.h"
#include "game/board/PlayerIconItem.h"
#include "game/board/widgets/TurnTimer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"
#include "runtime/tween/Tween.h"

namespace xq::game {

// A seat's plate on the game screen: the player with readiness, the ready
// countdown, offline and connection marks, the preset-chat bubble and, in
// games with a clock (online and stall games), that side's time left for the
// game and for the move, switching to one big countdown number when the move
// runs short, with the turn ring around the avatar of the player to move.
// Local games have no clocks and show none.
class PlayerInfoItem : public runtime::ComponentOf<PlayerInfoItem, PlayerIconItem> {
 public:
  static constexpr const char* kTypeName = "PlayerInfoItem";
  static constexpr double kBubbleHoldSeconds = 3;
  static constexpr float kBubbleFadeSeconds = 0.3f;

  // Plays a sound resource on the voice player (by default the scene's audio
  // object; nothing without one).
  static inline std::function<void(const std::string& path)> PlayVoice;

  // The two clock texts; hidden in games without clocks.
  runtime::Ref<runtime::GameObject> timerNode;
  runtime::Ref<runtime::Text> totalTimeRemain;
  runtime::Ref<runtime::Text> stepTimeRemain;
  runtime::Ref<runtime::GameObject> offlineNode;
  runtime::Ref<runtime::GameObject> readyNode;
  runtime::Ref<runtime::GameObject> readyTimerNode;
  runtime::Ref<runtime::Text> readyTimerText;
  // The big countdown of the move's last seconds.
  runtime::Ref<runtime::Text> finalCDText;
  runtime::Ref<TurnTimer> turnTimer;
  // The chat bubble: a group holding one label.
  runtime::Ref<runtime::CanvasGroup> chatMsgNode;
  runtime::Ref<runtime::Text> chatMsgText;
  runtime::Ref<runtime::GameObject> disconnect;
  // The plate of the player's own side (the bottom plate); the other plate
  // follows the opponent.
  bool ForMe = false;
  bool Robot = false;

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
  // The number the ready countdown starts from.
  static int ReadyCountDownFrom();

  // Seats a desk player, or shows the empty seat for null.
  void SetDeskPlayer(const board::DeskPlayerInfo* player);
  // A player between desk games, readiness, clocks and marks cleared; null
  // hides the plate.
  void SetPlayer(const core::PlayerInfo* player);
  // A stall desk player; readiness, countdown, clocks and the offline mark
  // stay as they are. Null hides the plate.
  void SetStallPlayer(const core::PlayerInfo* player);
  bool Ready() const;
  // Setting true also stops the ready countdown.
  void SetReady(bool on);
  // Shows the countdown and starts it afresh, or hides and stops it.
  void SetReadyTimer(bool start);
  bool ReadyCountdownRunning() const { return readyTimer_ != 0; }
  // Shows a preset chat line in the bubble for 3 seconds, with its voice in
  // the Chinese languages. An id that names no preset is logged and ignored.
  void ShowChatById(int id);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool FollowsOwnProfile() const override { return false; }

 private:
  static void SetShown(runtime::GameObject* o, bool on);
  static void SetLine(runtime::Text* t, const std::string& line);
  void StopReadyTimer();
  void ReadyStep();
  void HideBubble();
  void Hide(runtime::Component* c) {
    if (c) SetShown(&c->gameObject(), false);
  }
  int side_ = -1;
  int readyLeft_ = 0;
  runtime::TimerId readyTimer_ = 0;
  runtime::TweenPtr bubble_;
  core::ListenerHandle onStart_ = 0;
};

}  // namespace xq::game
