/*
 * Fades a full-screen curtain through a single tween sequence held in s. The static calls look up
 * the scene's instance, Begin kills the running sequence and sets the starting alpha, and the
 * fades and the caller's actions are then appended to a fresh one. Begin has to come first,
 * because the callers append to the s it creates.
 */
#include "framework/ui/dialogs/Black.h"

#include "runtime/core/Log.h"
#include "runtime/tween/Tweens.h"

namespace xq::framework {

using runtime::Log;

// Only the component base is copied. CanvasGroup and s start empty, so a copy can't kill its
// source's fade.
Black::Black(const Black& o) : ComponentOf<Black>(o), Singleton<Black>() {}

void Black::Fields(runtime::FieldVisitor& v) {
  ComponentOf<Black>::Fields(v);
  v.Reference("CanvasGroup", runtime::SlotFor(CanvasGroup));
}

void Black::Awake() {
  OnCreated();
  gameObject().SetActive(false);
}

void Black::OnDestroy() {
  if (s) s->Kill();
  OnDestroyed();
}

void Black::SetAlpha(float a) {
  if (CanvasGroup) CanvasGroup->SetAlpha(a);
}

runtime::TweenPtr Black::FadeTo(float alpha, float duration) {
  if (CanvasGroup) return runtime::TweenFade(*CanvasGroup, alpha, duration);
  // The wait lasts as long as the fade would, so the actions keep their timing without a group.
  return runtime::MakeSequence()->AppendInterval(duration).shared_from_this();
}

void Black::Begin(float alpha) {
  if (s) s->Kill();
  gameObject().SetActive(true);
  SetAlpha(alpha);
  s = runtime::MakeSequence();
  s->SetTarget(Token());
}

// Without a curtain in the scene the actions still run, at once and in
// order, so that the switch they carry is never lost.
void Black::FadeOutIn(float duration, Action onFadeOut, Action onFadeIn) {
  Black* b = Ins();
  if (!b) {
    Log::Error("[UI] no black curtain in this scene; switching without a fade");
    if (onFadeOut) onFadeOut();
    if (onFadeIn) onFadeIn();
    return;
  }
  b->Begin(0);
  runtime::Ref<Black> self(b);
  // With a duration of 1, onFadeOut runs at 0.5 and onFadeIn at 1.
  b->s->Append(b->FadeTo(1, duration / 2))
      .AppendCallback([onFadeOut] {
        if (onFadeOut) onFadeOut();
      })
      .Append(b->FadeTo(0, duration / 2))
      .AppendCallback([self, onFadeIn] {
        // Hiding comes before onFadeIn, so an onFadeIn that starts another fade doesn't have its
        // curtain switched off afterwards.
        if (self) self->gameObject().SetActive(false);
        if (onFadeIn) onFadeIn();
      });
}

void Black::FadeIn(float duration, Action onFadeIn) {
  Black* b = Ins();
  if (!b) {
    Log::Error("[UI] no black curtain in this scene; showing without a fade");
    if (onFadeIn) onFadeIn();
    return;
  }
  b->Begin(1);
  runtime::Ref<Black> self(b);
  b->s->Append(b->FadeTo(0, duration)).AppendCallback([self, onFadeIn] {
    if (self) self->gameObject().SetActive(false);
    if (onFadeIn) onFadeIn();
  });
}

}  // namespace xq::framework
