/*
 * Loads the dialog and overlay layouts by name and checks that they build without layout errors.
 * The two scene overlays are also checked for hiding themselves when built and reappearing through
 * their static calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/NoticeDialog.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "framework/ui/dialogs/WaitTip.h"

namespace xq::framework::testing {
namespace {

using runtime::GameObject;

class Layouts : public DialogFixture {};

TEST_F(Layouts, EveryLayoutBuildsWithItsReferencesSet) {
  for (const char* name :
       {"UI/AlphaBG", "UI/AlphaBGBlock", "UI/AlphaBg", "UI/CommonDialog", "UI/NoticeDialog",
        "UI/BigCommonDialog", "UI/QRCodeDialog", "UI/CommonTip", "UI/WaitTip", "UI/Black"}) {
    SCOPED_TRACE(name);
    runtime::LogCapture cap;
    auto result = runtime::LayoutLoader::Load(name);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "layout"), 0);
    // Removed at once, so one layout's objects are gone before the next is loaded.
    GameObject::DestroyImmediate(result.root);
  }
}

TEST_F(Layouts, SceneOverlaysHideThemselvesWhenBuilt) {
  auto wait = runtime::LayoutLoader::Load("UI/WaitTip");
  auto black = runtime::LayoutLoader::Load("UI/Black");
  ASSERT_TRUE(wait.ok() && black.ok());
  // Ins() must work although the overlay's object is inactive, because Show and FadeIn go through
  // it to switch the object on again.
  ASSERT_NE(WaitTip::Ins(), nullptr);
  ASSERT_NE(Black::Ins(), nullptr);
  EXPECT_NE(WaitTip::Ins()->CanvasGroup.get(), nullptr);
  EXPECT_NE(Black::Ins()->CanvasGroup.get(), nullptr);
  EXPECT_FALSE(wait.root->activeSelf());
  EXPECT_FALSE(black.root->activeSelf());
  WaitTip::Show(false);
  EXPECT_TRUE(wait.root->activeSelf());
  Black::FadeIn(0.3f);
  EXPECT_TRUE(black.root->activeSelf());
  // No frame has run since FadeIn, so this is the value the fade starts from.
  EXPECT_EQ(Black::Ins()->CanvasGroup->alpha(), 1);
}

}  // namespace
}  // namespace xq::framework::testing
