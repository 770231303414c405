#pragma once

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"

namespace xq::game {

// The board's overlay while an own online move waits for the server: it fades
// in at once and shows its tip only after a second of real time, so that a
// quick answer never flashes the tip.
class CChessWaitTip : public runtime::ComponentOf<CChessWaitTip> {
 public:
  static constexpr const char* kTypeName = "CChessWaitTip";
  static constexpr float kFadeSeconds = 0.1f;
  static constexpr double kTipDelaySeconds = 1.0;

  runtime::Ref<runtime::CanvasGroup> CanvasGroup;
  runtime::Ref<runtime::GameObject> Tip;

  CChessWaitTip() = default;
  CChessWaitTip(const CChessWaitTip& o);

  void Show();
  void Hide();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

 private:
  // Stops the tip's delay and the fade.
  void StopAll();
  runtime::TimerId delay_ = 0;
  runtime::TweenPtr fade_;
};

}  // namespace xq::game
