#pragma once

#include <functional>
#include <memory>

#include "framework/util/Singleton.h"
#include "runtime/scene/Canvas.h"
#include "runtime/tween/Tween.h"

namespace xq::framework {

// The black curtain for switching boards and games. A new fade kills the
// running one, whose pending actions then never run. The curtain is part of
// the scene layout and hides itself when it is created.
class Black final : public runtime::ComponentOf<Black>, public Singleton<Black> {
 public:
  static constexpr const char* kTypeName = "Black";
  using Action = std::function<void()>;

  Black() = default;
  Black(const Black& o);

  // Black in over duration/2, onFadeOut, black out over duration/2, then
  // hidden and onFadeIn.
  static void FadeOutIn(float duration, Action onFadeOut = nullptr, Action onFadeIn = nullptr);
  // Starts fully black and clears over duration, then hidden and onFadeIn.
  static void FadeIn(float duration, Action onFadeIn = nullptr);

  runtime::Ref<runtime::CanvasGroup> CanvasGroup;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Begin(float alpha);
  void SetAlpha(float a);
  // A fade of the curtain to alpha, or a plain wait when it has no group.
  runtime::TweenPtr FadeTo(float alpha, float duration);

  runtime::SequencePtr s;
};

}  // namespace xq::framework
