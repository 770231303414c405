/*
 * Drives one game from set-up to its end. Set-up funnels into FromFEN, which replays moves on the
 * position alone, builds the views from the result and then opens the turn. A ply runs through
 * AddMove, AnimateMove and PostMove: the position changes first, the view follows, and the verdict
 * worked out in between is applied when the view has landed. PostMove then starts an engine reply
 * or leaves the board waiting for a click. Callbacks that arrive late compare the generation they
 * captured with generation_ and do nothing when it has moved on.
 */
#include "board/CChess.h"

#include <climits>

#include "board/CChessHintMark.h"
#include "core/links/ClientLink.h"
#include "engine/CChessUtil.h"
#include "framework/ui/TempPieceItem.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "framework/ui/focus/FocusFinger.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::board {

using namespace xq::runtime;
using engine::GameMode;
using engine::GameResult;
using engine::GameState;
using engine::GameVerdict;

const core::ClientEvent CChess::EvtEnter("CChess.EvtEnter");
const core::ClientEvent CChess::EvtStart("CChess.EvtStart");
const core::ClientEvent CChess::EvtRestart("CChess.EvtRestart");
const core::ClientEvent CChess::EvtMove("CChess.EvtMove");
const core::ClientEvent CChess::EvtUndo("CChess.EvtUndo");
const core::ClientEvent CChess::EvtGameEnd("CChess.EvtGameEnd");

namespace {
Ref<CChess> live;
}

CChess* CChess::Ins() { return live.get(); }

CChess::CChess()
    : searchPos_(std::make_unique<engine::CChessPosition>()),
      search_(std::make_unique<engine::CChessSearch>(*searchPos_, 16)) {}

// The search is bound to the position it was built with, so a copy needs its own pair. Whatever is
// not listed here, the worker thread and the game state included, starts from its default.
CChess::CChess(const CChess& o)
    : ComponentOf<CChess>(o),
      res(o.res),
      searchPos_(std::make_unique<engine::CChessPosition>()),
      search_(std::make_unique<engine::CChessSearch>(*searchPos_, 16)) {}

// The worker uses the search through a plain pointer, and destroying a joinable std::thread ends
// the program, so it must be joined before the members go.
CChess::~CChess() { StopSearch(); }

void CChess::Awake() {
  live = Ref<CChess>(this);
  // No live board gives nullopt, which differs from the empty list of a live board without moves.
  CChessRecord::SetPlayedMovesSource([]() -> std::optional<std::vector<int>> {
    if (CChess* game = CChess::Ins()) return game->PlayedMoves();
    return std::nullopt;
  });
}

void CChess::OnDestroy() {
  StopSearch();
  // A newer board may already have taken the slot, and it must not be cleared by the older one.
  if (live.get() == this) live.reset();
}

void CChess::EnsureSeats() {
  // StartGame, FromFEN and Clean all come through here, so whichever runs first binds the seats
  // and the later calls change nothing.
  if (seatsReady_) return;
  seatsReady_ = true;
  Players[0].Init(0, Capture1.get());
  Players[1].Init(1, Capture2.get());
  Players[0].isLie = Players[1].isLie = isLie;
}

bool CChess::IsOnline() const {
  return GameInfo.Mode == GameMode::OnlinePvp || GameInfo.Mode == GameMode::StallGame;
}

bool CChess::isVerticalPlacement() const {
  return framework::AdaptorManager::IsLandscape() && !isLie;
}

std::vector<int> CChess::PlayedMoves() const {
  std::vector<int> out;
  // Entry 0 of the list is not a ply, which is also why TotalMoves is the list size less one.
  for (int i = 1; i < Pos.listSize(); i++) out.push_back(Pos.mvList(i));
  return out;
}

CChessPiece* CChess::PieceAt(int sq) const {
  auto it = PieceMap.find(sq);
  return it == PieceMap.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------ set-up

void CChess::StartGame(const board::GameInfo& gameInfo, std::optional<std::vector<int>> mvList) {
  GameInfo = gameInfo;
  EnsureSeats();
  // A resumed game passes a move list, even an empty one, and so starts without the effect and
  // sound.
  if (IsOnline() && !mvList) {
    CChessRes::SpawnFx(res.fxStart);
    CChessRes::PlaySound(res.sfxStart);
  }
  Players[0].AiDepth = GameInfo.AiDepth0;
  Players[1].AiDepth = GameInfo.AiDepth1;
  // With MySide 1 the board turns and the trays swap, so Capture1 holds the captures of the MySide
  // seat either way. Flip must be set before Restart, because AddPiece places the views by it.
  bool flip = GameInfo.MySide == 1;
  Players[0].CaptureRoot = flip ? Capture2 : Capture1;
  Players[1].CaptureRoot = flip ? Capture1 : Capture2;
  if (Board) Board->Flip = flip;
  Restart(std::move(mvList));
}

void CChess::Restart(std::optional<std::vector<int>> mvList) {
  if (!GameInfo.Record || GameInfo.Record->FEN.empty())
    ResetToDefault(std::move(mvList));
  else
    FromFEN(GameInfo.Record->FEN, std::move(mvList));
}

void CChess::ResetToDefault(std::optional<std::vector<int>> mvList) {
  FromFEN(kStartFen, std::move(mvList));
}

void CChess::FromFEN(const std::string& fen, std::optional<std::vector<int>> mvList) {
  EnsureSeats();
  StopSearch();
  Busy = false;
  Pos.ParseFen(fen.empty() ? kStartFen : fen);
  std::array<std::vector<int>, 2> captured;
  int lastMv = 0;
  if (mvList) {
    for (int mv : *mvList) {
      int src = mv & 255, dst = mv >> 8;
      // The range test stands first: a negative or oversized value would give a square outside 0
      // to 255, and legalMove must not see it.
      if (mv < 0 || mv > 0xFFFF || !engine::CChessUtil::IN_BOARD(src) ||
          !engine::CChessUtil::IN_BOARD(dst) || !Pos.legalMove(mv)) {
        Log::Warning("replayed move " + std::to_string(mv) + " is not legal here; replay stops");
        break;
      }
      // Both values are read before makeMove, which passes the turn on and puts the moving piece
      // on dst.
      int side = Pos.sdPlayer(), pc = Pos.squares(dst);
      // legalMove does not look at the mover's own king; makeMove is the step that refuses a move
      // leaving it in check.
      if (!Pos.makeMove(mv)) {
        Log::Warning("replayed move " + std::to_string(mv) + " leaves the king in check");
        break;
      }
      if (pc) captured[side].push_back(pc);
      lastMv = mv;
    }
  }
  // Views, trays and the last-move mark are complete before play starts, so
  // an engine reply never meets a half-built board.
  FlushViews();
  // The trays are filled only after FlushViews, whose Clean resets the seats. A captured piece
  // gets a view on square 0, off the board, and leaves PieceMap at once so that no square lookup
  // finds it.
  for (int side = 0; side < 2; side++) {
    for (int pc : captured[side]) {
      CChessPiece* view = AddPiece(0, pc);
      PieceMap.erase(0);
      Players[side].CapturePieceDirect(view);
    }
  }
  // Zero can stand for no move, since its squares would both be 0, which is off the board.
  if (lastMv) MarkLastMove();
  StartPlay();
  EvtStart.Trigger();
}

void CChess::FlushBoard() {
  FlushViews();
  StartPlay();
}

void CChess::FlushViews() {
  // Clean leaves the state at Prepare, so Playing is set after it; PostMove starts no clock or
  // engine in another state. The focus square is worked out before the loop because AddPiece
  // compares each square with it.
  Clean();
  State = GameState::Playing;
  firstFocusSq_ =
      FirstFocusSquare(Pos, GameInfo.Mode == GameMode::LocalPvp ? Pos.sdPlayer() : GameInfo.MySide);
  for (int sq = 0; sq < 256; sq++) {
    int pc = Pos.squares(sq);
    if (engine::CChessUtil::IN_BOARD(sq) && pc > 0) AddPiece(sq, pc);
  }
}

// Opening a turn after set-up takes the same path as finishing a ply, so EvtMove fires here too
// and a position that is already decided ends at once.
void CChess::StartPlay() { PostMove(CheckResult()); }

void CChess::Clean() {
  EnsureSeats();
  StopSearch();
  // Raised even when nothing was thinking, so that the completion of a move animation still under
  // way is dropped as well.
  generation_++;
  State = GameState::Prepare;
  Result = GameResult::None;
  WinSide = engine::SIDE_NONE;
  Busy = false;
  MarkHint(0);
  if (framework::FocusManager::TVMode && framework::TempPieceItem::Ins())
    framework::TempPieceItem::Ins()->Reset(&transform());
  if (PieceRoot) {
    auto& t = PieceRoot->transform();
    // Runs from the last child to the first, so a removal cannot shift the indexes still to be
    // visited.
    for (int i = t.childCount() - 1; i >= 0; i--) GameObject::Destroy(&t.GetChild(i)->gameObject());
  }
  PieceMap.clear();
  // In this one mode the seats keep their state when the board is cleaned.
  if (GameInfo.Mode != GameMode::DailyEndGameSnapShot) {
    Players[0].Reset();
    Players[1].Reset();
  }
}

CChessPiece* CChess::AddPiece(int sq, int pc) {
  GameObject* parent = PieceRoot ? PieceRoot.get() : &gameObject();
  CChessPiece* piece = nullptr;
  if (PiecePrefab) {
    piece = GameObject::Instantiate(*PiecePrefab, parent);
  } else {
    GameObject* o = GameObject::Create("Piece", parent);
    float size = Board ? Board->squareSizeX : 100;
    o->transform().SetSizeDelta({size, size});
    o->AddComponent<runtime::Image>();
    piece = o->AddComponent<CChessPiece>();
  }
  Vector2 at = Board ? Board->SqToPos(sq) : Vector2{};
  piece->transform().SetLocalPosition({at.x, at.y, 0});
  piece->transform().SetLocalScale(Vector3::one());
  piece->SetPiece(pc, sq);
  PieceMap[sq] = Ref<CChessPiece>(piece);
  int side = CChessPiece::Side(pc);
  if (GameInfo.FlipOpponent && side != GameInfo.MySide)
    piece->transform().SetLocalEulerAngles({0, 0, 180});
  // Only pieces a person may pick get a focus item: both sides in LocalPvp, otherwise just MySide,
  // and none while a record is viewed. The test on sq leaves out tray pieces, which are made on
  // square 0.
  if (framework::FocusManager::TVMode && sq > 0 &&
      (GameInfo.Mode == GameMode::LocalPvp || side == GameInfo.MySide) &&
      GameInfo.Mode != GameMode::ViewRecord && !CChessPiece::WatchOpen()) {
    auto* item = piece->gameObject().AddComponent<framework::FocusItem>();
    item->AngleWeight = 5;
    item->DisWeight = 95;
    item->ForceFirstFocus = sq == firstFocusSq_;
    Ref<framework::FocusItem> weak(item);
    // The forced focus is used up once the item has held it; AddMove sets it again on the piece
    // that moved.
    item->OnGetFocus.AddListener(
        [weak] {
          if (weak) weak->ForceFirstFocus = false;
        },
        item->Token());
    piece->focusItem = weak;
  }
  // The side is checked because it indexes the two seats.
  if (CChessPiece::Type(pc) == 0 && side >= 0 && side <= 1) Players[side].King = Ref(piece);
  piece->gameObject().SetActive(true);
  return piece;
}

int CChess::FirstFocusSquare(const engine::CChessPosition& pos, int side) {
  // The high four bits of a square are its rank and the low four its file: 151 is 9 * 16 + 7 and
  // 103 is 6 * 16 + 7, both on file 7. The tag is the bit that marks a piece of the side.
  int centre = side == 0 ? 151 : 103;
  int tag = side == 0 ? 8 : 16;
  if ((pos.squares(centre) & tag) != 0) return centre;
  int best = 0, bestDist = INT_MAX;
  for (int sq = 0; sq < 256; sq++) {
    if (!engine::CChessUtil::IN_BOARD(sq) || (pos.squares(sq) & tag) == 0) continue;
    int df = (sq & 15) - (centre & 15), dr = (sq >> 4) - (centre >> 4);
    int d = df * df + dr * dr;
    // The strict comparison keeps the lower square on a tie: with red pieces on 149 and 153, both
    // at squared distance 4, the result is 149. A side without pieces gives 0.
    if (d < bestDist) bestDist = d, best = sq;
  }
  return best;
}

// --------------------------------------------------------------- turn cycle

bool CChess::AcceptsLocalMove() const {
  // A depth of 0 is a person at this device and 1 or more an engine; a negative depth, as an
  // online opponent has, is neither, so both clicks and searches pass it by.
  const CChessPlayer& seat = Players[Pos.sdPlayer()];
  return State == GameState::Playing && !Busy && !thinking_ && seat.AiDepth == 0 && !seat.IsOver;
}

void CChess::OnPieceClick(CChessPiece* piece) {
  if (!piece || !AcceptsLocalMove()) return;
  CChessPlayer& seat = NowPlayer();
  if (seat.CurSelected.get() == piece || CChessPiece::Side(piece->pc) != seat.Side) return;
  CChessRes::PlaySound(res.sfxClick);
  seat.MarkSelect(piece);
  MarkHint(piece->sq);
}

void CChess::OnPointerClick(PointerEventData& event) { OnBoardClickAt(event.position); }

void CChess::OnBoardClickAt(Vector2 world) {
  if (!AcceptsLocalMove() || !NowPlayer().CurSelected || !Board) return;
  if (GameInfo.Mode == GameMode::OnlinePvp && !core::ClientLink::LoggedIn()) {
    framework::CommonTip::Show("C_CHESS_ON_BOARD_CLICK");
    return;
  }
  // The square is not range-checked here; AddMove tests both ends.
  AddMove(NowPlayer().CurSelected->sq, Board->WorldPosToSq(world), false);
}

bool CChess::AddMove(int srcSq, int dstSq, bool fromRemote) {
  if (framework::FocusManager::TVMode)
    FrameLoop::Ins().After(0.25, [] {
      if (CChess* game = CChess::Ins()) game->ResetFingerState();
    });
  if (!engine::CChessUtil::IN_BOARD(dstSq) || !engine::CChessUtil::IN_BOARD(srcSq)) return false;
  CChessPlayer& mover = NowPlayer();
  if (CChessPlayer* opp = mover.Opponent()) opp->HideMark();
  // A move packs its source in the low byte and its destination in the high byte: 151 to 135 is
  // 151 + 256 * 135 = 34711, and & 255 and >> 8 take it apart again.
  int mv = srcSq + 256 * dstSq;
  if (!Pos.legalMove(mv)) return false;
  // The view is found before the position changes, so a missing one refuses the move while both
  // still agree.
  CChessPiece* piece = PieceAt(srcSq);
  if (!piece) {
    Log::Warning("no piece view on square " + std::to_string(srcSq));
    return false;
  }
  if (!Pos.makeMove(mv)) {
    Log::Info("无法走棋");
    mover.OnCheck();
    return false;
  }
  MarkHint(0);
  if (framework::FocusManager::TVMode && piece->focusItem) piece->focusItem->ForceFirstFocus = true;
  // The verdict belongs to the position just reached and is kept until the animation ends. Busy
  // shuts out clicks and take-backs in the meantime.
  GameVerdict verdict = CheckResult();
  Busy = true;
  // An own online move is now in the position, but its view stays put and Busy stays set.
  // CChessOnline animates it when the server accepts, or takes it out of the position when
  // refused.
  if (IsOnline() && !fromRemote && SendOnlineMove) {
    SendOnlineMove(mv);
    return true;
  }
  AnimateMove(mover, *piece, dstSq, verdict);
  return true;
}

void CChess::AnimateMove(CChessPlayer& mover, CChessPiece& piece, int dstSq, GameVerdict verdict) {
  int gen = generation_;
  Ref<CChess> self(this);
  mover.MovePiece(&piece, dstSq, [self, gen, verdict] {
    if (!self || self->generation_ != gen) return;
    self->Busy = false;
    self->PostMove(verdict);
  });
}

GameVerdict CChess::CheckResult() { return engine::CheckResult(Pos, GameInfo.Mode); }

int CChess::CheckRep() { return engine::CheckRep(Pos, GameInfo.Mode).code; }

bool CChess::LostByPerpetualCheck() const {
  // The range test also keeps out a game without a winner, for which 1 - WinSide would name no
  // seat.
  if (Result != GameResult::GiveUp || WinSide < 0 || WinSide > 1) return false;
  // Every mode judges the cycle here; only the endgame of the day never does.
  engine::RepVerdict rep = engine::CheckRep(Pos, GameMode::LocalAi);
  return rep.code == 1 && rep.culprit == 1 - WinSide;
}

void CChess::PostMove(GameVerdict verdict) {
  // The position has already passed the turn on, so the side to move is the one that must answer
  // and the other seat has just moved.
  CChessPlayer& now = NowPlayer();
  CChessPlayer& mover = Players[1 - now.Side];
  EvtMove.Trigger();
  if (TotalMoves() == 1 && FirstStep) FirstStep();
  mover.CurSelected.reset();
  Result = verdict.result;
  bool ended = false;
  switch (verdict.result) {
    case GameResult::GiveUp:
      State = GameState::End;
      // A named culprit loses, so culprit 1 makes side 0 the winner. Without one, the side that
      // has just moved loses.
      WinSide = verdict.culprit == engine::SIDE_NONE ? now.Side : 1 - verdict.culprit;
      ended = true;
      break;
    case GameResult::Mate:
      State = GameState::End;
      WinSide = mover.Side;
      now.OnMate();
      ended = true;
      break;
    case GameResult::Draw:
      // Online, the end of a draw is left to the server: CChessOnline::OnFinish sets the state and
      // raises EvtGameEnd. The last line of this method holds the event back for the same reason.
      if (IsOnline()) break;
      State = GameState::End;
      WinSide = engine::SIDE_NONE;
      EvtGameEnd.Trigger();
      break;
    default:
      if (Pos.inCheck()) now.OnCheck();
      if (State == GameState::Playing && now.HasClock()) now.Timer->TurnStart();
      if (State == GameState::Playing && now.AiDepth >= 1) {
        Ref<CChess> self(this);
        GenerateAIMove([self](int mv) {
          // A move of 0 means the engine found none, and nothing is played.
          if (self && mv) self->AddMove(mv & 255, mv >> 8, false);
        });
      }
      break;
  }
  if (ended && !IsOnline()) EvtGameEnd.Trigger();
}

void CChess::StopSearch() {
  // Blocks the caller until the worker returns. The stop flag is cleared only after the join, so
  // the running search cannot miss it and the next one does not start stopped.
  if (worker_.joinable()) {
    search_->RequestStop();
    worker_.join();
  }
  search_->ClearStop();
  // An answer may already wait in the main-thread queue when the worker is joined; the new
  // generation makes it stale.
  if (thinking_) generation_++;
  thinking_ = false;
}

std::function<void(int)> CChess::BeginThinking(std::function<void(int)> callback) {
  StopSearch();
  int gen = ++generation_;
  Ref<CChess> self(this);
  thinking_ = true;
  return [self, gen, callback = std::move(callback)](int mv) {
    // A stale answer needs no join here, because StopSearch has done it. For a live one, the flag
    // is cleared and the thread joined before the callback, which may play the move and start
    // another search: AddMove leads to PostMove, and assigning to a worker_ still joinable would
    // end the program.
    if (!self || self->generation_ != gen || !self->thinking_) return;
    self->thinking_ = false;
    if (self->worker_.joinable()) self->worker_.join();
    if (callback) callback(mv);
  };
}

void CChess::GenerateAIMove(std::function<void(int)> callback) {
  auto deliver = BeginThinking(std::move(callback));
  // A scripted reply goes through the queue like a searched one, so it is delivered under the same
  // generation check. A record with no next move, or a move of 0, falls through to the search.
  if (GameInfo.Record) {
    if (auto mv = GameInfo.Record->NextMove(); mv && *mv) {
      FrameLoop::Ins().Post([deliver, m = *mv] { deliver(m); });
      return;
    }
  }
  StartSearch(NowPlayer().AiDepth, std::move(deliver));
}

bool CChess::SearchHint(int depth, std::function<void(int)> callback) {
  if (!AcceptsLocalMove()) return false;
  StartSearch(depth, BeginThinking(std::move(callback)));
  return true;
}

// Call it only with the function BeginThinking returned: that call has stopped the old worker, so
// the search's position can be overwritten and worker_ assigned.
void CChess::StartSearch(int depth, std::function<void(int)> deliver) {
  *searchPos_ = Pos;
  engine::CChessSearch* search = search_.get();
  MainThreadQueue* queue = &FrameLoop::Ins().queue();
  worker_ = std::thread([search, depth, queue, deliver] {
    int mv = search->searchMain(depth, AiTimeLimit);
    queue->Post([deliver, mv] { deliver(mv); });
  });
  // The engine's time is kept here, on the game's clock: when it is up the
  // search stops at once with the best move of its last whole depth (the
  // search itself looks at its limit only between root moves).
  Ref<CChess> self(this);
  // Keeps an old timer off a later search: if a reply arrives after 2 seconds and another search
  // starts at 5, the first timer fires at 10 and finds a different generation.
  const int gen = generation_;
  FrameLoop::Ins().After(
      AiTimeLimit / 1000.0,
      [self, gen] {
        if (self && self->generation_ == gen && self->thinking_) self->search_->RequestStop();
      },
      Token());
}

bool CChess::SeesHints() const { return GameInfo::ShowHint(); }

void CChess::MarkHint(int sq) {
  // Old marks go before any test, so a call with 0 is the way to clear them. Each is switched off
  // first and so vanishes at once, whenever its destruction takes effect.
  if (HintRoot) {
    auto& t = HintRoot->transform();
    for (int i = t.childCount() - 1; i >= 0; i--) {
      GameObject& child = t.GetChild(i)->gameObject();
      child.SetActive(false);
      GameObject::Destroy(&child);
    }
  }
  if (sq <= 0 || !HintRoot || !SeesHints()) return;
  Color tint = Pos.sdPlayer() == 0 ? Color::White() : Color{0.1f, 0.1f, 0.1f, 1};
  for (int mv : Pos.GeneratePieceMove(sq)) {
    Image* mark = nullptr;
    if (HintPrefab) {
      mark = GameObject::Instantiate(*HintPrefab, HintRoot.get());
    } else {
      GameObject* o = GameObject::Create("Hint", HintRoot.get());
      o->transform().SetSizeDelta({36, 36});
      mark = o->AddComponent<Image>();
      mark->SetSprite("art/UI", "hint");
      // With the mark out of the way of the pointer, a click on it reaches the board below, which
      // works out the same square.
      mark->SetRaycastTarget(false);
    }
    Vector2 at = Board ? Board->SqToPos(mv >> 8) : Vector2{};
    mark->transform().SetLocalPosition({at.x, at.y, 0});
    mark->SetColor(tint);
    auto* target = mark->GetComponent<CChessHintMark>();
    if (!target) target = mark->gameObject().AddComponent<CChessHintMark>();
    target->sq = mv >> 8;
    // On a television the marks are the remote's targets, captures included.
    if (framework::FocusManager::TVMode) {
      mark->SetRaycastTarget(true);
      // A mark made from the prefab may bring its own focus item, and a second must not be added.
      if (!mark->GetComponent<framework::FocusItem>()) {
        auto* item = mark->gameObject().AddComponent<framework::FocusItem>();
        item->AngleWeight = 5;
        item->DisWeight = 95;
      }
    }
    mark->gameObject().SetActive(true);
  }
}

// ---------------------------------------------------------------- take-back

bool CChess::UndoMove(int side) {
  MarkHint(0);
  if (Busy || TotalMoves() <= 0 || side < 0 || side > 1) return false;
  StopSearch();
  Busy = true;
  // The new generation is captured by the steps below, so cleaning the board during the take-back
  // cancels what is left of it.
  int gen = ++generation_;
  Ref<CChess> self(this);
  auto finish = [self, gen] {
    if (self && self->generation_ == gen) self->FinishUndo();
  };
  CChessPlayer& own = Players[side];
  CChessPlayer& opp = Players[1 - side];
  // When the side is to move, the last ply is the opponent's, so two are taken back, the
  // opponent's first: after a red and a black ply, side 0 removes black's and then red's. The turn
  // ends where it was, so the clocks are not switched. Otherwise only the side's own last ply goes
  // and the clock passes back to it.
  if (side == Pos.sdPlayer()) {
    opp.UndoMove([self, gen, side, finish] {
      if (!self || self->generation_ != gen) return;
      self->Players[side].UndoMove(finish);
    });
  } else {
    if (opp.HasClock()) opp.Timer->TurnEnd(true);
    if (own.HasClock()) own.Timer->TurnStart();
    own.UndoMove(finish);
  }
  return true;
}

void CChess::FinishUndo() {
  // Busy ends before an engine is started, or AddMove's result would meet a board still marked as
  // taking back. Playing is set again because the move taken back may have ended the game.
  Busy = false;
  State = GameState::Playing;
  MarkLastMove();
  EvtUndo.Trigger();
  // A take-back that leaves the engine to move (the engine's first move
  // taken back) must start it, or the game would wait for ever.
  if (NowPlayer().AiDepth >= 1) {
    Ref<CChess> self(this);
    GenerateAIMove([self](int mv) {
      if (self && mv) self->AddMove(mv & 255, mv >> 8, false);
    });
  }
}

void CChess::ResetFingerState() {
  if (!framework::FocusManager::TVMode) return;
  framework::FocusFinger* finger = framework::FocusFinger::Ins();
  if (!finger) return;
  // After a move the focused piece or mark may be gone: the highlight shows
  // again on whatever holds the focus now.
  if (framework::FocusItem* item = framework::FocusManager::Ins().Current())
    finger->SetData(item);
  else
    finger->gameObject().SetActive(false);
}

void CChess::MarkLastMove() {
  Players[0].HideMark();
  Players[1].HideMark();
  if (TotalMoves() <= 0) return;
  const int mv = Pos.mvList(Pos.listSize() - 1);
  // The piece already stands on the destination and its owner is the side not to move; the low
  // byte gives the square it left.
  if (CChessPiece* piece = PieceAt(mv >> 8)) Players[1 - Pos.sdPlayer()].MarkMove(piece, mv & 255);
}

void CChess::NextMove() {
  // Busy is tested before the record is asked, so a step requested during an animation takes
  // nothing from it.
  if (Busy || !GameInfo.Record) return;
  if (auto mv = GameInfo.Record->NextMove(); mv && *mv) AddMove(*mv & 255, *mv >> 8, false);
}

// ------------------------------------------------------------------- layout

void CChess::Fields(FieldVisitor& v) {
  // The quoted names are the keys handed to the visitor and need not match the members: pieceAtlas
  // fills res._pieceAtlas.
  ComponentOf<CChess>::Fields(v);
  v.Reference("Board", SlotFor(Board));
  v.Reference("PieceRoot", SlotFor(PieceRoot));
  v.Reference("HintRoot", SlotFor(HintRoot));
  v.Reference("Capture1", SlotFor(Capture1));
  v.Reference("Capture2", SlotFor(Capture2));
  v.Reference("PiecePrefab", SlotFor(PiecePrefab));
  v.Reference("RedPointPrefab", SlotFor(RedPointPrefab));
  v.Reference("MarkPrefab", SlotFor(MarkPrefab));
  v.Reference("HintPrefab", SlotFor(HintPrefab));
  v.Reference("PlaceHolderPrefab", SlotFor(PlaceHolderPrefab));
  v.Bool("isLie", isLie);
  v.String("pieceAtlas", res._pieceAtlas);
  v.String("placeHolderAtlas", res._placeHolderAtlas);
}

}  // namespace xq::board
