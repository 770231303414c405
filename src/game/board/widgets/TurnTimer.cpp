/*
 * Draws the turn clock on two images: Set writes the ring's fill, the spark's angle and either the
 * red pictures or the images' own.
 */
#include "game/board/widgets/TurnTimer.h"

#include "runtime/scene/CloneMap.h"

namespace xq::game {

using runtime::Sprite;

TurnTimer::TurnTimer(const TurnTimer& o) : ComponentOf(o) {}

Sprite TurnTimer::RedRingSprite() const {
  return runtime::SpriteSheetLibrary::GetSprite(kAtlas, redRingSptName);
}

Sprite TurnTimer::RedFxSprite() const {
  return runtime::SpriteSheetLibrary::GetSprite(kAtlas, redFxSptName);
}

void TurnTimer::KeepOwn() {
  // The pictures are read once, before the first change. A later read could find a red picture and
  // keep it as the image's own.
  if (kept_) return;
  kept_ = true;
  if (ring) ownRing_ = ring->sprite();
  if (fx) ownFx_ = fx->sprite();
}

void TurnTimer::Set(float t, bool isRed) {
  KeepOwn();
  if (ring) {
    ring->SetSprite(isRed ? RedRingSprite() : ownRing_);
    ring->SetFillAmount(t);
  }
  if (fx) {
    fx->SetSprite(isRed ? RedFxSprite() : ownFx_);
    // A share of 0.25 turns the spark to -90 degrees.
    fx->transform().SetLocalEulerAngles({0, 0, -360.0f * t});
  }
}

void TurnTimer::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ring", runtime::SlotFor(ring));
  v.Reference("fx", runtime::SlotFor(fx));
  v.String("redRingSptName", redRingSptName);
  v.String("redFxSptName", redFxSptName);
}

}  // namespace xq::game
