#pragma once

#include <memory>
#include <vector>

#include "framework/util/Singleton.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Canvas.h"
#include "runtime/tween/Tween.h"

namespace xq::framework {

// The one blocking wait overlay, shown while a request runs. Each show that
// asks for it adds its own 3 s real-time limit; the first limit that passes
// hides the overlay. The overlay is part of the scene layout and hides
// itself when it is created.
class WaitTip final : public runtime::ComponentOf<WaitTip>, public Singleton<WaitTip> {
 public:
  static constexpr const char* kTypeName = "WaitTip";
  static constexpr double kFadeIn = 0.1;
  static constexpr double kAutoClose = 3.0;

  WaitTip() = default;
  WaitTip(const WaitTip& o);

  static void Show() { Show(true); }
  static void Show(bool autoCloseWaitTip);
  static void Hide();

  bool IsShown() const;
  runtime::Ref<runtime::CanvasGroup> CanvasGroup;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowOverlay(bool autoClose);
  void HideOverlay();
  void StopAll();

  runtime::TweenPtr fade_;
  std::vector<runtime::TimerId> timers_;
};

}  // namespace xq::framework
