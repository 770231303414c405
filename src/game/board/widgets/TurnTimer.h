#pragma once

#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"

namespace xq::game {

// The ring around the avatar of the player to move: its fill is the share
// of the move's time left, a spark turns with the ring's end, and both take
// their red pictures when the move runs short.
class TurnTimer : public runtime::ComponentOf<TurnTimer> {
 public:
  static constexpr const char* kTypeName = "TurnTimer";
  // The atlas holding the red pictures.
  static constexpr const char* kAtlas = "art/Menu";

  runtime::Ref<runtime::Image> ring;
  runtime::Ref<runtime::Image> fx;
  std::string redRingSptName = "d_progress_red";
  std::string redFxSptName = "d_progress_effect_red";

  TurnTimer() = default;
  TurnTimer(const TurnTimer& o);

  // t: the share of the move left (0 to 1); isRed: the red look.
  void Set(float t, bool isRed);
  // The red pictures, looked up each time they are asked for.
  runtime::Sprite RedRingSprite() const;
  runtime::Sprite RedFxSprite() const;

  void Fields(runtime::FieldVisitor& v) override;

 private:
  // The images' own pictures, kept when the red ones first replace them.
  void KeepOwn();
  bool kept_ = false;
  runtime::Sprite ownRing_, ownFx_;
};

}  // namespace xq::game
