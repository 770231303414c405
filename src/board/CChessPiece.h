#pragma once

#include <functional>
#include <string>

#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"

namespace xq::core {
class ClientEvent;
}

namespace xq::framework {
class FocusItem;
}

namespace xq::board {

class CChessPlayer;

// The view of one piece: its picture, its square, its animated moves and its
// pointer filter. Only pieces of the side to move take hits, so a click on
// an enemy piece reaches the board underneath and becomes a capture.
class CChessPiece : public runtime::ComponentOf<CChessPiece>, public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "CChessPiece";

  runtime::Ref<runtime::Image> Image;
  int pc = 0;
  int sq = 0;
  bool isBeEaten = false;
  runtime::Ref<framework::FocusItem> focusItem;

  // The watch screen's state as the piece views read it; the watch screen
  // (a higher layer) fills it in while it is open.
  struct WatchState {
    // Fired after the spectator turns the board.
    const core::ClientEvent* IsEnlargeEvent = nullptr;
    std::function<bool()> IsOpen;      // a watch screen exists
    std::function<bool()> isExchange;  // the spectator has turned the board
    std::function<bool()> isStart;     // the watch screen restarts a watched game
  };
  static WatchState& Watch();
  static bool WatchOpen() { return Watch().IsOpen && Watch().IsOpen(); }
  static bool WatchExchanged() { return WatchOpen() && Watch().isExchange && Watch().isExchange(); }

  // "r"/"b" by the side tag, then k, a, b, n, r, c, p by the type.
  static std::string SpriteName(int pc);
  static int Type(int pc) { return pc & 7; }
  static int Side(int pc) { return (pc >> 3) - 1; }

  // The seat of this piece's side on the live board, or null.
  CChessPlayer* Player() const;

  void SetPiece(int pc, int sq);
  void SetPiece(int pc, int sq, const std::string& atlas);
  // Shows another sprite of the piece's atlas (the mated king's picture).
  void SetSprite(const std::string& name);
  void OffBoard();
  // Animated move: lift, slide to the square, set down, then the completion.
  void MoveTo(int dstSq, std::function<void()> completion);
  // Whether the piece takes a pointer hit now.
  bool PointerFilter() const;

  void OnPointerClick(runtime::PointerEventData&) override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnWatchTurned();
  std::string atlas_;
  uint64_t watchListener_ = 0;
};

}  // namespace xq::board
