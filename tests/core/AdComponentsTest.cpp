/*
 * Runs ad elements on real game objects and checks what reaches the scripted host, or whether the
 * element stays active. The timed tests set a type and a wait, move the driver's clock past it and
 * count the host's show and hide calls by method name. The configuration test flips a client flag,
 * then looks at a copy of the element made under that flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "core/ads/ShowByNetConfig.h"
#include "core/ads/ShowByPayMode.h"
#include "core/ads/ShowFloatNativeAds.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"

using namespace xq::core;
using xq::core::test::AdsFixture;
using xq::runtime::GameObject;

namespace {

class AdComponents : public AdsFixture {};

// A float or native ad comes after the element's wait and goes when it is disabled.
TEST_F(AdComponents, FloatAndNativeAdsFollowTheirElement) {
  struct Row {
    NativeAdsType type;
    const char* show;
    const char* hide;
  };
  // The Other row has empty method names, which equal neither name in the loops below, so it
  // expects zero calls throughout.
  for (const Row& r : {Row{NativeAdsType::FloatAds, "showFloatAds", "hideFloatAds"},
                       Row{NativeAdsType::NativeAds, "showNativeAds", "hideNativeAds"},
                       Row{NativeAdsType::Other, "", ""}}) {
    host->ClearRecords();
    GameObject* o = GameObject::Create("Ad");
    auto* c = o->AddComponent<ShowFloatNativeAds>();
    c->type = r.type;
    c->waitTime = 2;
    // The wait is 2 seconds: after 1.0 nothing may be shown, and the further 1.5 brings the total
    // to 2.5, past the wait.
    driver.Run(1.0);
    for (const char* m : {"showFloatAds", "showNativeAds"}) EXPECT_EQ(host->CallCount(m), 0);
    driver.Run(1.5);
    for (const char* m : {"showFloatAds", "showNativeAds"})
      EXPECT_EQ(host->CallCount(m), std::string(m) == r.show ? 1 : 0) << m;
    // The hide call is counted without another driver step, so it must be sent during the
    // deactivation itself.
    o->SetActive(false);
    for (const char* m : {"hideFloatAds", "hideNativeAds"})
      EXPECT_EQ(host->CallCount(m), std::string(m) == r.hide ? 1 : 0) << m;
    GameObject::Destroy(o);
    driver.Steps(1);
  }
}

TEST_F(AdComponents, ADisabledElementBeforeItsWaitAsksForNoAd) {
  GameObject* o = GameObject::Create("Ad");
  auto* c = o->AddComponent<ShowFloatNativeAds>();
  c->type = NativeAdsType::NativeAds;
  c->waitTime = 2;
  driver.Steps(1);
  // Disabled after a single step, well inside the wait; the 3 seconds that follow would reveal a
  // timer that was still running.
  o->SetActive(false);
  driver.Run(3);
  EXPECT_EQ(host->CallCount("showNativeAds"), 0);
  GameObject::Destroy(o);
}

TEST_F(AdComponents, ShowByNetConfigFollowsItsSwitch) {
  struct Row {
    ExternalLink link;
    // A pointer to member lets one loop set a different flag of the same configuration for each
    // link type.
    bool ClientConfig::*flag;
  };
  for (const Row& r : {Row{ExternalLink::UserFeedback, &ClientConfig::SupportFeedback},
                       Row{ExternalLink::UserCenter, &ClientConfig::SupportUserCenter},
                       Row{ExternalLink::CDKey, &ClientConfig::SupportCDKey},
                       Row{ExternalLink::SNS, &ClientConfig::SupportSNS}}) {
    for (bool on : {true, false}) {
      (*client->Config).*r.flag = on;
      GameObject* o = GameObject::Create("Link");
      // The component is added before its type is set, so the check is made on the copy, which is
      // created with the type already in place.
      auto* c = o->AddComponent<ShowByNetConfig>();
      c->type = r.link;
      o->SetActive(true);
      // The switch is read when the element is created from its layout.
      GameObject* copy = GameObject::Instantiate(*o);
      EXPECT_EQ(copy->activeSelf(), on) << static_cast<int>(r.link) << " " << on;
      EXPECT_EQ(ShowByNetConfig::IsOn(r.link), on);
      GameObject::Destroy(o);
      GameObject::Destroy(copy);
    }
  }
  driver.Steps(1);
}

}  // namespace
