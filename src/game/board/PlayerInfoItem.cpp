#include "game/board/PlayerInfoItem.h"

#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "framework/localisation/LocalizedUtil.h"

namespace xq::game {

using namespace xq::runtime;
using board::CChess;
using board::CChessPlayer;

PlayerInfoItem::PlayerInfoItem(const PlayerInfoItem& o) : ComponentOf(o) {}

CChessPlayer* PlayerInfoItem::Player() const {
  CChess* chess = CChess::Ins();
  if (!chess || side_ < 0 || side_ > 1) return nullptr;
  return &chess->Players[side_];
}

int PlayerInfoItem::ShowCDLimit() {
  core::Client* client = core::Client::Ins();
  return client && client->System ? client->System->ShowCDLimit : 15;
}

void PlayerInfoItem::SetShown(GameObject* o, bool on) {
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
  onStart_ = 0;
}

void PlayerInfoItem::OnStart() {
  CChess* chess = CChess::Ins();
  if (!chess) return;
  CChessPlayer& mine = chess->MyPlayer();
  side_ = ForMe ? mine.Side : 1 - mine.Side;
  CChessPlayer* seat = Player();
  SetShown(timerNode.get(), seat && seat->HasClock());
}

void PlayerInfoItem::Tick() {
  CChess* chess = CChess::Ins();
  CChessPlayer* seat = Player();
  if (!chess || chess->State != engine::GameState::Playing || !seat || !seat->HasClock()) {
    if (finalCDText) SetShown(&finalCDText->gameObject(), false);
    return;
  }
  const engine::CChessTimer& t = *seat->Timer;
  const int64_t stepTime = t.Option()->StepTime;
  const bool finalCountDown =
      t.IsCountDown() || (t.TimeRemain() > stepTime && t.StepTimeRemain() <= ShowCDLimit());
  if (finalCountDown) {
    SetShown(timerNode.get(), false);
    if (finalCDText) {
      SetShown(&finalCDText->gameObject(), true);
      SetLine(finalCDText.get(), std::to_string(t.StepTimeRemain()));
    }
    return;
  }
  if (finalCDText) SetShown(&finalCDText->gameObject(), false);
  SetShown(timerNode.get(), true);
  using framework::LocalizedUtil;
  SetLine(totalTimeRemain.get(),
          LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") + t.TimeRemainStr());
  SetLine(stepTimeRemain.get(), LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") +
                                    t.StepTimeRemainStr());
}

void PlayerInfoItem::Update() { Tick(); }

void PlayerInfoItem::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("timerNode", SlotFor(timerNode));
  v.Reference("totalTimeRemain", SlotFor(totalTimeRemain));
  v.Reference("stepTimeRemain", SlotFor(stepTimeRemain));
  v.Reference("finalCDText", SlotFor(finalCDText));
  v.Bool("ForMe", ForMe);
}

}  // namespace xq::game
