/*
 * Turns a click on a marked square into a move of the selected piece. Click checks the game state,
 * the selection and, for online play, the login, then hands the source and target squares to the
 * board and returns its answer.
 */
#include "game/board/widgets/HintBtn.h"

#include "board/CChess.h"
#include "board/CChessHintMark.h"
#include "board/CChessPiece.h"
#include "core/client/Client.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/focus/FocusFinger.h"

namespace xq::game {

void HintBtn::OnEnable() {
  ComponentOf::OnEnable();
  // The mark component is added to the board's copy of this item before it
  // is shown.
  if (auto* mark = GetComponent<board::CChessHintMark>()) mark->SetEnabled(false);
}

bool HintBtn::Click() {
  board::CChess* chess = board::CChess::Ins();
  if (!chess || chess->State != engine::GameState::Playing) return false;
  board::CChessPlayer& now = chess->NowPlayer();
  if (!now.CurSelected || !chess->Board) return false;
  if (board::CChess::GameInfo.Mode == engine::GameMode::OnlinePvp) {
    core::Client* client = core::Client::Ins();
    if (!client || !client->Network || !client->Network->IsLogin()) {
      framework::CommonTip::Show(framework::LocalizedUtil::t("C_CHESS_ON_BOARD_CLICK"));
      return false;
    }
  }
  // The finger is hidden only after the checks above, so a click they turn away leaves it in
  // place.
  if (framework::FocusFinger* finger = framework::FocusFinger::Ins())
    finger->gameObject().SetActive(false);
  // The target comes from this item's position on screen, not from a stored square.
  const int dst = chess->Board->WorldPosToSq(GetFocusPos(false));
  const int src = now.CurSelected->sq;
  return chess->AddMove(src, dst, false);
}

}  // namespace xq::game
