#pragma once

#include <functional>
#include <string>

#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"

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
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string atlas_;
};

}  // namespace xq::board
