#pragma once

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"

namespace xq::core {

enum class NativeAdsType { FloatAds = 0, NativeAds = 1, Other = 2 };

// Puts a native or float ad over its own rectangle waitTime seconds after the
// element starts, and takes it down when the element is disabled.
class ShowFloatNativeAds final : public runtime::ComponentOf<ShowFloatNativeAds> {
 public:
  static constexpr const char* kTypeName = "ShowFloatNativeAds";
  static void RegisterType();

  float waitTime = 0;
  NativeAdsType type = NativeAdsType::FloatAds;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  const runtime::RectTransform* rect_ = nullptr;
  runtime::TimerId timer_ = 0;
};

}  // namespace xq::core
