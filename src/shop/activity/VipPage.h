#pragma once

#include <string>

#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"
#include "shop/activity/ActivityBoard.h"

namespace xq::shop {

// Stands for a light-sweep material: its length and the running time the
// page drives ("_Duration" and "_RunTime").
class LightSweep final : public runtime::ComponentOf<LightSweep> {
 public:
  static constexpr const char* kTypeName = "LightSweep";
  float Duration = 1.5f;
  float RunTime = 0;
  void Fields(runtime::FieldVisitor& v) override;
};

// The activity board's VIP page: the status line, the light sweep each time
// the page shows (the emblem enters at 0.5 s while the mask slides), and the
// button that opens the VIP dialog (by name).
class VipPage final : public runtime::ComponentOf<VipPage, BaseActivityPage> {
 public:
  static constexpr const char* kTypeName = "VipPage";

  runtime::Ref<runtime::Text> labVip;
  runtime::Ref<LightSweep> flow, flowDesc;
  // The emblem; its entrance is a scale from small to full.
  runtime::Ref<runtime::GameObject> UiTweenerVip;
  runtime::Ref<runtime::RectTransform> mask;
  runtime::Ref<runtime::Button> btnVip;
  float dure = 0.5f;
  float value = 480;
  float timer = 0;
  float totalTime = 0;

  // The status line of the build and the VIP time left.
  static std::string StatusLine();

  void RefreshUI() override;
  void OnVipClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void setLowerOffset(float v);

  bool sweeping_ = false;
  bool sliding_ = false;
  float slideFrom_ = 480;
  float slideTime_ = 0;
};

// Registers the page's components.
void RegisterVipPage();

}  // namespace xq::shop
