#include <gtest/gtest.h>

#include "core/ads/AdsModule.h"
#include "core/start/StartComponents.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::core {
namespace {

// Layouts name the ad components and the house-ad dialog by type; the start
// components make them known, and the dialog becomes the ad module's.
TEST(StartComponents, MakeTheAdComponentsAndTheHouseAdDialogKnown) {
  auto previous = AdsModule::OpenRuvelAdDialog;
  AdsModule::OpenRuvelAdDialog = nullptr;
  RegisterStartComponents();
  for (const char* type :
       {"ShowFloatNativeAds", "ShowByNetConfig", "ShowByPayMode", "RuvelAdDialog"}) {
    EXPECT_TRUE(runtime::ComponentRegistry::Has(type)) << type;
    EXPECT_NE(runtime::ComponentRegistry::Create(type), nullptr) << type;
  }
  EXPECT_TRUE(static_cast<bool>(AdsModule::OpenRuvelAdDialog));
  AdsModule::OpenRuvelAdDialog = previous;
}

}  // namespace
}  // namespace xq::core
