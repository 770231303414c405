#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "board/CChess.h"
#include "board/DeskInfo.h"
#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "runtime/core/Lifetime.h"

namespace xq::framework {
class RPCRouter;
}

namespace xq::board {

// The board controller's exchange with the game server in online and stall
// games: it serves the push group "Game" for one controller, sends the own
// moves ("Game.AddMove") and animates them once the server accepts them,
// answers the offers, and computes a move when the server asks for one.
//
// Every value of the server is checked before use; a move that is out of
// range or not legal on the board is logged, never applied, and the desk is
// read again ("Desk.Resume"). Calls that arrive while the board is busy (an
// own move on its way or animating, a take-back, a rebuild) wait in order
// until it is idle; a rebuild from a desk state drops the waiting calls that
// arrived before the desk state's reply, which already holds them.
//
// A server's engine request is searched over a copy of the position on a
// worker thread and answered when done, so other messages keep flowing.
class CChessOnline {
 public:
  // What the game screen provides; every member may be empty.
  struct Screen {
    std::function<void()> ShowWaiting;
    std::function<void()> HideWaiting;
    // Rebuilds the board from a desk state; empty: Rebuild.
    std::function<void(std::shared_ptr<DeskInfo>)> RefreshOnline;
    // The desk's kind of match as the analytics name it ("Normal10").
    std::function<std::string()> ModeName;
    // Asks the player a yes-or-no question; empty: the shared confirm dialog
    // with the two given button texts.
    std::function<void(const std::string& text, std::function<void(bool)> answer)> Ask;
    // Tells the player something; empty: the toast.
    std::function<void(const std::string& text)> Tip;
  };

  // Serves the controller; the controller outlives this object.
  CChessOnline(CChess& chess, Screen screen);
  ~CChessOnline();
  CChessOnline(const CChessOnline&) = delete;
  CChessOnline& operator=(const CChessOnline&) = delete;

  // Registers the "Game" handlers on the router (the network's when null);
  // Unregister removes only this object's handlers.
  void Register(framework::RPCRouter* router = nullptr);
  void Unregister();

  // The own move already made in the position goes to the server (the
  // controller calls this through CChess::SendOnlineMove).
  void SendMove(int mv);

  // Reads the desk again and rebuilds the board from it.
  void Resume();

  // Sets the board from a desk state the way the game screen does: own side
  // from the desk, own seat played here and the other from the server, the
  // moves replayed, an ended desk's verdict written, both clocks restored.
  static void Rebuild(CChess& chess, board::GameInfo gameInfo, const DeskInfo& desk);

  // The member name of a kind of match ("Normal10"), as the analytics send it.
  static const char* ModeNameOf(engine::OnlineGameMode mode);

  // Calls waiting for the board to become idle.
  size_t Waiting() const { return queue_.size(); }
  // A resume or a rebuild is under way.
  bool Resuming() const { return resuming_; }
  // An engine request is being searched.
  bool Searching() const { return static_cast<bool>(aiReq_); }
  // The engine request's search object; touch it only while nothing searches.
  engine::CChessSearch& AiSearch() { return *aiSearch_; }
  // The engine request's time limit in milliseconds.
  int AiTimeLimit = CChess::AiTimeLimit;

  // Handles waiting calls while the board is idle; run every frame.
  void Pump();

 private:
  struct Waiter {
    int64_t seq;
    std::string method;
    framework::RPCReqPtr req;
  };
  struct Pending {
    int mv = 0;
    engine::GameVerdict verdict;
    int generation = 0;
    int ply = -1;  // the move's index in the game's moves
  };

  void Enqueue(std::string method, const framework::RPCReqPtr& req);
  // Drops the waiting calls received before the sequence number.
  void DropWaiting(int64_t upTo);
  bool Blocked() const;
  void Apply(const Waiter& w);
  void OnAddMove(const json::JObject& p);
  void OnFinish(const json::JObject& p);
  void OnUndo(const json::JObject& p);
  void OnOffer(bool undo);
  void RequestAIMove(const framework::RPCReqPtr& req, const json::JObject& p);
  void FinishAIMove(int mv);
  void OnMoveReply(const framework::RPCResp& resp);
  // Reads the desk again; `lost`: takeBack is an own move whose reply never
  // came, and the player is told when the desk does not hold it.
  void ResumeFor(std::optional<Pending> takeBack, std::string failText, bool lost = false);
  // Tells the player that the own move is not on the board as rebuilt.
  void TellIfNotReceived(const Pending& p);
  void TakeBack(const Pending& p, const std::string& text);
  void ShowTip(const std::string& text);
  void StopAI();
  std::string ModeName() const;
  void Send(const std::string& action, json::JObjectPtr param);

  CChess& chess_;
  Screen screen_;
  framework::RPCRouter* router_ = nullptr;
  std::deque<Waiter> queue_;
  int64_t nextSeq_ = 0;
  std::optional<Pending> pending_;
  bool resuming_ = false;
  // The engine request: its own position and search, its worker, the call.
  engine::CChessPosition aiPos_;
  std::unique_ptr<engine::CChessSearch> aiSearch_;
  std::thread aiWorker_;
  framework::RPCReqPtr aiReq_;
  runtime::Lifetime life_;
};

}  // namespace xq::board
