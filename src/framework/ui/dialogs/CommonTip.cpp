/*
 * Plays a toast on one reused instance. Show spawns the template on the tip stack if no instance
 * exists yet, then Play restarts the sequence from transparent and deactivates the object at its
 * end.
 */
#include "framework/ui/dialogs/CommonTip.h"

#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"
#include "runtime/tween/Tweens.h"

namespace xq::framework {

using runtime::Log;

CommonTip::CommonTip(const CommonTip& o) : ComponentOf<CommonTip>(o), Singleton<CommonTip>() {}

void CommonTip::Fields(runtime::FieldVisitor& v) {
  ComponentOf<CommonTip>::Fields(v);
  v.Reference("CanvasGroup", runtime::SlotFor(CanvasGroup));
  v.Reference("Content", runtime::SlotFor(Content));
}

void CommonTip::OnDestroy() {
  if (se) se->Kill();
  OnDestroyed();
}

void CommonTip::Show(const std::string& text) {
  if (!Ins()) {
    UIMod<>* tips = AppStacks::Tip();
    if (!tips) {
      Log::Error("[UI] no tip stack to show a toast on: " + text);
      return;
    }
    tips->Spawn(kTemplate);
    // The instance registers itself in Awake, so this second look tells whether the spawned
    // template really held a toast.
    if (!Ins()) {
      Log::Error(std::string("[UI] the template ") + kTemplate + " holds no toast");
      return;
    }
  }
  Ins()->Play(text);
}

void CommonTip::Play(const std::string& text) {
  gameObject().SetActive(true);
  if (Content) Content->SetText(text);
  if (CanvasGroup) CanvasGroup->SetAlpha(0);
  // Without the kill, the previous toast's last callback would hide the new text too early.
  if (se) se->Kill();
  se = runtime::MakeSequence();
  se->SetTarget(Token());
  if (CanvasGroup) {
    se->Append(runtime::TweenFade(*CanvasGroup, 1, static_cast<float>(kFadeIn)))
        .AppendInterval(static_cast<float>(kStay))
        .Append(runtime::TweenFade(*CanvasGroup, 0, static_cast<float>(kFadeOut)));
  } else {
    // Waits 0.2 + 1.2 + 0.6 = 2 s, so the toast hides at the same moment as a faded one.
    se->AppendInterval(static_cast<float>(kFadeIn + kStay + kFadeOut));
  }
  runtime::Ref<CommonTip> self(this);
  se->AppendCallback([self] {
    if (self) self->gameObject().SetActive(false);
  });
}

}  // namespace xq::framework
