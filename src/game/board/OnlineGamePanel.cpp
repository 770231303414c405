#include "game/board/OnlineGamePanel.h"

#include "core/links/INetworkReq.h"
#include "game/board/GameBoard.h"
#include "game/board/PlayerInfoItem.h"
#include "json/JToken.h"

namespace xq::game {

void OnlineGamePanel::SetMatching(bool matching) {
  if (oppMatchingNode) oppMatchingNode->SetActive(matching);
  GameBoard* board = GameBoard::Ins();
  const bool buttons = !board || !board->gameInfo.AutoReady;
  if (changeDeskNode) changeDeskNode->SetActive(buttons);
  if (changeReadyNode) changeReadyNode->SetActive(buttons);
}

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
  core::INetworkReq::Current().Req(kChangeReady, param, true, nullptr, false, true);
}

void OnlineGamePanel::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("oppMatchingNode", runtime::SlotFor(oppMatchingNode));
  v.Reference("changeDeskNode", runtime::SlotFor(changeDeskNode));
  v.Reference("changeReadyNode", runtime::SlotFor(changeReadyNode));
}

}  // namespace xq::game
