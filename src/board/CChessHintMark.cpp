/*
 * Turns a click on a target mark into a move of the selected piece, while local moves are
 * accepted.
 */
#include "board/CChessHintMark.h"

#include "board/CChess.h"

namespace xq::board {

void CChessHintMark::OnPointerClick(runtime::PointerEventData&) {
  CChess* game = CChess::Ins();
  if (!game || !game->AcceptsLocalMove()) return;
  if (CChessPiece* selected = game->NowPlayer().CurSelected.get())
    game->AddMove(selected->sq, sq, false);
}

}  // namespace xq::board
