/*
 * Show and resume hooks that add an entrance effect to a screen: UIFadeIn fades through Black,
 * TweenOnUIShow replays the object's tween scripts.
 */
#include "framework/ui/UIFadeIn.h"

#include "framework/ui/dialogs/Black.h"
#include "runtime/tween/TweenScript.h"

namespace xq::framework {

void UIFadeIn::OnUIShow(const UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  if (!onlyOnResume) Black::FadeIn(kDuration);
}

void UIFadeIn::OnUIResume(bool fromCover) {
  UIBehaviour::OnUIResume(fromCover);
  // Returning from an overlay does not fade, whatever onlyOnResume says.
  if (fromCover) Black::FadeIn(kDuration);
}

void UIFadeIn::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Bool("onlyOnResume", onlyOnResume);
}

void TweenOnUIShow::OnUIShow(const UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  for (auto* t : gameObject().GetComponents<runtime::TweenScript>()) {
    // Rewound first, so a screen shown again plays from the start.
    t->ResetToBeginning();
    t->PlayForward();
  }
}

}  // namespace xq::framework
