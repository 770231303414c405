/*
 * Plays a tween described by a component's fields. PlayForward runs a float from 0 to 1 through
 * the engine, and its setter hands each eased share to SetValue, which mixes the end values and
 * writes the property chosen by kind. The end values are read on every step, so changing them
 * during play takes effect; timing, ease and loops are fixed when play starts. running_ holds the
 * current tween, and each new play kills the one before.
 */
#include "runtime/tween/TweenScript.h"

#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::runtime {

void RegisterTweenComponents() {
  // Runs again for every engine that is built, so a second registration has to be skipped.
  if (!ComponentRegistry::Has(TweenScript::kTypeName)) ComponentRegistry::Register<TweenScript>();
}

void TweenScript::SetValue(float s) {
  RectTransform& t = transform();
  Vector3 v = Vector3::Lerp(from, to, s);
  switch (kind) {
    case Kind::AnchorPos:
      t.SetAnchoredPosition(v.xy());
      break;
    case Kind::LocalMove:
      t.SetLocalPosition(v);
      break;
    case Kind::Scale:
      t.SetLocalScale(v);
      break;
    case Kind::LocalRotate:
      t.SetLocalEulerAngles(v);
      break;
    case Kind::Size:
      t.SetSizeDelta(v.xy());
      break;
    case Kind::Fade:
      // A CanvasGroup takes precedence over a Graphic on the same object; with neither, nothing is
      // shown.
      if (auto* g = GetComponent<CanvasGroup>())
        g->SetAlpha(v.x);
      else if (auto* gr = GetComponent<Graphic>())
        gr->SetAlpha(v.x);
      break;
    case Kind::Fill:
      if (auto* img = GetComponent<Image>()) img->SetFillAmount(v.x);
      break;
    case Kind::Color:
      if (auto* gr = GetComponent<Graphic>()) {
        Color a = fromColor, b = toColor;
        gr->SetColor({Lerp(a.r, b.r, s), Lerp(a.g, b.g, s), Lerp(a.b, b.b, s), Lerp(a.a, b.a, s)});
      }
      break;
  }
}

void TweenScript::ResetToBeginning() {
  // Killed without completing, so onFinished isn't raised.
  if (running_) running_->Kill();
  running_.reset();
  SetValue(0);
}

void TweenScript::PlayForward() {
  if (running_) running_->Kill();
  Ease e = Ease::OutQuad;
  // An unknown name is only logged; the tween plays all the same.
  if (!EaseFromName(ease, e))
    Log::Warning("[Tween] unknown ease \"" + ease + "\" on " + transform().Path());
  // The progress lives in the tween's own closure.
  auto state = std::make_shared<float>(0);
  auto tw = TweenTo<float>([state] { return *state; },
                           [this, state](const float& v) {
                             *state = v;
                             SetValue(v);
                           },
                           1.0f, duration);
  // The closures use `this`, so the token is needed: Advance drops the tween once the component is
  // gone.
  tw->SetEase(e).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaled).SetTarget(Token());
  tw->OnComplete([this] { onFinished.Invoke(); });
  running_ = tw;
}

void TweenScript::OnEnable() {
  if (!playOnEnable) return;
  ResetToBeginning();
  PlayForward();
}

void TweenScript::OnDisable() {
  // The property stays at the value last shown.
  if (running_) running_->Kill();
  running_.reset();
}

void TweenScript::OnDestroy() { OnDisable(); }

void TweenScript::Fields(FieldVisitor& v) {
  Component::Fields(v);
  // These names stand in the order of Kind's enumerators; keep both in step.
  v.Enum("kind", kind,
         {"AnchorPos", "LocalMove", "Scale", "LocalRotate", "Fade", "Size", "Fill", "Color"});
  v.Vec3("from", from);
  v.Vec3("to", to);
  v.Colour("fromColor", fromColor);
  v.Colour("toColor", toColor);
  v.Float("duration", duration);
  v.Float("delay", delay);
  v.String("ease", ease);
  v.Int("loops", loops);
  v.Enum("loopType", loopType, {"Restart", "Yoyo", "Incremental"});
  v.Bool("unscaled", unscaled);
  v.Bool("playOnEnable", playOnEnable);
}

}  // namespace xq::runtime
