/*
 * Drives the black curtain of a scene by animating the alpha of a CanvasGroup. The static fades
 * look up the single instance, have Begin stop the running sequence and set the starting alpha,
 * then queue fades and callbacks on a new sequence and play it. Begin activates the object and the
 * last queued step deactivates it.
 */
#include "framework/ui/Black.h"

#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::Log;

// The sequence s is not copied, so a clone starts without a fade of its own.
Black::Black(const Black& o) : ComponentOf<Black>(o), Singleton<Black>(), CanvasGroup(o.CanvasGroup) {}

void Black::Fields(runtime::FieldVisitor& v) {
  ComponentOf<Black>::Fields(v);
  v.Reference("CanvasGroup", runtime::SlotFor(CanvasGroup));
}

void Black::RemapRefs(const runtime::CloneMap& m) { m.Remap(CanvasGroup); }

void Black::Awake() {
  OnCreated();
  gameObject().SetActive(false);
}

void Black::OnDestroy() {
  if (s) s->Kill();
  OnDestroyed();
}

float Black::Alpha() const { return CanvasGroup ? CanvasGroup->alpha() : 0.0f; }

void Black::SetAlpha(float a) {
  if (CanvasGroup) CanvasGroup->SetAlpha(a);
}

// Kills the previous sequence first, so that two fades never write the alpha together.
void Black::Begin(float alpha) {
  if (s) s->Kill();
  gameObject().SetActive(true);
  SetAlpha(alpha);
  s = std::make_unique<UiSequence>();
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
  auto get = [self] { return self ? self->Alpha() : 0.0f; };
  auto set = [self](float a) {
    if (self) self->SetAlpha(a);
  };
  // With a duration of 1, alpha climbs from 0 to 1 in 0.5, onFadeOut runs behind the opaque
  // curtain, and another 0.5 brings alpha back to 0.
  b->s->Fade(get, set, 1, duration / 2)
      .Call([onFadeOut] {
        if (onFadeOut) onFadeOut();
      })
      .Fade(get, set, 0, duration / 2)
      .Call([self, onFadeIn] {
        if (self) self->gameObject().SetActive(false);
        if (onFadeIn) onFadeIn();
      });
  b->s->Play(b->Token());
}

void Black::FadeIn(float duration, Action onFadeIn) {
  Black* b = Ins();
  if (!b) {
    Log::Error("[UI] no black curtain in this scene; showing without a fade");
    if (onFadeIn) onFadeIn();
    return;
  }
  // Starts opaque, so the whole duration goes to the reveal.
  b->Begin(1);
  runtime::Ref<Black> self(b);
  b->s->Fade([self] { return self ? self->Alpha() : 0.0f; },
             [self](float a) {
               if (self) self->SetAlpha(a);
             },
             0, duration)
      .Call([self, onFadeIn] {
        if (self) self->gameObject().SetActive(false);
        if (onFadeIn) onFadeIn();
      });
  b->s->Play(b->Token());
}

}  // namespace xq::framework
