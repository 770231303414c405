/*
 * Drives a seat's plate: who sits there, whether they are ready, what they say and how much time
 * they have left. The seating methods clear leftovers of the previous player and then pass the new
 * one to SetData. OnStart chooses the side to follow; before it side_ is -1, Player() gives null
 * and Tick shows no clock. After that Tick redraws the clocks from the game's state on each frame.
 * The ready countdown and the chat bubble run beside this on a timer and a tween of their own, and
 * the old one is stopped before a new one starts.
 */
#include "game/board/PlayerInfoItem.h"

#include "board/CChess.h"
#include "core/audio/AudioManager.h"
#include "core/client/Client.h"
#include "core/client/Defines.h"
#include "core/client/SystemModule.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/tween/Tweens.h"

namespace xq::game {

using namespace xq::runtime;
using board::CChess;
using board::CChessPlayer;

// Only Robot is taken over here. The side, timer, bubble and listener start from their defaults,
// so a copy follows no seat until its own OnStart.
PlayerInfoItem::PlayerInfoItem(const PlayerInfoItem& o) : ComponentOf(o), Robot(o.Robot) {}

// The result points into the current game's Players, so callers look it up anew instead of storing
// it.
CChessPlayer* PlayerInfoItem::Player() const {
  CChess* chess = CChess::Ins();
  if (!chess || side_ < 0 || side_ > 1) return nullptr;
  return &chess->Players[side_];
}

int PlayerInfoItem::ShowCDLimit() {
  core::Client* client = core::Client::Ins();
  // Without a system module the limit is 15 seconds.
  return client && client->System ? client->System->ShowCDLimit : 15;
}

int PlayerInfoItem::ReadyCountDownFrom() {
  core::Client* client = core::Client::Ins();
  return client && client->System ? client->System->ReadyCountDownFrom : 20;
}

void PlayerInfoItem::SetShown(GameObject* o, bool on) {
  // Acting only on a change lets Tick call this on each frame without switching objects
  // needlessly; null is accepted for parts a layout lacks.
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void PlayerInfoItem::SetLine(Text* t, const std::string& line) {
  if (t && t->text() != line) t->SetText(line);
}

void PlayerInfoItem::OnEnable() {
  if (onStart_) return;
  onStart_ = CChess::EvtStart.Register([this](auto&, auto&) { OnStart(); }, Token());
}

void PlayerInfoItem::OnDisable() {
  if (onStart_) CChess::EvtStart.Remove(onStart_);
  // Clearing the handle lets OnEnable register again. A start raised in between is missed, and
  // side_ then keeps its last value.
  onStart_ = 0;
}

// --- seating

void PlayerInfoItem::SetDeskPlayer(const board::DeskPlayerInfo* player) {
  SetReadyTimer(false);
  Hide(finalCDText.get());
  HideBubble();
  SetShown(disconnect.get(), false);
  if (player) {
    SetData(*player);
    Robot = player->Robot;
    SetShown(readyNode.get(), player->Ready);
  } else {
    core::PlayerInfo empty;
    // Click opens no profile for a negative ID, so a tap on the empty seat does nothing.
    empty.ID = -1;
    empty.Name = framework::LocalizedUtil::t("PLAYER_INFO_ITEM_SET_DESK_PLAYER");
    empty.Avatar = json::JToken::Create(0);
    SetData(empty);
    Robot = false;
    SetShown(readyNode.get(), false);
  }
  SetShown(timerNode.get(), false);
  SetShown(offlineNode.get(), false);
}

void PlayerInfoItem::SetPlayer(const core::PlayerInfo* player) {
  Hide(finalCDText.get());
  HideBubble();
  SetShown(disconnect.get(), false);
  SetReadyTimer(false);
  if (!player) {
    // Seating a player later does not switch the plate on again; that is left to the caller.
    gameObject().SetActive(false);
    return;
  }
  SetData(*player);
  SetShown(readyNode.get(), false);
  SetShown(timerNode.get(), false);
  SetShown(offlineNode.get(), false);
}

void PlayerInfoItem::SetStallPlayer(const core::PlayerInfo* player) {
  Hide(finalCDText.get());
  HideBubble();
  SetShown(disconnect.get(), false);
  if (!player) {
    gameObject().SetActive(false);
    return;
  }
  SetData(*player);
}

// --- readiness

bool PlayerInfoItem::Ready() const { return readyNode && readyNode->activeSelf(); }

void PlayerInfoItem::SetReady(bool on) {
  // The node's active flag is the only record of readiness. Ready() reads it back, so a plate
  // without the node never counts as ready.
  SetShown(readyNode.get(), on);
  if (on) SetReadyTimer(false);
}

void PlayerInfoItem::StopReadyTimer() {
  if (readyTimer_) FrameLoop::Ins().Cancel(readyTimer_);
  readyTimer_ = 0;
}

void PlayerInfoItem::SetReadyTimer(bool start) {
  SetShown(readyTimerNode.get(), start);
  // Stopping first also clears the handle, which ReadyStep needs to be 0 to start a new timer with
  // a full second before its next step.
  StopReadyTimer();
  if (!start) return;
  readyLeft_ = ReadyCountDownFrom();
  ReadyStep();
}

// Shows the number, then waits one second of real time: a paused or slowed
// game clock does not hold it back. The steps keep their one-second cadence
// from the start, however late a frame comes.
void PlayerInfoItem::ReadyStep() {
  // From 20, the plate shows 20 at once, 0 after 20 seconds, and this branch ends the timer a
  // second later. The node stays visible with its 0 until SetReadyTimer(false).
  if (readyLeft_ < 0) {
    StopReadyTimer();
    return;
  }
  SetLine(readyTimerText.get(), std::to_string(readyLeft_));
  readyLeft_--;
  // The repeating timer calls this method again, so only the first step may create it.
  if (!readyTimer_)
    readyTimer_ = FrameLoop::Ins().Every(
        1.0, [this] { ReadyStep(); }, Token(), /*unscaled=*/true);
}

// --- chat

void PlayerInfoItem::HideBubble() {
  if (bubble_) bubble_->Kill();
  bubble_.reset();
  if (chatMsgNode) SetShown(&chatMsgNode->gameObject(), false);
}

void PlayerInfoItem::ShowChatById(int id) {
  if (id < 0 || id >= static_cast<int>(core::Defines::ChatPreset.size())) {
    Log::Error("[Chat] no preset chat " + std::to_string(id));
    return;
  }
  // The old sequence must die first, or its closing callback would hide the new line early.
  if (bubble_) bubble_->Kill();
  bubble_.reset();
  if (chatMsgNode) {
    SetShown(&chatMsgNode->gameObject(), true);
    // An earlier fade may have left the group partly or fully transparent.
    chatMsgNode->SetAlpha(1);
    SetLine(chatMsgText.get(), framework::LocalizedUtil::t(core::Defines::ChatPreset[id]));
  }
  const auto lang = framework::Localization::Language();
  if (lang == framework::LanguageEnum::zh || lang == framework::LanguageEnum::zht) {
    // Id 3 gives "ChatVoice/Chat_3" to PlayVoice, but "Audio/ChatVoice/Chat_3" to the default
    // player. The voice comes before the bubble check below, so a plate without a bubble still
    // speaks.
    const std::string clip = "ChatVoice/Chat_" + std::to_string(id);
    if (PlayVoice) {
      PlayVoice(clip);
    } else if (core::AudioManager* audio = core::AudioManager::Ins()) {
      if (audio->VoicePlayer) audio->VoicePlayer->Play("Audio/" + clip);
    }
  }
  if (!chatMsgNode) return;
  SequencePtr seq = MakeSequence();
  seq->AppendInterval(static_cast<float>(kBubbleHoldSeconds));
  seq->Append(TweenFade(*chatMsgNode, 0, kBubbleFadeSeconds));
  // The callback holds the group and not the plate, and checks that it still exists. It runs 3.3
  // seconds after the start: 3 of hold and 0.3 of fade.
  seq->AppendCallback([g = Ref<CanvasGroup>(chatMsgNode)] {
    if (g) g->gameObject().SetActive(false);
  });
  bubble_ = seq;
}

// --- clocks

void PlayerInfoItem::OnStart() {
  CChess* chess = CChess::Ins();
  if (!chess) return;
  CChessPlayer& mine = chess->MyPlayer();
  // Sides are 0 and 1, so 1 minus the own side is the opponent's.
  side_ = ForMe ? mine.Side : 1 - mine.Side;
  CChessPlayer* seat = Player();
  SetShown(timerNode.get(), seat && seat->HasClock());
}

void PlayerInfoItem::Tick() {
  CChess* chess = CChess::Ins();
  CChessPlayer* seat = Player();
  // Outside play the big number is hidden, but timerNode is left as it was.
  if (!chess || chess->State != engine::GameState::Playing || !seat || !seat->HasClock()) {
    if (finalCDText) {
      SetShown(&finalCDText->gameObject(), false);
      Hide(turnTimer.get());
    }
    return;
  }
  const engine::CChessTimer& t = *seat->Timer;
  const int64_t stepTime = t.Option()->StepTime;
  // With a StepTime of 60 and a limit of 15, a player with 300 in total switches to the big number
  // once the move has 15 left. With only 40 in total the second test fails, and IsCountDown alone
  // decides.
  const bool finalCountDown =
      t.IsCountDown() || (t.TimeRemain() > stepTime && t.StepTimeRemain() <= ShowCDLimit());
  if (finalCountDown) {
    SetShown(timerNode.get(), false);
    if (finalCDText) {
      SetShown(&finalCDText->gameObject(), true);
      SetLine(finalCDText.get(), std::to_string(t.StepTimeRemain()));
    }
  } else {
    if (finalCDText) SetShown(&finalCDText->gameObject(), false);
    SetShown(timerNode.get(), true);
    using framework::LocalizedUtil;
    SetLine(totalTimeRemain.get(),
            LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") + t.TimeRemainStr());
    SetLine(
        stepTimeRemain.get(),
        LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") + t.StepTimeRemainStr());
  }
  if (!turnTimer) return;
  // The ring belongs to the side to move. A limit below 1 is turned away here because it is the
  // divisor below.
  if (&chess->NowPlayer() != seat || t.StepLimit() < 1) {
    Hide(turnTimer.get());
    return;
  }
  SetShown(&turnTimer->gameObject(), true);
  const double limit = static_cast<double>(t.StepLimit());
  // Milliseconds keep the ring moving smoothly between whole seconds. With a limit of 60 and 45000
  // ms used, 15 seconds are left and the ring is a quarter full.
  const double left = limit - static_cast<double>(t.StepTimeUsedMs()) / 1000.0;
  turnTimer->Set(static_cast<float>(left / limit), left <= ShowCDLimit());
}

void PlayerInfoItem::Update() { Tick(); }

void PlayerInfoItem::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("timerNode", SlotFor(timerNode));
  v.Reference("totalTimeRemain", SlotFor(totalTimeRemain));
  v.Reference("stepTimeRemain", SlotFor(stepTimeRemain));
  v.Reference("offlineNode", SlotFor(offlineNode));
  v.Reference("readyNode", SlotFor(readyNode));
  v.Reference("readyTimerNode", SlotFor(readyTimerNode));
  v.Reference("readyTimerText", SlotFor(readyTimerText));
  v.Reference("finalCDText", SlotFor(finalCDText));
  v.Reference("turnTimer", SlotFor(turnTimer));
  v.Reference("chatMsgNode", SlotFor(chatMsgNode));
  v.Reference("chatMsgText", SlotFor(chatMsgText));
  v.Reference("disconnect", SlotFor(disconnect));
  v.Bool("ForMe", ForMe);
}

}  // namespace xq::game
