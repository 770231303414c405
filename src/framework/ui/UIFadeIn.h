#pragma once

#include "framework/ui/UIBehaviour.h"

namespace xq::framework {

// Clears the black curtain over a screen as it appears: when shown (unless
// onlyOnResume) and when uncovered again.
class UIFadeIn final : public runtime::ComponentOf<UIFadeIn, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "UIFadeIn";
  static constexpr float kDuration = 0.35f;
  bool onlyOnResume = false;

  void OnUIShow(const UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
  void Fields(runtime::FieldVisitor& v) override;
};

// Plays every tween script of its object from the beginning each time its
// screen is shown.
class TweenOnUIShow final : public runtime::ComponentOf<TweenOnUIShow, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "TweenOnUIShow";
  void OnUIShow(const UIArgs& args) override;
};

}  // namespace xq::framework
