/*
 * Runs the waiting overlay as two separate effects, a fade of the group and a delayed tip. Show
 * restarts both, and Hide or a disable stops them.
 */
#include "game/board/widgets/CChessWaitTip.h"

#include "runtime/scene/CloneMap.h"
#include "runtime/tween/Tweens.h"

namespace xq::game {

CChessWaitTip::CChessWaitTip(const CChessWaitTip& o) : ComponentOf(o) {}

void CChessWaitTip::StopAll() {
  if (delay_) runtime::FrameLoop::Ins().Cancel(delay_);
  delay_ = 0;
  if (fade_) fade_->Kill();
  fade_.reset();
}

void CChessWaitTip::Show() {
  StopAll();
  gameObject().SetActive(true);
  // The previous wait may have left the tip visible.
  if (Tip) Tip->SetActive(false);
  if (CanvasGroup) fade_ = runtime::TweenFade(*CanvasGroup, 1, kFadeSeconds);
  delay_ = runtime::FrameLoop::Ins().After(
      kTipDelaySeconds,
      [this] {
        // The timer has fired, so its id is dropped and StopAll will not cancel it later.
        delay_ = 0;
        if (Tip) Tip->SetActive(true);
      },
      Token(), /*unscaled=*/true);
}

void CChessWaitTip::Hide() {
  StopAll();
  // StopAll has already run, so no pending tip can appear afterwards.
  gameObject().SetActive(false);
}

void CChessWaitTip::OnDisable() {
  StopAll();
  // The next wait fades in from nothing.
  if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

void CChessWaitTip::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("CanvasGroup", runtime::SlotFor(CanvasGroup));
  v.Reference("Tip", runtime::SlotFor(Tip));
}

}  // namespace xq::game
