/*
 * Runs one seat of the board: its marks, its moves, the tray of pieces it has captured and its
 * mate state. Init must come before Reset, since it hands over the tray that Reset fills with
 * placeholders. A move goes from MovePiece through the piece's own animation to CapturePiece and
 * then to the completion; UndoMove reverses the last move. Equal captured pieces share one view in
 * the tray, and their number is kept in the text of its badge, where CountOn, DelCapturePiece and
 * TrayCount read it.
 */
#include "board/CChessPlayer.h"

#include <charconv>

#include "board/CChess.h"
#include "framework/ui/TempPieceItem.h"
#include "framework/ui/focus/FocusItem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Text.h"
#include "runtime/tween/Tweens.h"

namespace xq::board {

using namespace xq::runtime;
using engine::GameMode;

namespace {

constexpr const char* kBadge = "RedPoint";

GameObject* MakeMark(CChess& game, const char* sprite, float size) {
  GameObject* o = nullptr;
  if (game.MarkPrefab) {
    o = &GameObject::Instantiate(*game.MarkPrefab, &game.gameObject())->gameObject();
  } else {
    o = GameObject::Create(sprite, &game.gameObject());
    o->transform().SetSizeDelta({size, size});
    auto* img = o->AddComponent<Image>();
    img->SetSprite("art/UI", sprite);
    img->SetRaycastTarget(false);
  }
  o->SetActive(false);
  return o;
}

Text* BadgeText(GameObject& badge) { return badge.GetComponentInChildren<Text>(true); }

int ReadCount(const Text* text) {
  if (!text) return 1;
  int n = 0;
  const std::string& s = text->text();
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  (void)p;
  // A missing label, text without a leading number and a count of zero or less all read as 1,
  // because a tray piece stands for at least one capture.
  return ec != std::errc() || n <= 0 ? 1 : n;
}

GameObject* FindBadge(const CChessPiece& piece) {
  auto* t = piece.transform().Find(kBadge);
  return t && !t->gameObject().destroyed() ? &t->gameObject() : nullptr;
}

}  // namespace

void CChessPlayer::Init(int side, GameObject* tray) {
  Side = side;
  CaptureRoot = Ref<GameObject>(tray);
  if (tray) rect = tray->transform().rect();
  CChess* game = CChess::Ins();
  if (!game) return;
  float cell = game->Board ? game->Board->squareSizeX : 100;
  SelectMark1 = Ref(MakeMark(*game, "select", cell * 1.04f));
  SelectMark2 = Ref(MakeMark(*game, "lastmove", cell * 0.48f));
  Color tint = side == 0 ? Color::White() : Color{0.15f, 0.15f, 0.15f, 1};
  for (auto* m : {SelectMark1.get(), SelectMark2.get()})
    if (auto* img = m->GetComponent<Image>()) img->SetColor(tint);
}

bool CChessPlayer::IsMe() const { return Side == CChess::GameInfo.MySide; }

CChessPlayer* CChessPlayer::Opponent() const {
  CChess* game = CChess::Ins();
  return game ? &game->Players[1 - Side] : nullptr;
}

int CChessPlayer::Step() const {
  CChess* game = CChess::Ins();
  if (!game) return 0;
  // The move list holds an entry even before the first move, and side 0 moves first. After three
  // moves the size is 4: side 0 gets 4 / 2 = 2 and side 1 gets 3 / 2 = 1.
  return (game->Pos.listSize() - (Side == 1 ? 1 : 0)) / 2;
}

int CChessPlayer::UpDir() const {
  CChess* game = CChess::Ins();
  int bottom = game && game->Board && game->Board->Flip ? 1 : 0;
  return Side == bottom ? 1 : -1;
}

bool CChessPlayer::IsCapture1() const {
  CChess* game = CChess::Ins();
  return game && CaptureRoot.get() == game->Capture1.get();
}

float CChessPlayer::SlotAlong(int slot) const {
  // The half centres a piece in its slot: with a width of 80, slot 0 lies 40 and slot 2 lies 200
  // from the edge where counting starts. The two seats count from opposite edges.
  float b = slot + 0.5f;
  CChess* game = CChess::Ins();
  if (game && game->isVerticalPlacement())
    return Side == 0 ? rect.yMin() + b * PlaceHolderWidth : rect.yMax() - b * PlaceHolderWidth;
  return IsCapture1() ? rect.xMin() + b * PlaceHolderWidth : rect.xMax() - b * PlaceHolderWidth;
}

bool CChessPlayer::SlotPosition(int pieceType, float& along) const {
  for (int i = 0; i < 6; i++) {
    if (PlaceHolderType[i] == pieceType) {
      along = SlotAlong(i);
      return true;
    }
  }
  return false;
}

void CChessPlayer::Reset() {
  HideMark();
  IsOver = false;
  King.reset();
  // The time option is handed over as a callback, not a value, so each call reads the current
  // GameInfo; outside OnlinePvp and StallGame it gives no option.
  Timer = std::make_unique<engine::CChessTimer>(
      FrameLoop::Ins().clockPtr(), []() -> std::optional<engine::TimeOption> {
        GameMode m = CChess::GameInfo.Mode;
        if (m != GameMode::OnlinePvp && m != GameMode::StallGame) return std::nullopt;
        return CChess::GameInfo.TimeOption();
      });
  CChess* game = CChess::Ins();
  GameObject* tray = CaptureRoot.get();
  if (!game || !tray) return;
  auto& t = tray->transform();
  // Counting down keeps the remaining indexes valid if a destroyed child leaves the list.
  for (int i = t.childCount() - 1; i >= 0; i--) {
    GameObject& child = t.GetChild(i)->gameObject();
    child.SetActive(false);
    GameObject::Destroy(&child);
  }
  bool horizontal = !game->isVerticalPlacement();
  if (horizontal) rect = t.rect();
  std::string atlas = game->res.PlaceHolderAtlas();
  auto sheet = SpriteSheetLibrary::Get(atlas);
  for (int i = 0; i < 6; i++) {
    Image* slot = nullptr;
    if (game->PlaceHolderPrefab) {
      slot = GameObject::Instantiate(*game->PlaceHolderPrefab, tray);
    } else {
      GameObject* o = GameObject::Create("PlaceHolder", tray);
      o->transform().SetSizeDelta({PlaceHolderWidth * 0.9f, PlaceHolderWidth * 0.9f});
      slot = o->AddComponent<Image>();
      slot->SetRaycastTarget(false);
    }
    float along = SlotAlong(i);
    slot->transform().SetLocalPosition(horizontal ? Vector3{along, 0, 0} : Vector3{0, along, 0});
    if (CChess::GameInfo.FlipOpponent && Side == 1)
      slot->transform().SetLocalEulerAngles({0, 0, 180});
    // The tray of side 1 holds pieces of side 0, hence "r" for it. For type 6, SpriteName(14) is
    // "rp", cut to "p"; the slot then asks for "rp" or "bp" and falls back to "p" when the sheet
    // is missing or lacks that name.
    std::string letter = CChessPiece::SpriteName(8 + PlaceHolderType[i]).substr(1);
    std::string name = (Side == 1 ? "r" : "b") + letter;
    if (!sheet || !sheet->Find(name)) name = letter;
    slot->SetSprite(atlas, name);
    slot->gameObject().SetActive(true);
  }
}

void CChessPlayer::MarkSelect(CChessPiece* piece) {
  CurSelected = Ref(piece);
  if (auto* m = SelectMark1.get(); m && piece) {
    m->transform().SetParent(&piece->transform(), false);
    m->transform().SetLocalPosition({0, 0, 0});
    m->SetActive(true);
  }
  if (auto* m = SelectMark2.get()) m->SetActive(false);
  if (CChessPlayer* opp = Opponent()) opp->HideMark();
}

void CChessPlayer::MarkMove(CChessPiece* piece, int srcSq) {
  CurSelected.reset();
  CChess* game = CChess::Ins();
  // As a child of the piece this mark travels with the move, while the second mark stays behind on
  // the source square.
  if (auto* m = SelectMark1.get(); m && piece) {
    m->transform().SetParent(&piece->transform(), false);
    m->transform().SetLocalPosition({0, 0, 0});
    m->SetActive(true);
  }
  if (auto* m = SelectMark2.get(); m && game && game->Board) {
    m->transform().SetParent(&game->gameObject().transform(), false);
    Vector2 at = game->Board->SqToPos(srcSq);
    m->transform().SetLocalPosition({at.x, at.y, 0});
    m->SetActive(true);
  }
}

void CChessPlayer::HideMark() {
  CurSelected.reset();
  CChess* game = CChess::Ins();
  if (SelectMark1 && SelectMark2) {
    // The mark may hang on a piece that is later destroyed; moving it back under the game keeps it
    // for the next use.
    if (game) SelectMark1->transform().SetParent(&game->gameObject().transform(), false);
    SelectMark1->SetActive(false);
    SelectMark2->SetActive(false);
  }
}

void CChessPlayer::MovePiece(CChessPiece* piece, int dstSq, std::function<void()> completion) {
  if (!piece || CChessPiece::Side(piece->pc) != Side) return;
  CChess* game = CChess::Ins();
  if (!game) return;
  if (HasClock()) Timer->TurnEnd(true);
  // The captured view and the source square must both be read before MoveTo, which overwrites the
  // map entry of dstSq and the piece's sq at once.
  Ref<CChessPiece> captured(game->PieceAt(dstSq));
  MarkMove(piece, piece->sq);
  Ref<CChess> self(game);
  int side = Side;
  // The game may be gone when the slide ends, so the callback checks its reference and finds the
  // seat again by index. On a capture the completion is passed on and runs after the capture
  // animation.
  piece->MoveTo(dstSq, [self, side, captured, completion] {
    if (!self) return;
    CChessPlayer& seat = self->Players[side];
    seat.PlayMoveSnd(static_cast<bool>(captured));
    if (CChessPiece* enemy = captured.get()) {
      enemy->OffBoard();
      seat.CapturePiece(enemy, completion);
    } else if (completion) {
      completion();
    }
  });
}

void CChessPlayer::PlayMoveSnd(bool capture) {
  CChess* game = CChess::Ins();
  if (!game) return;
  CChessRes::PlaySound(game->res.sfxMove);
  if (capture) CChessRes::PlayVoice(game->res.voCapture);
}

CChessPiece* CChessPlayer::TrayPiece(int pieceType) const {
  GameObject* tray = CaptureRoot.get();
  if (!tray) return nullptr;
  auto& t = tray->transform();
  for (int i = 0; i < t.childCount(); i++) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.destroyed()) continue;
    auto* p = child.GetComponent<CChessPiece>();
    // Placeholders share this tray, so a child counts only if it is a piece marked as eaten.
    if (p && p->isBeEaten && CChessPiece::Type(p->pc) == pieceType) return p;
  }
  return nullptr;
}

int CChessPlayer::BadgeCount(const CChessPiece& piece) {
  GameObject* badge = FindBadge(piece);
  return badge ? ReadCount(BadgeText(*badge)) : 1;
}

int CChessPlayer::TrayCount(int pieceType) const {
  CChessPiece* p = TrayPiece(pieceType);
  return p ? BadgeCount(*p) : 0;
}

int CChessPlayer::TrayTotal() const {
  int total = 0;
  for (int type = 1; type <= 6; type++) total += TrayCount(type);
  return total;
}

void CChessPlayer::CountOn(CChessPiece& trayPiece, bool pulse) {
  CChess* game = CChess::Ins();
  GameObject* badge = FindBadge(trayPiece);
  if (!badge) {
    if (game && game->RedPointPrefab) {
      badge = GameObject::Instantiate(*game->RedPointPrefab, &trayPiece.gameObject());
    } else {
      badge = GameObject::Create(kBadge, &trayPiece.gameObject());
      badge->transform().SetSizeDelta({34, 34});
      auto* img = badge->AddComponent<Image>();
      img->SetSprite("art/UI", "badge");
      img->SetRaycastTarget(false);
      GameObject* label = GameObject::Create("Text", badge);
      label->transform().SetSizeDelta({34, 34});
      auto* text = label->AddComponent<Text>();
      text->SetFontSize(24);
      text->alignment = TextAnchor::MiddleCenter;
      text->SetColor(Color::White());
      text->SetRaycastTarget(false);
    }
    badge->SetName(kBadge);
    badge->transform().SetLocalPosition({34, 34, 0});
    // Upright for the player facing the tray, whatever the piece's turn.
    badge->transform().SetLocalEulerAngles({0, 0, 0});
  }
  Text* text = BadgeText(*badge);
  // The view itself stands for the first capture. On a label without a number ReadCount gives 1,
  // so the second equal capture writes 2; the third reads 2 and writes 3.
  int n = ReadCount(text);
  if (text) text->SetText(std::to_string(n + 1));
  badge->SetActive(true);
  if (pulse) {
    auto seq = MakeSequence();
    seq->Append(TweenScale(badge->transform(), 1.2f, 0.1f));
    seq->Append(TweenScale(badge->transform(), 1.0f, 0.1f));
    seq->SetTarget(badge->Token());
  }
}

void CChessPlayer::PlaceInTray(CChessPiece& enemy, float along) {
  CChess* game = CChess::Ins();
  bool vertical = game && game->isVerticalPlacement();
  enemy.transform().SetParent(&CaptureRoot->transform(), false);
  enemy.transform().SetLocalPosition(vertical ? Vector3{0, along, 0} : Vector3{along, 0, 0});
  enemy.transform().SetLocalEulerAngles(
      {0, 0, CChess::GameInfo.FlipOpponent && Side == 1 ? 180.0f : 0.0f});
}

void CChessPlayer::CapturePieceDirect(CChessPiece* enemy) {
  if (!enemy || !CaptureRoot) return;
  if (enemy->focusItem) enemy->focusItem->SetEnabled(false);
  enemy->transform().SetLocalEulerAngles({0, 0, 0});
  enemy->isBeEaten = true;
  enemy->OffBoard();
  int type = CChessPiece::Type(enemy->pc);
  // The enemy is already marked as eaten, so TrayPiece could return the enemy itself if it lies in
  // the tray; the comparison keeps it from being counted twice and destroyed.
  if (CChessPiece* same = TrayPiece(type); same && same != enemy) {
    CountOn(*same, false);
    enemy->gameObject().SetActive(false);
    GameObject::Destroy(&enemy->gameObject());
    return;
  }
  float along = 0;
  if (!SlotPosition(type, along)) return;
  PlaceInTray(*enemy, along);
  enemy->transform().SetLocalScale({CChessPiece::WatchExchanged() ? -0.9f : 0.9f, 0.9f, 1});
}

void CChessPlayer::CapturePiece(CChessPiece* enemy, std::function<void()> completion) {
  if (!enemy || !CaptureRoot) {
    if (completion) completion();
    return;
  }
  if (framework::TempPieceItem* proxy = framework::TempPieceItem::Ins())
    proxy->SetInsLocalPosToPiece(&enemy->gameObject());
  enemy->transform().SetLocalEulerAngles({0, 0, 0});
  int type = CChessPiece::Type(enemy->pc);
  // Looked up before the enemy is marked as eaten, so it finds a piece captured earlier. The last
  // callback uses it to choose between raising the badge and keeping the new view.
  Ref<CChessPiece> same(TrayPiece(type));
  enemy->isBeEaten = true;
  float along = 0;
  if (!same && !SlotPosition(type, along)) {
    if (completion) completion();
    return;
  }
  CChess* game = CChess::Ins();
  Ref<CChess> self(game);
  Ref<CChessPiece> target(enemy);
  int side = Side;
  auto& t = enemy->transform();
  float half = t.sizeDelta().x / 2;
  auto seq = MakeSequence();
  // The lift is relative to the piece: with a size of 90, y changes by -45 for the bottom seat and
  // by +45 for the top one, towards the captor.
  auto lift = TweenLocalMove(t, {0, -UpDir() * half, 0}, 0.1f);
  lift->SetRelative(true);
  seq->Append(lift);
  seq->Append(TweenScale(t, 1.5f, 0.15f));
  if (enemy->Image) {
    auto fade = TweenFade(*enemy->Image, 0, 0.1f);
    // The delay of 0.05 plus the fade of 0.1 ends with the 0.15 scale, so the piece is invisible
    // when the next callback moves it to the tray.
    fade->SetDelay(0.05f);
    seq->Join(fade);
  }
  seq->AppendCallback([self, side, target, along] {
    if (self && target) self->Players[side].PlaceInTray(*target, along);
  });
  seq->AppendInterval(0.15f);
  seq->Append(TweenScale(t, 0.9f, 0.1f));
  if (enemy->Image) seq->Join(TweenFade(*enemy->Image, 1, 0.025f));
  seq->AppendCallback([self, side, target, same, completion] {
    if (!self) return;
    if (CChessPiece* tray = same.get(); tray && target) {
      self->Players[side].CountOn(*tray, true);
      target->gameObject().SetActive(false);
      GameObject::Destroy(&target->gameObject());
    } else if (target && CChessPiece::WatchExchanged()) {
      Vector3 s = target->transform().localScale();
      target->transform().SetLocalScale({-s.x, s.y, s.z});
    }
    if (completion) completion();
  });
  seq->SetTarget(game ? game->Token() : enemy->Token());
}

void CChessPlayer::DelCapturePiece(int pieceType) {
  CChessPiece* piece = TrayPiece(pieceType);
  if (!piece) return;
  if (GameObject* badge = FindBadge(*piece)) {
    Text* text = BadgeText(*badge);
    int n = ReadCount(text);
    // A count of 3 becomes 2; a count of 2 becomes 1 and hides the badge, leaving the bare piece.
    // At 1, or without a badge, the view itself goes.
    if (n != 1) {
      if (text) text->SetText(std::to_string(n - 1));
      if (n - 1 == 1) badge->SetActive(false);
      return;
    }
  }
  piece->gameObject().SetActive(false);
  GameObject::Destroy(&piece->gameObject());
}

void CChessPlayer::UndoMove(std::function<void()> completion) {
  CChess* game = CChess::Ins();
  // Only the seat that made the last move can take it back, so it must not be the side to move; a
  // list shorter than 2 has no move to undo.
  if (!game || game->Pos.listSize() < 2 || game->Pos.sdPlayer() == Side) {
    if (completion) completion();
    return;
  }
  if (CChessPlayer* opp = Opponent()) {
    if (opp->CurSelected) opp->HideMark();
    // The move taken back may have mated the opponent, so the flag and the king picture that
    // OnMate set are reversed.
    if (opp->IsOver) {
      opp->IsOver = false;
      if (opp->King) opp->King->SetSprite(opp->Side == 1 ? "bk" : "rk");
    }
  }
  // Both values are read before UndoMakeMove takes the last entry away. The low byte of a move is
  // the source and the rest the target: 21555 is 84 * 256 + 51, a move from 51 to 84.
  int last = game->Pos.listSize() - 1;
  int mv = game->Pos.mvList(last), pc = game->Pos.pcList(last);
  game->Pos.UndoMakeMove();
  int src = mv & 255, dst = mv >> 8;
  CChessPiece* view = game->PieceAt(dst);
  if (!view) {
    Log::Warning("take-back finds no piece view on square " + std::to_string(dst));
    if (completion) completion();
    return;
  }
  // The marks of the move taken back go; the controller marks the move that
  // is last once the take-back is done.
  HideMark();
  view->MoveTo(src, std::move(completion));
  // A pc of 0 means nothing was captured. MoveTo has already released the square in the map, so
  // the captured piece can return there while the slide still runs.
  if (pc) {
    game->AddPiece(dst, pc);
    DelCapturePiece(CChessPiece::Type(pc));
  }
}

void CChessPlayer::OnCheck() {
  CChess* game = CChess::Ins();
  if (!game) return;
  CChessRes::SpawnFx(game->res.fxCheck);
  CChessRes::PlayVoice(game->res.voCheck);
}

void CChessPlayer::OnMate() {
  IsOver = true;
  CChess* game = CChess::Ins();
  if (!game) return;
  CChessRes::SpawnFx(Side == 1 ? game->res.fxMate1 : game->res.fxMate2);
  // Side 1 swaps "bk" for "bkm" and side 0 "rk" for "rkm"; without a King reference the picture
  // stays.
  if (King) King->SetSprite(Side == 1 ? "bkm" : "rkm");
  CChessRes::PlayVoice(game->res.voMate);
}

}  // namespace xq::board
