/*
 * Handles getting ready and changing desks before an online game. Clicks send a request, and the
 * answers update the player plates of the current GameBoard, which holds the state; the panel
 * itself only switches its nodes. Since an answer may come after the board has closed, the
 * callbacks hold the board's life token and look the board up again instead of keeping a pointer.
 */
#include "game/board/OnlineGamePanel.h"

#include <memory>
#include <string>

#include "board/CChessOnline.h"
#include "core/audio/StatEvent.h"
#include "core/links/INetworkReq.h"
#include "framework/ui/dialogs/Black.h"
#include "game/board/GameBoard.h"
#include "game/board/PlayerInfoItem.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::game {

namespace {

// The analytics parameter of the panel's events: the desk's kind of match.
json::JObjectPtr ModeParam(const GameBoard& board) {
  // Without a desk the object is empty but not null, so the event can still be sent.
  json::JObjectPtr p = json::JObject::New();
  if (board.deskInfo)
    p->Add("模式", std::string(board::CChessOnline::ModeNameOf(board.deskInfo->mode)));
  return p;
}

}  // namespace

void OnlineGamePanel::Start() {
  runtime::OwnerToken me = Token();
  if (changeReadyNode)
    if (auto* b = changeReadyNode->GetComponent<runtime::Button>())
      b->onClick.AddListener([this] { OnChangeReadyClick(); }, me);
  if (changeDeskNode)
    if (auto* b = changeDeskNode->GetComponent<runtime::Button>())
      b->onClick.AddListener([this] { OnChangeDeskClick(); }, me);
}

void OnlineGamePanel::SetMatching(bool matching) {
  if (oppMatchingNode) oppMatchingNode->SetActive(matching);
  GameBoard* board = GameBoard::Ins();
  // The buttons follow AutoReady and not the matching argument: a game that readies itself leaves
  // nothing to press. With no board they are shown.
  const bool buttons = !board || !board->gameInfo.AutoReady;
  if (changeDeskNode) changeDeskNode->SetActive(buttons);
  if (changeReadyNode) changeReadyNode->SetActive(buttons);
}

void OnlineGamePanel::OnChangeReadyClick() {
  GameBoard* board = GameBoard::Ins();
  PlayerInfoItem* bottom = board ? board->playerInfoItemBottom.get() : nullptr;
  if (!bottom) return;
  const bool ready = !bottom->Ready();
  // The plate changes before the server answers, and a failed request turns it back. A player who
  // was not ready shows as ready at once and as not ready again after a failure.
  bottom->SetReady(ready);
  if (ready) bottom->SetReadyTimer(false);
  json::JObjectPtr param = json::JObject::New();
  param->Add("ready", ready);
  runtime::OwnerToken boardLife = board->Token();
  core::INetworkReq::Current().Req(
      kChangeReady, param, true,
      [ready, boardLife](const framework::RPCResp& r) {
        // The token is tested first, so an answer meant for a closed board does not touch a newer
        // one.
        GameBoard* b = boardLife.expired() ? nullptr : GameBoard::Ins();
        if (!b) return;
        PlayerInfoItem* own = b->playerInfoItemBottom.get();
        PlayerInfoItem* top = b->playerInfoItemTop.get();
        if (!r.Success()) {
          // The server kept the readiness it had: the plate shows it again.
          if (own) own->SetReady(!ready);
          return;
        }
        if (!ready) {
          core::StatEvent::联机对战_取消准备.Trigger(ModeParam(*b));
          if (top) top->SetReadyTimer(false);
          return;
        }
        core::StatEvent::联机对战_准备.Trigger(ModeParam(*b));
        // The opponent's timer runs only when a player with an ID of 1 or more sits there and is
        // not ready yet. With AutoReady it is switched off instead.
        if (top && top->PlayerInfo && top->PlayerInfo->ID >= 1 && !top->Ready())
          top->SetReadyTimer(!b->gameInfo.AutoReady);
      },
      false, true);
}

void OnlineGamePanel::OnChangeDeskClick() {
  GameBoard* board = GameBoard::Ins();
  if (!board) return;
  json::JObjectPtr param = json::JObject::New();
  param->Add("index", CurField);
  runtime::OwnerToken boardLife = board->Token();
  core::INetworkReq::Current().Req(
      kChangeDesk, param, true,
      [boardLife](const framework::RPCResp& r) {
        if (!r.Success() || boardLife.expired()) return;
        GameBoard* b = GameBoard::Ins();
        if (!b) return;
        // Sent before the new desk is shown, so the event carries the mode of the desk the board
        // still holds. It is also sent when the answer then proves unreadable.
        core::StatEvent::联机对战_换桌.Trigger(ModeParam(*b));
        std::shared_ptr<board::DeskInfo> desk = r.Ret ? board::DeskInfo::FromJson(*r.Ret) : nullptr;
        if (!desk) {
          runtime::Log::Error("[Game] the changed desk cannot be read");
          return;
        }
        // The board can close during the fade, so its token is tested a second time. The callback
        // shares the desk's ownership, and the board keeps its game info and changes only the
        // desk.
        framework::Black::FadeOutIn(kChangeDeskFade, [boardLife, desk] {
          GameBoard* again = boardLife.expired() ? nullptr : GameBoard::Ins();
          if (again) again->OnUIShowArgs(again->gameInfo, desk, std::nullopt);
        });
      },
      false, true);
}

// Does what a click on ready does, without the click, and only for games that ask for it. It
// always sets ready and never toggles, so a repeated call cannot take the readiness back.
void OnlineGamePanel::AutoReady() {
  GameBoard* board = GameBoard::Ins();
  if (!board || !board->gameInfo.AutoReady) return;
  if (PlayerInfoItem* bottom = board->playerInfoItemBottom.get()) {
    bottom->SetReadyTimer(false);
    bottom->SetReady(true);
  }
  if (PlayerInfoItem* top = board->playerInfoItemTop.get()) top->SetReadyTimer(false);
  json::JObjectPtr param = json::JObject::New();
  param->Add("ready", true);
  // No callback is passed, so unlike after a click, a failed request does not turn the plate back.
  core::INetworkReq::Current().Req(kChangeReady, param, true, nullptr, false, true);
}

// These three nodes may be absent from a layout; the methods above test each one before use.
void OnlineGamePanel::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("oppMatchingNode", runtime::SlotFor(oppMatchingNode));
  v.Reference("changeDeskNode", runtime::SlotFor(changeDeskNode));
  v.Reference("changeReadyNode", runtime::SlotFor(changeReadyNode));
}

}  // namespace xq::game
