#pragma once

// Ready-made tweens of scene objects and widgets. Each starts on the next
// frame, is bound to the component it animates (dropped untouched when that
// is destroyed) and eases OutQuad unless told otherwise.

#include "runtime/scene/Canvas.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/widgets/Widgets.h"
#include "runtime/tween/Tween.h"

namespace xq::runtime {

TweenPtr TweenLocalMove(RectTransform& t, Vector3 to, float duration);
TweenPtr TweenLocalMoveX(RectTransform& t, float x, float duration);
TweenPtr TweenLocalMoveY(RectTransform& t, float y, float duration);
// World position (screen pixels, y upwards).
TweenPtr TweenMove(RectTransform& t, Vector3 to, float duration);
TweenPtr TweenAnchorPos(RectTransform& t, Vector2 to, float duration);
TweenPtr TweenAnchorPosX(RectTransform& t, float x, float duration);
TweenPtr TweenAnchorPosY(RectTransform& t, float y, float duration);
TweenPtr TweenScale(RectTransform& t, Vector3 to, float duration);
TweenPtr TweenScale(RectTransform& t, float uniform, float duration);
// Rotations interpolate the angles themselves, so 0 to 720 turns twice and a
// custom curve can pass through any angle on the way.
TweenPtr TweenLocalRotate(RectTransform& t, Vector3 eulerTo, float duration);
TweenPtr TweenRotate(RectTransform& t, Vector3 eulerTo, float duration);
TweenPtr TweenSizeDelta(RectTransform& t, Vector2 to, float duration);
TweenPtr TweenFade(CanvasGroup& g, float alpha, float duration);
TweenPtr TweenFade(Graphic& g, float alpha, float duration);
TweenPtr TweenColor(Graphic& g, Color to, float duration);
TweenPtr TweenFillAmount(Image& img, float to, float duration);
TweenPtr TweenValue(Scrollbar& bar, float to, float duration);
TweenPtr TweenValue(Slider& slider, float to, float duration);
// Shakes the local rotation around where it is: `vibrato` shakes per second
// of up to `strength` degrees per axis, in directions that vary by up to
// `randomness` degrees, fading out when asked; it ends where it started.
// The directions come from a fixed seed, so a shake repeats exactly.
TweenPtr ShakeRotation(RectTransform& t, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

}  // namespace xq::runtime
