#pragma once

#include <functional>
#include <optional>

#include "core/items/ItemInfo.h"
#include "framework/ui/RedPoint.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::board {
class CChess;
class CChessPlayer;
}  // namespace xq::board

namespace xq::game {

// What the undo button asks of the game board. Empty entries fall back as
// their comments say.
struct UndoBtnLinks {
  // The board's game controller. Empty: the live controller.
  std::function<board::CChess*()> Chess;

  static UndoBtnLinks& Ins() {
    static UndoBtnLinks links;
    return links;
  }
  static void Reset() { Ins() = UndoBtnLinks{}; }
};

// The take-back button of the game board. Online and at a stall desk it asks
// the opponent through the server; on one device it takes back one ply at
// once; against the engine and in a puzzle it spends an undo card, bought
// from the prop shop when none is left. Its enabled look and card badge
// follow the controller's events.
//
// A card use is answered by the server, and the board may be busy by then
// (the player moved meanwhile and the engine replies): the take-back then
// waits until the board is idle, and is dropped when the game was closed or
// started again in between.
class UndoBtn : public runtime::ComponentOf<UndoBtn> {
 public:
  static constexpr const char* kTypeName = "UndoBtn";

  // Against the engine and in a puzzle: take back the moves of my side
  // (true) or of the opponent's.
  bool forMe = true;
  runtime::Ref<framework::RedPoint> redPoint;

  UndoBtn() = default;
  UndoBtn(const UndoBtn& o) : ComponentOf(o), forMe(o.forMe) {}

  static void Register();

  void onEnter();
  void refresh();
  void onGameEnd();
  void onClick();

  // The side whose moves a click takes back.
  static board::CChessPlayer* targetPlayer(board::CChess& chess, bool forMe);
  // A take-back waiting for the board to become idle.
  bool HasPendingTakeBack() const { return pending_.has_value(); }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  runtime::Button* button() const;
  void SpendCard(const core::ItemInfoPtr& card, int side, bool stat);
  // Takes back for the side now, or once the board is idle.
  void TakeBack(int side, int game);
  void RunPending();

  struct Pending {
    int side;
    int game;
  };
  std::optional<Pending> pending_;
  // Counts the games set up on the board, so that an answer for an earlier
  // game takes nothing back from a later one.
  int game_ = 0;
};

}  // namespace xq::game
