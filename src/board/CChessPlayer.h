#pragma once

#include <functional>
#include <memory>

#include "board/CChessPiece.h"
#include "engine/CChessTimer.h"
#include "runtime/scene/GameObject.h"

namespace xq::board {

// One seat at the board: who plays the side, its selection and last-move
// marks, the tray of the pieces it has taken, its moves, captures and
// take-backs, check and mate, and its clock. It reaches the board through
// the live controller.
class CChessPlayer {
 public:
  static constexpr int PlaceHolderType[6] = {4, 3, 2, 1, 5, 6};
  static constexpr float PlaceHolderWidth = 100;

  int Side = 0;
  int AiDepth = 0;
  runtime::Ref<CChessPiece> King;
  bool IsOver = false;
  runtime::Ref<CChessPiece> CurSelected;
  runtime::Ref<runtime::GameObject> SelectMark1;
  runtime::Ref<runtime::GameObject> SelectMark2;
  runtime::Ref<runtime::GameObject> CaptureRoot;
  bool isLie = false;
  runtime::Rect rect;
  std::unique_ptr<engine::CChessTimer> Timer;

  CChessPlayer() = default;
  // Takes the tray's rectangle and makes both marks under the controller.
  void Init(int side, runtime::GameObject* tray);

  bool IsMe() const;
  CChessPlayer* Opponent() const;
  int Step() const;
  // +1 for the seat drawn at the bottom, -1 for the top.
  int UpDir() const;
  // Whether the clock has a rule (online and stall games).
  bool HasClock() const { return Timer && Timer->Option().has_value(); }

  void Reset();
  void MarkSelect(CChessPiece* piece);
  void MarkMove(CChessPiece* piece, int srcSq);
  void HideMark();
  void MovePiece(CChessPiece* piece, int dstSq, std::function<void()> completion);
  void CapturePiece(CChessPiece* enemy, std::function<void()> completion);
  void CapturePieceDirect(CChessPiece* enemy);
  void DelCapturePiece(int pieceType);
  void UndoMove(std::function<void()> completion);
  void PlayMoveSnd(bool capture);
  void OnCheck();
  void OnMate();

  // The tray's pieces of a type and their count as the badges show it.
  CChessPiece* TrayPiece(int pieceType) const;
  int TrayCount(int pieceType) const;
  int TrayTotal() const;
  // The badge number of a tray piece: 1 without a badge.
  static int BadgeCount(const CChessPiece& piece);

 private:
  // Where a captured piece of this type sits along the tray axis, or false
  // for a type without a slot.
  bool SlotPosition(int pieceType, float& along) const;
  float SlotAlong(int slot) const;
  bool IsCapture1() const;
  void CountOn(CChessPiece& trayPiece, bool pulse);
  void PlaceInTray(CChessPiece& enemy, float along);
};

}  // namespace xq::board
