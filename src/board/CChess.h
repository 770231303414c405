#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/CChessBoard.h"
#include "board/CChessPiece.h"
#include "board/CChessPlayer.h"
#include "board/CChessRes.h"
#include "board/GameInfo.h"
#include "core/links/ClientEvent.h"
#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "engine/GameVerdict.h"
#include "runtime/scene/Input.h"

namespace xq::board {

// The live game on a board screen, whatever the mode: it owns the position,
// the two seats and the piece views, sets a game up from a GameInfo and a
// move list, runs the turn cycle (clicks, engine replies, verdicts, hints,
// take-backs, replay) and announces the game's life through six events.
//
// The engine never thinks on the main thread: a search runs on a worker
// thread over its own copy of the position, with one search object kept for
// the board so its hash table carries over, and its answer comes back
// through the main-thread queue. A game cleaned, closed or taken back stops
// the search and drops its answer.
class CChess : public runtime::ComponentOf<CChess>, public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "CChess";
  static constexpr int AiTimeLimit = 10000;
  static constexpr const char* kStartFen =
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

  // The most recently created controller that still lives, or null.
  static CChess* Ins();

  static inline board::GameInfo GameInfo;
  static const core::ClientEvent EvtEnter;
  static const core::ClientEvent EvtStart;
  static const core::ClientEvent EvtRestart;
  static const core::ClientEvent EvtMove;
  static const core::ClientEvent EvtUndo;
  static const core::ClientEvent EvtGameEnd;

  // Set in the layout.
  CChessRes res;
  runtime::Ref<CChessBoard> Board;
  runtime::Ref<runtime::GameObject> PieceRoot;
  runtime::Ref<runtime::GameObject> HintRoot;
  runtime::Ref<runtime::GameObject> Capture1;
  runtime::Ref<runtime::GameObject> Capture2;
  runtime::Ref<CChessPiece> PiecePrefab;
  runtime::Ref<runtime::GameObject> RedPointPrefab;
  runtime::Ref<runtime::Image> MarkPrefab;
  runtime::Ref<runtime::Image> HintPrefab;
  runtime::Ref<runtime::Image> PlaceHolderPrefab;
  bool isLie = false;

  // Built at run time.
  engine::CChessPosition Pos;
  std::array<CChessPlayer, 2> Players;
  std::map<int, runtime::Ref<CChessPiece>> PieceMap;
  bool Busy = false;
  engine::GameState State = engine::GameState::Prepare;
  engine::GameResult Result = engine::GameResult::None;
  int WinSide = engine::SIDE_NONE;

  CChess();
  CChess(const CChess& o);
  ~CChess() override;

  void StartGame(const board::GameInfo& gameInfo, std::optional<std::vector<int>> mvList);
  void Restart(std::optional<std::vector<int>> mvList = std::nullopt);
  void ResetToDefault(std::optional<std::vector<int>> mvList);
  // Sets up the position and replays the moves; the replay stops at the
  // first move that is off the board or not legal there.
  void FromFEN(const std::string& fen, std::optional<std::vector<int>> mvList);
  void FlushBoard();
  void Clean();
  CChessPiece* AddPiece(int sq, int pc);

  CChessPlayer& MyPlayer() { return Players[GameInfo.MySide == 1 ? 1 : 0]; }
  CChessPlayer& NowPlayer() { return Players[Pos.sdPlayer()]; }
  CChessPlayer* Winner() { return WinSide < 0 ? nullptr : &Players[WinSide]; }
  int TotalMoves() const { return Pos.listSize() - 1; }
  bool isVerticalPlacement() const;
  // The plies played on this board, oldest first.
  std::vector<int> PlayedMoves() const;
  // The view on a square, or null.
  CChessPiece* PieceAt(int sq) const;

  // The turn cycle.
  void OnPieceClick(CChessPiece* piece);
  void OnPointerClick(runtime::PointerEventData& event) override;
  void OnBoardClickAt(runtime::Vector2 world);
  // False when the move was refused.
  bool AddMove(int srcSq, int dstSq, bool fromRemote);
  void PostMove(engine::GameVerdict verdict);
  engine::GameVerdict CheckResult();
  int CheckRep();
  void GenerateAIMove(std::function<void(int)> callback);
  void MarkHint(int sq);
  // False when nothing was taken back (busy or no move).
  bool UndoMove(int side);
  bool UndoLastMove() { return UndoMove(1 - Pos.sdPlayer()); }
  void NextMove();
  void ResetFingerState();
  // A GiveUp is a resignation or a lost perpetual check; the position tells
  // which: the loser gave every check of a thrice repeated cycle.
  bool LostByPerpetualCheck() const;

  // The engine's choice for a person's hint at the given depth, searched
  // like a reply but never played by the controller: the callback gets it on
  // the main thread unless the game moved on. False (nothing started) unless
  // a person here may move now.
  bool SearchHint(int depth, std::function<void(int)> callback);
  // The board's one search object; touch it only while nothing thinks.
  engine::CChessSearch& Search() { return *search_; }
  // An engine search (or a scripted reply) is on its way.
  bool Thinking() const { return thinking_; }
  // Stops a running search and drops its answer; waits for the worker.
  void StopSearch();
  // Whether a person at this device may move now.
  bool AcceptsLocalMove() const;
  // The square the television focus starts on for a side: its centre pawn's
  // point (151 red, 103 black), else its piece nearest to that point.
  static int FirstFocusSquare(const engine::CChessPosition& pos, int side);
  // Sends an own online move to the server instead of animating it; set by
  // the server exchange.
  using OnlineMoveSender = std::function<void(int mv)>;
  static inline OnlineMoveSender SendOnlineMove;
  // Called once a game's first ply has been played on a live board (the
  // board's per-mode hook); empty: nothing.
  static inline std::function<void()> FirstStep;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The server exchange animates an accepted own move and takes back a
  // refused one.
  friend class CChessOnline;
  void EnsureSeats();
  void FlushViews();
  void StartPlay();
  void AnimateMove(CChessPlayer& mover, CChessPiece& piece, int dstSq, engine::GameVerdict verdict);
  void FinishUndo();
  // The selection and last-move marks of the move now last, or none.
  void MarkLastMove();
  bool IsOnline() const;
  // Stops any search and starts thinking under a new generation; the result
  // runs the callback once, on the main thread, unless the generation moved on.
  std::function<void(int)> BeginThinking(std::function<void(int)> callback);
  void StartSearch(int depth, std::function<void(int)> deliver);
  bool SeesHints() const;

  std::unique_ptr<engine::CChessPosition> searchPos_;
  std::unique_ptr<engine::CChessSearch> search_;
  std::thread worker_;
  bool thinking_ = false;
  // Raised by every clean, take-back and stop: an answer or animation
  // completion of an older generation is dropped.
  int generation_ = 0;
  bool seatsReady_ = false;
  int firstFocusSq_ = 0;
};

}  // namespace xq::board
