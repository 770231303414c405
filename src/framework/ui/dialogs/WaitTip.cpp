/*
 * Shows and hides one overlay object, with a fade-in and optional time limits. The static calls
 * forward to the scene's instance, and every way of hiding, disabling or destroying it goes
 * through StopAll, so no timer or fade outlives the showing.
 */
#include "framework/ui/dialogs/WaitTip.h"

#include "runtime/core/Log.h"
#include "runtime/tween/Tweens.h"

namespace xq::framework {

using runtime::FrameLoop;
using runtime::Log;

WaitTip::WaitTip(const WaitTip& o) : ComponentOf<WaitTip>(o), Singleton<WaitTip>() {}

void WaitTip::Fields(runtime::FieldVisitor& v) {
  ComponentOf<WaitTip>::Fields(v);
  v.Reference("CanvasGroup", runtime::SlotFor(CanvasGroup));
}

void WaitTip::Awake() {
  OnCreated();
  HideOverlay();
}

void WaitTip::OnDisable() {
  StopAll();
  if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

void WaitTip::OnDestroy() {
  StopAll();
  OnDestroyed();
}

bool WaitTip::IsShown() const { return gameObject().activeSelf(); }

void WaitTip::Show(bool autoCloseWaitTip) {
  if (!Ins()) {
    Log::Error("[UI] no wait overlay in this scene");
    return;
  }
  Ins()->ShowOverlay(autoCloseWaitTip);
}

void WaitTip::Hide() {
  if (Ins()) Ins()->HideOverlay();
}

void WaitTip::ShowOverlay(bool autoClose) {
  gameObject().SetActive(true);
  // Only the fade restarts; earlier limits stay. Shows at 0 s and 2 s hide at 3 s, even if the
  // second asked for no limit.
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  if (CanvasGroup) fade_ = runtime::TweenFade(*CanvasGroup, 1, static_cast<float>(kFadeIn));
  if (autoClose) {
    runtime::Ref<WaitTip> self(this);
    timers_.push_back(FrameLoop::Ins().After(
        kAutoClose,
        [self] {
          // The firing timer's id is still in timers_, so HideOverlay cancels it along with the
          // rest.
          if (self) self->HideOverlay();
        },
        Token(), /*unscaled=*/true));
  }
}

void WaitTip::HideOverlay() {
  StopAll();
  gameObject().SetActive(false);
  // Back to clear, so the next show fades in from 0.
  if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

void WaitTip::StopAll() {
  for (auto id : timers_) FrameLoop::Ins().Cancel(id);
  timers_.clear();
  if (fade_) fade_->Kill();
  fade_ = nullptr;
}

}  // namespace xq::framework
