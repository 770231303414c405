/*
 * Switches one star slot between its two pictures and can play a short pop on the lit one. Either
 * picture may be missing.
 */
#include "lobby/rank/RankStar.h"

#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Tweens.h"

namespace xq::lobby {

using runtime::CloneMap;
using runtime::FieldVisitor;
using runtime::SlotFor;

RankStar::RankStar(const RankStar& o)
    : ComponentOf(o), grayStar(o.grayStar), lightStar(o.lightStar) {}

void RankStar::Show(bool show, bool tween) {
  if (grayStar) grayStar->SetActive(!show);
  if (!lightStar) return;
  lightStar->SetActive(show);
  // An unlit star or a call without tween stops here and leaves the scale untouched.
  if (!show || !tween) return;
  runtime::RectTransform& t = lightStar->transform();
  // The enlarged scale is set first, so the tween has a way to go: 1.2 down to 1.0.
  t.SetLocalScale({1.2f, 1.2f, 1});
  runtime::TweenScale(t, 1.0f, kPopSeconds);
}

// The argument means visible: true shows the slot, false hides it.
void RankStar::HideParent(bool show) { gameObject().SetActive(show); }

// Reads the lit picture's own flag, so hiding the slot through HideParent does not change the
// answer.
bool RankStar::Lit() const { return lightStar && lightStar->activeSelf(); }

void RankStar::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("grayStar", SlotFor(grayStar));
  v.Reference("lightStar", SlotFor(lightStar));
}

void RankStar::RemapRefs(const CloneMap& m) {
  m.Remap(grayStar);
  m.Remap(lightStar);
}

}  // namespace xq::lobby
