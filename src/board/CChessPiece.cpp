/*
 * Shows one piece and keeps its square in step with the game's map from squares to views. MoveTo
 * updates that map at once and animates afterwards, so lookups by square already answer for the
 * finished move. The live game is fetched through CChess::Ins() at each use and may be null.
 * Update opens or closes the piece to pointer hits according to the side to move.
 */
#include "board/CChessPiece.h"

#include "board/CChess.h"
#include "core/links/ClientEvent.h"
#include "framework/ui/focus/FocusItem.h"
#include "runtime/tween/Tweens.h"

namespace xq::board {

using namespace xq::runtime;

CChessPiece::WatchState& CChessPiece::Watch() {
  static WatchState state;
  return state;
}

std::string CChessPiece::SpriteName(int pc) {
  static constexpr char kLetters[] = "kabnrcp?";
  // The low three bits are the type, the rest the side tag: 14 is 8 + 6 and gives "rp", 20 is 16 +
  // 4 and gives "br".
  std::string name = pc >= 8 && pc <= 15 ? "r" : "b";
  name += kLetters[pc & 7];
  return name;
}

CChessPlayer* CChessPiece::Player() const {
  CChess* game = CChess::Ins();
  int side = Side(pc);
  if (!game || side < 0 || side > 1) return nullptr;
  return &game->Players[side];
}

void CChessPiece::Awake() {
  if (!Image) Image = GetComponent<runtime::Image>();
}

void CChessPiece::SetPiece(int piece, int square) {
  CChess* game = CChess::Ins();
  SetPiece(piece, square, game ? game->res.PieceAtlas() : CChessRes().PieceAtlas());
}

void CChessPiece::SetPiece(int piece, int square, const std::string& atlas) {
  pc = piece;
  sq = square;
  atlas_ = atlas;
  if (!Image) Image = GetComponent<runtime::Image>();
  if (Image) {
    Image->SetSprite(atlas_, SpriteName(pc));
    Image->SetRaycastTarget(sq > 0);
  }
}

void CChessPiece::SetSprite(const std::string& name) {
  if (Image) Image->SetSprite(atlas_, name);
}

void CChessPiece::OffBoard() {
  sq = 0;
  if (Image) Image->SetRaycastTarget(false);
}

void CChessPiece::MoveTo(int dstSq, std::function<void()> completion) {
  CChess* game = CChess::Ins();
  if (!game) return;
  auto it = game->PieceMap.find(sq);
  // Only an entry that still holds this view is removed. The target's entry is overwritten next,
  // so a caller that needs the captured view must look it up before calling.
  if (it != game->PieceMap.end() && it->second.get() == this) game->PieceMap.erase(it);
  sq = dstSq;
  game->PieceMap[dstSq] = Ref<CChessPiece>(this);
  transform().SetAsLastSibling();
  Vector2 to = game->Board ? game->Board->SqToPos(dstSq) : Vector2{};
  auto seq = MakeSequence();
  seq->Append(TweenScale(transform(), 1.1f, 0.1f));
  seq->Append(TweenLocalMove(transform(), {to.x, to.y, 0}, 0.2f));
  seq->Append(TweenScale(transform(), 1.0f, 0.1f));
  if (completion) seq->AppendCallback(std::move(completion));
  seq->SetTarget(Token());
}

bool CChessPiece::PointerFilter() const {
  CChess* game = CChess::Ins();
  if (!game) return false;
  return sq > 0 && (pc >> 3) == game->Pos.sdPlayer() + 1;
}

void CChessPiece::Update() {
  if (Image && !isBeEaten) Image->SetRaycastTarget(PointerFilter());
  if (CChess* game = CChess::Ins(); game && focusItem) {
    bool own = (pc >> 3) == game->Pos.sdPlayer() + 1 && sq > 0;
    if (focusItem->enabled() != own) focusItem->SetEnabled(own);
  }
}

void CChessPiece::OnEnable() {
  // A nonzero handle means already registered, so enabling twice adds no second listener;
  // OnDisable zeroes it so that the next enable registers again.
  if (Watch().IsEnlargeEvent && !watchListener_) {
    Ref<CChessPiece> self(this);
    watchListener_ = Watch().IsEnlargeEvent->Register(
        [self](const core::ClientEvent&, const core::EventArgs&) {
          if (self) self->OnWatchTurned();
        },
        Token());
  }
}

void CChessPiece::OnDisable() {
  if (Watch().IsEnlargeEvent && watchListener_) Watch().IsEnlargeEvent->Remove(watchListener_);
  watchListener_ = 0;
}

// The pieces turn with the board so that they stay upright for the spectator.
void CChessPiece::OnWatchTurned() {
  auto& t = transform();
  if (isBeEaten || (Watch().isStart && Watch().isStart())) {
    t.SetLocalEulerAngles({0, 0, 0});
    return;
  }
  Vector3 e = t.localEulerAngles();
  // The turn is relative: a piece at 0 goes to 180 and comes back to 0, so each turn must arrive
  // exactly once. Eaten pieces and a restarting game are set upright above instead.
  e.z += WatchExchanged() ? 180.0f : -180.0f;
  t.SetLocalEulerAngles(e);
}

void CChessPiece::OnPointerClick(PointerEventData&) {
  if (CChess* game = CChess::Ins()) game->OnPieceClick(this);
}

void CChessPiece::Fields(FieldVisitor& v) {
  ComponentOf<CChessPiece>::Fields(v);
  v.Reference("Image", SlotFor(Image));
}

}  // namespace xq::board
