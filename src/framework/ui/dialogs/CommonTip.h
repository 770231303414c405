#pragma once

#include <memory>
#include <string>

#include "framework/util/Singleton.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Text.h"
#include "runtime/tween/Tween.h"

namespace xq::framework {

// The toast: a short text that fades in, stays and fades out in 2 s. It is
// spawned once from "UI/CommonTip" through the tip stack and then reused; a
// new toast replaces the one shown and runs its full time again.
class CommonTip final : public runtime::ComponentOf<CommonTip>, public Singleton<CommonTip> {
 public:
  static constexpr const char* kTypeName = "CommonTip";
  static constexpr const char* kTemplate = "UI/CommonTip";
  static constexpr double kFadeIn = 0.2, kStay = 1.2, kFadeOut = 0.6;

  CommonTip() = default;
  CommonTip(const CommonTip& o);

  static void Show(const std::string& text);

  runtime::Ref<runtime::CanvasGroup> CanvasGroup;
  runtime::Ref<runtime::Text> Content;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { OnCreated(); }
  void OnDestroy() override;

 private:
  void Play(const std::string& text);
  runtime::SequencePtr se;
};

}  // namespace xq::framework
