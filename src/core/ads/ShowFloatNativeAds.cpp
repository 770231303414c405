/*
 * Asks the ad module for an ad after a delay and withdraws it on disable. The type picks the
 * matching show and hide calls; Other makes neither.
 */
#include "core/ads/ShowFloatNativeAds.h"

#include <utility>

#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/RectTransform.h"

namespace xq::core {

void ShowFloatNativeAds::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<ShowFloatNativeAds>();
}

void ShowFloatNativeAds::Fields(runtime::FieldVisitor& v) {
  ComponentOf<ShowFloatNativeAds>::Fields(v);
  v.Float("waitTime", waitTime);
  v.Enum("type", type, {"FloatAds", "NativeAds", "Other"});
}

void ShowFloatNativeAds::Start() {
  rect_ = &transform();
  timer_ = runtime::FrameLoop::Ins().After(
      waitTime,
      [this] {
        // Cleared first, so OnDisable does not cancel a timer that has already fired.
        timer_ = 0;
        Client* c = Client::Ins();
        if (!c || !c->Ads) return;
        if (type == NativeAdsType::NativeAds) c->Ads->ShowNative(rect_, "");
        if (type == NativeAdsType::FloatAds) c->Ads->ShowFloat(rect_, "");
      },
      Token());
}

void ShowFloatNativeAds::OnDisable() {
  // Without this an ad could still appear over an element that is already disabled.
  if (timer_) runtime::FrameLoop::Ins().Cancel(std::exchange(timer_, 0));
  // Null means Start never ran, so there is no ad of this element to hide.
  if (!rect_) return;
  Client* c = Client::Ins();
  if (!c || !c->Ads) return;
  if (type == NativeAdsType::NativeAds) c->Ads->HideNative();
  if (type == NativeAdsType::FloatAds) c->Ads->HideFloat();
}

}  // namespace xq::core
