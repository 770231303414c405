/*
 * Makes ready-to-run tweens for common component properties. Each factory wraps a getter and a
 * setter around one property and passes them to Bind, which registers the tween with the engine
 * and ties it to the component. The property isn't read until the tween first plays, so a delayed
 * tween starts from the value found then. ShakeRotation differs: its motion has no end value, so
 * it uses a Tween subclass of its own.
 */
#include "runtime/tween/Tweens.h"

#include <cmath>
#include <random>

namespace xq::runtime {

namespace {
// The accessors hold the component by reference, so binding its token is what keeps Advance from
// calling them after it is destroyed.
template <class T>
TweenPtr Bind(Component& target, std::function<T()> get, std::function<void(const T&)> set, T to,
              float d) {
  auto t = TweenTo<T>(std::move(get), std::move(set), to, d);
  t->SetTarget(target.Token());
  return t;
}
}  // namespace

TweenPtr TweenLocalMove(RectTransform& t, Vector3 to, float d) {
  return Bind<Vector3>(
      t, [&t] { return t.localPosition(); }, [&t](const Vector3& v) { t.SetLocalPosition(v); }, to,
      d);
}
// Reads the whole position on each step and replaces only x, so a tween of y can run on the same
// object at the same time.
TweenPtr TweenLocalMoveX(RectTransform& t, float x, float d) {
  return Bind<float>(
      t, [&t] { return t.localPosition().x; },
      [&t](const float& v) {
        auto p = t.localPosition();
        p.x = v;
        t.SetLocalPosition(p);
      },
      x, d);
}
TweenPtr TweenLocalMoveY(RectTransform& t, float y, float d) {
  return Bind<float>(
      t, [&t] { return t.localPosition().y; },
      [&t](const float& v) {
        auto p = t.localPosition();
        p.y = v;
        t.SetLocalPosition(p);
      },
      y, d);
}
TweenPtr TweenMove(RectTransform& t, Vector3 to, float d) {
  return Bind<Vector3>(
      t, [&t] { return t.position(); }, [&t](const Vector3& v) { t.SetPosition(v); }, to, d);
}
TweenPtr TweenAnchorPos(RectTransform& t, Vector2 to, float d) {
  return Bind<Vector2>(
      t, [&t] { return t.anchoredPosition(); },
      [&t](const Vector2& v) { t.SetAnchoredPosition(v); }, to, d);
}
TweenPtr TweenAnchorPosX(RectTransform& t, float x, float d) {
  return Bind<float>(
      t, [&t] { return t.anchoredPosition().x; },
      [&t](const float& v) {
        // The other coordinate is read afresh here, so changes made to it during the tween are
        // kept.
        t.SetAnchoredPosition({v, t.anchoredPosition().y});
      },
      x, d);
}
TweenPtr TweenAnchorPosY(RectTransform& t, float y, float d) {
  return Bind<float>(
      t, [&t] { return t.anchoredPosition().y; },
      [&t](const float& v) {
        t.SetAnchoredPosition({t.anchoredPosition().x, v});
      },
      y, d);
}
TweenPtr TweenScale(RectTransform& t, Vector3 to, float d) {
  return Bind<Vector3>(
      t, [&t] { return t.localScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); }, to, d);
}
TweenPtr TweenScale(RectTransform& t, float uniform, float d) {
  return TweenScale(t, {uniform, uniform, uniform}, d);
}
TweenPtr TweenLocalRotate(RectTransform& t, Vector3 to, float d) {
  // Angles are mixed as plain numbers, not along the shorter way round: from 350 to 10 the turn
  // passes through 180.
  return Bind<Vector3>(
      t, [&t] { return t.localEulerAngles(); },
      [&t](const Vector3& v) { t.SetLocalEulerAngles(v); }, to, d);
}
TweenPtr TweenRotate(RectTransform& t, Vector3 to, float d) {
  return Bind<Vector3>(
      t, [&t] { return t.eulerAngles(); }, [&t](const Vector3& v) { t.SetEulerAngles(v); }, to, d);
}
TweenPtr TweenSizeDelta(RectTransform& t, Vector2 to, float d) {
  return Bind<Vector2>(
      t, [&t] { return t.sizeDelta(); }, [&t](const Vector2& v) { t.SetSizeDelta(v); }, to, d);
}
TweenPtr TweenFade(CanvasGroup& g, float a, float d) {
  return Bind<float>(
      g, [&g] { return g.alpha(); }, [&g](const float& v) { g.SetAlpha(v); }, a, d);
}
TweenPtr TweenFade(Graphic& g, float a, float d) {
  // Writes only the alpha, so the other channels may change meanwhile.
  return Bind<float>(
      g, [&g] { return g.color().a; }, [&g](const float& v) { g.SetAlpha(v); }, a, d);
}
TweenPtr TweenColor(Graphic& g, Color to, float d) {
  // Covers all four channels, alpha included; together with a TweenFade on the same graphic, the
  // one run later in the frame decides the alpha.
  return Bind<Color>(
      g, [&g] { return g.color(); }, [&g](const Color& c) { g.SetColor(c); }, to, d);
}
TweenPtr TweenFillAmount(Image& img, float to, float d) {
  return Bind<float>(
      img, [&img] { return img.fillAmount(); }, [&img](const float& v) { img.SetFillAmount(v); },
      to, d);
}
TweenPtr TweenValue(Scrollbar& bar, float to, float d) {
  return Bind<float>(
      bar, [&bar] { return bar.value(); }, [&bar](const float& v) { bar.SetValue(v); }, to, d);
}
TweenPtr TweenValue(Slider& s, float to, float d) {
  return Bind<float>(
      s, [&s] { return s.value(); }, [&s](const float& v) { s.SetValue(v); }, to, d);
}

namespace {

// Rotation offsets of a shake, laid out in advance so each run is the same.
class Shake final : public Tween {
 public:
  Shake(RectTransform& t, float duration, Vector3 strength, int vibrato, float randomness,
        bool fadeOut)
      : t_(t), strength_(strength), fadeOut_(fadeOut) {
    duration_ = duration > 0 ? duration : 0;
    // About vibrato points per second: 10 over 0.5 s gives 5. At least one is needed, since Render
    // indexes the list even for a very short shake.
    int n = std::max(1, static_cast<int>(std::lround(vibrato * duration_)));
    // The fixed seed gives equal arguments the same path on every run.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> spread(-randomness, randomness);
    float angle = 0;
    for (int i = 0; i < n; i++) {
      // With randomness 0 the angles are 180, 360, 540, so x swings -1, 1, -1. The spread, in
      // degrees, breaks up that regularity.
      angle += 180 + spread(rng);  // roughly alternating sides
      float r = angle * 3.14159265f / 180;
      points_.push_back({std::cos(r), std::sin(r), std::cos(r * 0.5f)});
    }
    // Replaces the default OutQuad, so the points are passed at an even pace unless the caller
    // sets another ease.
    ease_ = Ease::Linear;
  }

 protected:
  // Offsets are added to this rotation, not to the current one, so they don't build up from frame
  // to frame.
  void Capture() override { origin_ = t_.localEulerAngles(); }
  void Render(float t, bool, int) override {
    // Ends exactly on the captured rotation; without fadeOut the last point would otherwise leave
    // an offset behind.
    if (duration_ <= 0 || t >= duration_) {
      t_.SetLocalEulerAngles(origin_);
      return;
    }
    float share = Eased(t / duration_);
    // With 5 points and a share of 0.5, pos is 2.5: i is 2, f is 0.5, and the result lies halfway
    // between points_[1] and points_[2].
    float pos = share * static_cast<float>(points_.size());
    // At a share of 1 pos equals the number of points, so the index is held at the last one.
    size_t i = std::min(points_.size() - 1, static_cast<size_t>(pos));
    float f = pos - static_cast<float>(i);
    // The first stretch starts from no offset, so the shake begins without a jump. The reference
    // keeps the temporary alive until the end of Render.
    const Vector3& a = i == 0 ? Vector3{} : points_[i - 1];
    const Vector3& b = points_[i];
    float fade = fadeOut_ ? 1 - share : 1;
    Vector3 p = Vector3::Lerp(a, b, f);
    t_.SetLocalEulerAngles({origin_.x + p.x * strength_.x * fade,
                            origin_.y + p.y * strength_.y * fade,
                            origin_.z + p.z * strength_.z * fade});
  }

 private:
  RectTransform& t_;
  Vector3 strength_;
  bool fadeOut_;
  Vector3 origin_;
  std::vector<Vector3> points_;
};

}  // namespace

TweenPtr ShakeRotation(RectTransform& t, float duration, Vector3 strength, int vibrato,
                       float randomness, bool fadeOut) {
  // Built directly rather than through TweenTo, so the binding and the Add to the engine have to
  // be done here.
  auto s = std::make_shared<Shake>(t, duration, strength, vibrato, randomness, fadeOut);
  s->SetTarget(t.Token());
  TweenEngine::Ins().Add(s);
  return s;
}

}  // namespace xq::runtime
