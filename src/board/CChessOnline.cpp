#include "board/CChessOnline.h"

#include <climits>
#include <cmath>
#include <utility>

#include "core/audio/StatEvent.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "engine/CChessUtil.h"
#include "engine/GameVerdict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::board {

using engine::GameResult;
using engine::GameState;
using framework::LocalizedUtil;
using json::JObject;
using json::JObjectPtr;
using runtime::Log;

namespace {

constexpr const char* kGroup = "Game";
constexpr float kResumeFade = 0.6f;

// A whole number within [lo, hi], or none for anything else (missing, text,
// a fraction, out of range).
std::optional<int64_t> ReadInt(const json::JTokenPtr& t, int64_t lo, int64_t hi) {
  if (!t || !t->IsNumber()) return std::nullopt;
  std::optional<double> d = t->GetDouble();
  std::optional<int64_t> v = t->GetLong();
  if (!d || !v || std::floor(*d) != *d || static_cast<double>(*v) != *d) return std::nullopt;
  if (*v < lo || *v > hi) return std::nullopt;
  return v;
}

// A move of the server on the board's grid: range-checked, both squares on
// the board.
std::optional<int> ReadMove(const json::JTokenPtr& t) {
  std::optional<int64_t> mv = ReadInt(t, 1, 0xFFFF);
  if (!mv) return std::nullopt;
  int src = static_cast<int>(*mv & 255), dst = static_cast<int>(*mv >> 8);
  if (!engine::CChessUtil::IN_BOARD(src) || !engine::CChessUtil::IN_BOARD(dst)) return std::nullopt;
  return static_cast<int>(*mv);
}

// Whether the move is legal for the side to move: a pseudo-legal move that
// does not leave its own king attacked. The position is left as it was.
bool Playable(engine::CChessPosition& pos, int mv) {
  if (!pos.legalMove(mv) || !pos.makeMove(mv)) return false;
  pos.UndoMakeMove();
  return true;
}

bool HasLegalMove(engine::CChessPosition& pos) {
  for (int mv : pos.GenerateMoves())
    if (Playable(pos, mv)) return true;
  return false;
}

JObjectPtr ModeParam(const std::string& mode) {
  JObjectPtr p = JObject::New();
  p->Add("模式", mode);
  return p;
}

}  // namespace

CChessOnline::CChessOnline(CChess& chess, Screen screen)
    : chess_(chess),
      screen_(std::move(screen)),
      aiSearch_(std::make_unique<engine::CChessSearch>(aiPos_, 16)) {
  runtime::OwnerToken me = life_.Token();
  CChess::SendOnlineMove = [this, me](int mv) {
    if (!me.expired()) SendMove(mv);
  };
  runtime::FrameLoop::Ins().AddCallback(
      runtime::FramePhase::Update,
      [this, me] {
        if (!me.expired()) Pump();
      },
      me);
}

CChessOnline::~CChessOnline() {
  StopAI();
  // The handlers go with this object's token; the router may be gone already.
  router_ = nullptr;
  CChess::SendOnlineMove = nullptr;
}

void CChessOnline::Register(framework::RPCRouter* router) {
  Unregister();
  router_ = router ? router : &core::INetworkReq::Current().Router();
  auto on = [this](const char* method) {
    std::string name = method;
    return [this, name](const framework::RPCReqPtr& req) { Enqueue(name, req); };
  };
  router_->Register(kGroup, life_.Token(),
                    {{"OnAddMove", on("OnAddMove")},
                     {"OnFinish", on("OnFinish")},
                     {"OnRequestUndo", on("OnRequestUndo")},
                     {"OnRejectUndo", on("OnRejectUndo")},
                     {"OnUndo", on("OnUndo")},
                     {"OnRequestDraw", on("OnRequestDraw")},
                     {"OnRejectDraw", on("OnRejectDraw")},
                     {"RequestAIMove", on("RequestAIMove")}});
}

void CChessOnline::Unregister() {
  if (router_) router_->Remove(kGroup, life_.Token());
  router_ = nullptr;
}

std::string CChessOnline::ModeName() const {
  return screen_.ModeName ? screen_.ModeName() : std::string();
}

void CChessOnline::Send(const std::string& action, JObjectPtr param) {
  core::INetworkReq::Current().Req(action, std::move(param), false, nullptr, false, true);
}

void CChessOnline::ShowTip(const std::string& text) {
  if (screen_.Tip)
    screen_.Tip(text);
  else
    framework::CommonTip::Show(text);
}

// ------------------------------------------------------------ the waiting line

void CChessOnline::Enqueue(std::string method, const framework::RPCReqPtr& req) {
  queue_.push_back({nextSeq_++, std::move(method), req});
  Pump();
}

bool CChessOnline::Blocked() const { return chess_.Busy || resuming_ || pending_.has_value(); }

void CChessOnline::DropWaiting(int64_t upTo) {
  std::erase_if(queue_, [upTo](const Waiter& w) {
    if (w.seq >= upTo) return false;
    // A dropped engine request is still answered, so the server waits no longer.
    if (w.method == "RequestAIMove") w.req->RetError(LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
    return true;
  });
}

void CChessOnline::Pump() {
  if (pending_ && pending_->generation != chess_.generation_ && !resuming_) {
    // The board was set up again (the network module's resume after a
    // reconnect rebuilds it): the lost move went with the old board, and the
    // calls that waited for it are part of the new desk state.
    Pending lost = *pending_;
    pending_.reset();
    DropWaiting(nextSeq_);
    TellIfNotReceived(lost);
  }
  while (!queue_.empty() && !Blocked()) {
    Waiter w = std::move(queue_.front());
    queue_.pop_front();
    Apply(w);
  }
}

void CChessOnline::Apply(const Waiter& w) {
  static const JObjectPtr empty = JObject::New();
  const JObject& p = w.req->Param ? *w.req->Param : *empty;
  if (w.method == "OnAddMove") {
    OnAddMove(p);
  } else if (w.method == "OnFinish") {
    OnFinish(p);
  } else if (w.method == "OnUndo") {
    OnUndo(p);
  } else if (w.method == "OnRequestUndo") {
    OnOffer(true);
  } else if (w.method == "OnRequestDraw") {
    OnOffer(false);
  } else if (w.method == "OnRejectUndo") {
    ShowTip(LocalizedUtil::t("C_CHESS_ON_REJECT_UNDO"));
  } else if (w.method == "OnRejectDraw") {
    ShowTip(LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW"));
  } else if (w.method == "RequestAIMove") {
    RequestAIMove(w.req, p);
  }
}

// ------------------------------------------------------------------- pushes

void CChessOnline::OnAddMove(const JObject& p) {
  std::optional<int> mv = ReadMove(p.Item("mv"));
  CChessPlayer& mover = chess_.NowPlayer();
  bool fits = mv && chess_.State == GameState::Playing && mover.AiDepth < 0 &&
              chess_.PieceAt(*mv & 255) && Playable(chess_.Pos, *mv);
  if (!fits) {
    Log::Error("[Game] the server's move " + p.Item("mv")->ToString() +
               " cannot be played here; reading the desk again");
    ResumeFor(std::nullopt, "");
    return;
  }
  // The sender's total used time before its step; the running step is kept
  // and charged when the move's animation ends the turn.
  if (std::optional<int64_t> used = ReadInt(p.Item("timeUsed"), 0, INT32_MAX)) {
    if (mover.HasClock()) mover.Timer->Set(*used);
  } else {
    Log::Warning("[Game] the server's move carries no usable timeUsed: " +
                 p.Item("timeUsed")->ToString());
  }
  chess_.AddMove(*mv & 255, *mv >> 8, true);
}

void CChessOnline::OnFinish(const JObject& p) {
  std::optional<int64_t> result = ReadInt(p.Item("result"), 0, 5);
  std::optional<int64_t> winner =
      p.Item("winner")->IsNone() ? std::optional<int64_t>(-1) : ReadInt(p.Item("winner"), -1, 1);
  if (!result || !winner) {
    Log::Error("[Game] the server's finish has a bad result or winner: " + p.ToString() +
               "; reading the desk again");
    ResumeFor(std::nullopt, "");
    return;
  }
  std::vector<int> scoreChange;
  if (json::JArrayPtr a = p.Item("scoreChange")->GetArray()) {
    for (const auto& e : *a) scoreChange.push_back(static_cast<int>(e->OptLong(0)));
  }
  std::vector<std::vector<int>> coinChange;
  if (json::JArrayPtr a = p.Item("coinChange")->GetArray()) {
    for (const auto& side : *a) {
      std::vector<int> row;
      if (json::JArrayPtr r = side->GetArray())
        for (const auto& e : *r) row.push_back(static_cast<int>(e->OptLong(0)));
      coinChange.push_back(std::move(row));
    }
  }
  chess_.State = GameState::End;
  chess_.Result = static_cast<GameResult>(*result);
  chess_.WinSide = static_cast<int>(*winner);
  for (CChessPlayer& seat : chess_.Players)
    if (seat.HasClock() && seat.Timer->IsRunning()) seat.Timer->TurnEnd(false);
  CChess::EvtGameEnd.Trigger({scoreChange, coinChange});
}

void CChessOnline::OnUndo(const JObject& p) {
  std::optional<int64_t> side = ReadInt(p.Item("side"), 0, 1);
  if (!side) {
    Log::Error("[Game] the server's take-back names no side: " + p.ToString());
    ResumeFor(std::nullopt, "");
    return;
  }
  if (!chess_.UndoMove(static_cast<int>(*side))) {
    Log::Error("[Game] the server's take-back finds no move; reading the desk again");
    ResumeFor(std::nullopt, "");
  }
}

void CChessOnline::OnOffer(bool undo) {
  std::string mode = ModeName();
  (undo ? core::StatEvent::联机对战_收到悔棋 : core::StatEvent::联机对战_收到和棋)
      .Trigger(ModeParam(mode));
  runtime::OwnerToken me = life_.Token();
  auto answer = [this, me, undo, mode](bool agree) {
    if (me.expired()) return;
    const core::StatEvent& e =
        undo ? (agree ? core::StatEvent::联机对战_同意悔棋 : core::StatEvent::联机对战_拒绝悔棋)
             : (agree ? core::StatEvent::联机对战_同意和棋 : core::StatEvent::联机对战_拒绝和棋);
    JObjectPtr param = JObject::New();
    param->Add("agree", agree);
    Send(undo ? "Game.ConfirmUndo" : "Game.ConfirmDraw", param);
    e.Trigger(ModeParam(mode));
  };
  std::string text = LocalizedUtil::t(undo ? "C_CHESS_ON_REQUEST_UNDO" : "C_CHESS_ON_REQUEST_DRAW");
  if (screen_.Ask) {
    screen_.Ask(text, answer);
    return;
  }
  framework::CommonDialog::Confirm(
      text, LocalizedUtil::t("C_CHESS_ON_REQUEST_UNDO_1"),
      LocalizedUtil::t("C_CHESS_ON_REQUEST_UNDO_2"), [answer] { answer(true); },
      [answer] { answer(false); }, true);
}

// ------------------------------------------------------------ engine request

void CChessOnline::RequestAIMove(const framework::RPCReqPtr& req, const JObject& p) {
  std::optional<int64_t> side = ReadInt(p.Item("side"), 0, 1);
  std::optional<int64_t> depth = ReadInt(p.Item("depth"), INT32_MIN, INT32_MAX);
  if (!side || *side != chess_.Pos.sdPlayer() || !depth || aiReq_) {
    req->RetError(LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
    return;
  }
  aiPos_ = chess_.Pos;
  if (!HasLegalMove(aiPos_)) {
    req->RetError(LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
    return;
  }
  // The search never holds the main thread: it runs over the copy on its
  // own thread and the reply goes out when it is done.
  int d = static_cast<int>(std::max<int64_t>(1, *depth));
  int limit = AiTimeLimit;
  aiReq_ = req;
  engine::CChessSearch* search = aiSearch_.get();
  runtime::MainThreadQueue* queue = &runtime::FrameLoop::Ins().queue();
  runtime::OwnerToken me = life_.Token();
  aiWorker_ = std::thread([this, me, search, d, limit, queue] {
    int mv = search->searchMain(d, limit);
    queue->Post([this, me, mv] {
      if (!me.expired()) FinishAIMove(mv);
    });
  });
}

void CChessOnline::FinishAIMove(int mv) {
  if (aiWorker_.joinable()) aiWorker_.join();
  framework::RPCReqPtr req = std::move(aiReq_);
  aiReq_.reset();
  if (!req) return;
  engine::GameMode mode = CChess::GameInfo.Mode;
  if (!mv || !aiPos_.legalMove(mv) || !aiPos_.makeMove(mv)) {
    req->RetError(LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE"));
    return;
  }
  GameResult r = engine::CheckResult(aiPos_, mode).result;
  int rep = engine::CheckRep(aiPos_, mode).code;
  aiPos_.UndoMakeMove();
  JObjectPtr ret = JObject::New();
  ret->Add("mv", mv);
  if (r != GameResult::None || rep != 1)
    ret->Add("result", static_cast<int>(r));
  else
    ret->Add("rep", true);
  req->RetSuccess(ret);
}

void CChessOnline::StopAI() {
  if (aiWorker_.joinable()) {
    aiSearch_->RequestStop();
    aiWorker_.join();
  }
  aiSearch_->ClearStop();
  aiReq_.reset();
}

// ------------------------------------------------------------------ own move

void CChessOnline::SendMove(int mv) {
  pending_ = Pending{mv, chess_.CheckResult(), chess_.generation_, chess_.TotalMoves() - 1};
  if (screen_.ShowWaiting) screen_.ShowWaiting();
  JObjectPtr param = JObject::New();
  param->Add("mv", mv);
  param->Add("result", static_cast<int>(pending_->verdict.result));
  param->Add("v", 2);
  runtime::OwnerToken me = life_.Token();
  core::INetworkReq::Current().Req(
      "Game.AddMove", param, false,
      [this, me](const framework::RPCResp& resp) {
        if (!me.expired()) OnMoveReply(resp);
      },
      false, true);
}

void CChessOnline::OnMoveReply(const framework::RPCResp& resp) {
  if (screen_.HideWaiting) screen_.HideWaiting();
  if (!pending_) return;
  Pending p = *pending_;
  if (chess_.generation_ != p.generation) {
    // The board was set up again meanwhile; the move went with the old one.
    pending_.reset();
    TellIfNotReceived(p);
    Pump();
    return;
  }
  if (resp.Success()) {
    pending_.reset();
    int src = p.mv & 255, dst = p.mv >> 8;
    CChessPlayer& mover = chess_.Players[1 - chess_.Pos.sdPlayer()];
    JObjectPtr ret = resp.Ret ? resp.Ret->GetObject() : nullptr;
    std::optional<int64_t> used =
        ret ? ReadInt(ret->Item("timeUsed"), 0, INT32_MAX) : std::optional<int64_t>();
    if (used && mover.HasClock())
      mover.Timer->Set(*used);
    else if (!used)
      Log::Warning("[Game] the move's reply carries no usable timeUsed");
    CChessPiece* piece = chess_.PieceAt(src);
    if (!piece) {
      Log::Error("[Game] the accepted move's piece has no view; reading the desk again");
      ResumeFor(p, "");
      return;
    }
    chess_.AnimateMove(mover, *piece, dst, p.verdict);
    return;
  }
  if (resp.IsNetErr) {
    // A lost line: the network module resumes the desk after its login, once
    // per reconnect, and the board is rebuilt from it; the move stays
    // pending until then. A time-out on a live line: nothing else would read
    // the desk. The move is never sent again (the server may hold it).
    bool lineLost = resp.Error == framework::WsClient::ERR_OFFLINE;
    if (!lineLost && core::ClientLink::LoggedIn()) ResumeFor(p, resp.Error.value_or(""), true);
    return;
  }
  ResumeFor(p, resp.Error.value_or(""));
}

void CChessOnline::TellIfNotReceived(const Pending& p) {
  // The move was the ply-th of the game: it is on the rebuilt board when the
  // server received it.
  std::vector<int> played = chess_.PlayedMoves();
  if (p.ply >= 0 && static_cast<size_t>(p.ply) < played.size() &&
      played[static_cast<size_t>(p.ply)] == p.mv)
    return;
  Log::Warning("[Game] the own move " + std::to_string(p.mv) +
               " did not reach the server; the board follows the server's desk");
  ShowTip(LocalizedUtil::t("C_CHESS_MOVE_NOT_SENT"));
}

void CChessOnline::Resume() { ResumeFor(std::nullopt, ""); }

void CChessOnline::ResumeFor(std::optional<Pending> takeBack, std::string failText, bool lost) {
  if (resuming_) return;
  resuming_ = true;
  // No own move on a board that is being read again.
  chess_.Busy = true;
  runtime::OwnerToken me = life_.Token();
  core::INetworkReq::Current().Req(
      "Desk.Resume", nullptr, true,
      [this, me, takeBack, failText, lost](const framework::RPCResp& resp) {
        if (me.expired()) return;
        // Every call that came before this reply is part of its desk state.
        int64_t upTo = nextSeq_;
        std::shared_ptr<DeskInfo> desk =
            resp.Success() && resp.Ret ? DeskInfo::FromJson(*resp.Ret) : nullptr;
        if (!desk) {
          Log::Error("[Game] the desk could not be read again: " + resp.Error.value_or("bad desk"));
          resuming_ = false;
          if (takeBack) {
            pending_.reset();
            TakeBack(*takeBack, !failText.empty() ? failText : resp.Error.value_or(""));
          }
          chess_.Busy = false;
          Pump();
          return;
        }
        // The board is rebuilt at full black. Another fade started meanwhile
        // (a resume of the network module) ends this one before that point;
        // the rebuild then happens when this fade would have reached it, so
        // the board never stays waiting for the desk.
        auto done = std::make_shared<bool>(false);
        auto rebuild = [this, me, desk, upTo, done, takeBack, lost] {
          if (me.expired() || *done) return;
          *done = true;
          DropWaiting(upTo);
          pending_.reset();
          if (screen_.RefreshOnline)
            screen_.RefreshOnline(desk);
          else
            Rebuild(chess_, CChess::GameInfo, *desk);
          resuming_ = false;
          if (lost && takeBack) TellIfNotReceived(*takeBack);
          Pump();
        };
        framework::Black::FadeOutIn(kResumeFade, rebuild);
        runtime::FrameLoop::Ins().After(kResumeFade, rebuild, me);
      },
      false, true);
}

void CChessOnline::TakeBack(const Pending& p, const std::string& text) {
  if (chess_.generation_ == p.generation && chess_.TotalMoves() > 0 &&
      chess_.Pos.mvList(chess_.Pos.listSize() - 1) == p.mv) {
    // The refused move was made in the position only; its views never moved.
    chess_.Pos.UndoMakeMove();
    chess_.Busy = false;
  }
  ShowTip(text.empty() ? LocalizedUtil::t("C_CHESS_ON_BOARD_CLICK") : text);
}

const char* CChessOnline::ModeNameOf(engine::OnlineGameMode mode) {
  switch (mode) {
    case engine::OnlineGameMode::Rank:
      return "Rank";
    case engine::OnlineGameMode::Normal5:
      return "Normal5";
    case engine::OnlineGameMode::Normal10:
      return "Normal10";
    case engine::OnlineGameMode::Normal20:
      return "Normal20";
    case engine::OnlineGameMode::Friend:
      return "Friend";
    case engine::OnlineGameMode::SeasonMatch:
      return "SeasonMatch";
    case engine::OnlineGameMode::StallGame:
      return "StallGame";
  }
  return "";
}

// ------------------------------------------------------------------- rebuild

void CChessOnline::Rebuild(CChess& chess, board::GameInfo gameInfo, const DeskInfo& desk) {
  if (desk.myPlayer) gameInfo.MySide = desk.myPlayer->Side;
  gameInfo.AiDepth0 = gameInfo.MySide == 0 ? 0 : -1;
  gameInfo.AiDepth1 = gameInfo.MySide == 1 ? 0 : -1;
  chess.StartGame(gameInfo, desk.moveList.value_or(std::vector<int>{}));
  if (desk.winner != engine::SIDE_NONE) {
    chess.Result = desk.result;
    chess.State = GameState::End;
    chess.WinSide = desk.winner;
  }
  for (const auto& seat : {desk.myPlayer, desk.oppPlayer}) {
    if (!seat || seat->Side < 0 || seat->Side > 1) continue;
    CChessPlayer& p = chess.Players[seat->Side];
    if (!p.HasClock()) continue;
    bool onMove = chess.State == GameState::Playing && chess.Pos.sdPlayer() == seat->Side;
    if (onMove && seat->StepUsed <= 0)
      p.Timer->Set(seat->TimeUsed);  // its turn runs from now
    else
      p.Timer->Restore(seat->TimeUsed, onMove ? seat->StepUsed : 0);
  }
}

}  // namespace xq::board
