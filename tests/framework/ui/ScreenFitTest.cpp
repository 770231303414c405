/*
 * Tests how ScreenFit sizes the game area, safe area and backdrop for different screens. The first
 * fixture wires a ScreenFit by hand and feeds it fake screen sizes and safe areas, then either
 * calls Resize directly or steps frames to let it fit by itself. The second uses
 * ScreenFit::Install with a UI stack and compares the resulting rectangles in screen pixels.
 * Expected sizes in the first part are mostly canvas units: a 1080 pixel wide portrait screen is
 * 720 units wide, so one pixel is 2/3 of a unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/ui/UIMod.h"
#include "framework/ui/fit/ScreenFit.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::framework {
namespace {

using runtime::GameObject;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Rect;
using runtime::Vector2;

// A skin whose backdrop a test can swap through obj and whose change event it raises by hand.
// Setting obj alone notifies nobody; changed.Invoke() has to follow.
class FakeSkin final : public runtime::ComponentOf<FakeSkin>, public ISkinListener {
 public:
  static constexpr const char* kTypeName = "FakeSkin";
  runtime::RectTransform* skinObj() const override { return obj.get(); }
  runtime::Event<>& OnChange() override { return changed; }
  runtime::Ref<runtime::RectTransform> obj;
  runtime::Event<> changed;
};

// A root canvas with a game area, a safe area and a skin backdrop, fitted by
// a ScreenFit on the canvas.
class ScreenFitTest : public ::testing::Test {
 protected:
  ScreenFitTest() : ui(1080, 2400) {}

  // Creates the objects and sets the references but doesn't fit anything; that takes a Step or a
  // Resize. Without a safe area the reference stays empty and only the game area and skin are
  // fitted. A second call builds another canvas and points the members at the new one.
  ScreenFit* Build(bool withSafeArea = true) {
    auto* root = GameObject::Create("Canvas");
    canvas = root->AddComponent<runtime::Canvas>();
    scaler = root->AddComponent<runtime::CanvasScaler>();
    scaler->screenMatchMode = runtime::CanvasScaler::ScreenMatchMode::Expand;
    game = &GameObject::Create("GameArea", root)->transform();
    if (withSafeArea) safe = &GameObject::Create("SafeArea", root)->transform();
    auto* skinHolder = GameObject::Create("Skin", root);
    skin = skinHolder->AddComponent<FakeSkin>();
    skin->obj = runtime::Ref<runtime::RectTransform>(
        &GameObject::Create("Backdrop", skinHolder)->transform());
    fit = root->AddComponent<ScreenFit>();
    fit->Canvas = runtime::Ref<runtime::Canvas>(canvas);
    fit->GameArea = runtime::Ref<runtime::RectTransform>(game);
    fit->SafeArea = runtime::Ref<runtime::RectTransform>(safe);
    return fit;
  }

  runtime::UiTestDriver ui;
  runtime::Canvas* canvas = nullptr;
  runtime::CanvasScaler* scaler = nullptr;
  runtime::RectTransform* game = nullptr;
  runtime::RectTransform* safe = nullptr;
  FakeSkin* skin = nullptr;
  ScreenFit* fit = nullptr;
};

// The tolerance is there because the 2/3 scale gives sizes such as 53.333 that floats can't hold
// exactly.
void ExpectNear(Vector2 got, Vector2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.05) << what;
  EXPECT_NEAR(got.y, want.y, 0.05) << what;
}

TEST_F(ScreenFitTest, GameAreaPerScreen) {
  struct Case {
    int w, h;
    Vector2 game;
    Vector2 reference;
  };
  // In the first row the canvas is 720 x 1600 units, and the limit cuts the height to 720 * 19.5 /
  // 9 = 1560. At 1200 x 1600 the height decides the scale, 1600 / 1280 = 1.25, so the width grows
  // to 1200 / 1.25 = 960. At 1440 x 1080 the scale is 1440 / 1920 = 0.75 and the height becomes
  // 1440.
  const Case cases[] = {
      {1080, 2400, {720, 1560}, {720, 1280}},    // taller than 9:19.5: clamped
      {1080, 1920, {720, 1280}, {720, 1280}},    // exactly the reference aspect
      {1080, 2160, {720, 1440}, {720, 1280}},    // taller, within the limit
      {1200, 1600, {960, 1280}, {720, 1280}},    // wider than the reference: no clamp
      {1920, 1080, {1920, 1080}, {1920, 1080}},  // landscape reference
      {1440, 1080, {1920, 1440}, {1920, 1080}},  // 4:3 landscape, at the tall limit
  };
  // One fit serves the whole table, so each Resize must work from the new screen alone and carry
  // nothing over from the previous shape, including the switch to the landscape reference.
  Build(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui.backend().SetScreenSize(c.w, c.h);
    fit->Resize();
    ExpectNear(game->sizeDelta(), c.game, "game area");
    EXPECT_EQ(scaler->referenceResolution, c.reference);
    EXPECT_EQ(fit->lastSize, (Vector2(c.w, c.h)));
  }
}

TEST_F(ScreenFitTest, FitsOnTheFirstFrameAndRaisesTheChangeEvent) {
  int raised = 0;
  // The event is static and outlives the test, while the listener refers to a local counter, so it
  // has to be removed before the test returns.
  auto id = ScreenFit::OnViewSizeChange().AddListener([&raised] { raised++; });
  Build();
  EXPECT_EQ(ScreenFit::Ins(), fit);
  EXPECT_FALSE(fit->fited);
  ui.Step();
  EXPECT_TRUE(fit->fited);
  EXPECT_GE(raised, 1);
  ExpectNear(game->sizeDelta(), {720, 1560}, "game area");
  ScreenFit::OnViewSizeChange().RemoveListener(id);
}

TEST_F(ScreenFitTest, NotchShortensTheSafeAreaAtTheTop) {
  ui.scene().SetSafeArea(Rect(0, 0, 1080, 2400 - 80));
  Build();
  ui.Step();
  // The scaled screen is 720 x 1600 around the centre; 80 px are 53.3 units.
  ExpectNear(safe->sizeDelta(), {720, 800 - 53.333f + 780}, "safe size");
  ExpectNear(safe->localPosition().xy(), {0, (-780 + 800 - 53.333f) / 2}, "safe centre");
  EXPECT_EQ(safe->localScale().x, 1);
}

TEST_F(ScreenFitTest, SafeAreaBelowTheReferenceShrinksUniformly) {
  ui.backend().SetScreenSize(1080, 1920);
  ui.scene().SetSafeArea(Rect(0, 0, 1080, 1920 - 80));
  Build();
  ui.Step();
  float h = 1280 - 53.333f;
  // The height left is 1226.7 of 1280 units, so k is about 0.958. The width is divided by k,
  // giving about 751, so that after scaling it still covers the full 720 while the content keeps
  // its 1280 units of height.
  float k = h / 1280;
  EXPECT_NEAR(safe->localScale().x, k, 1e-4);
  EXPECT_NEAR(safe->localScale().y, k, 1e-4);
  ExpectNear(safe->sizeDelta(), {720 / k, 1280}, "safe size");
}

TEST_F(ScreenFitTest, BottomMarginOffDropsTheBottomInset) {
  for (bool margin : {true, false}) {
    SCOPED_TRACE(margin);
    ui.scene().SetSafeArea(Rect(0, 90, 1080, 2400 - 90));
    Build();
    fit->BottomMargin = margin;
    // The canvas scale and the game area are passed in directly, so no frame is needed. The inset
    // of 90 pixels becomes 90 * 720 / 1080 = 60 units, which moves the bottom edge from -800 to
    // -740 only when the margin is on.
    Rect r = fit->GetSafeAreaRect(720.0f / 1080, Rect(-360, -800, 720, 1600));
    EXPECT_NEAR(r.yMin(), margin ? -800 + 60 : -800, 0.01);
    EXPECT_NEAR(r.yMax(), 800, 0.01);
  }
}

TEST_F(ScreenFitTest, SafeAreaOutsideTheGameAreaIsEmpty) {
  ui.scene().SetSafeArea(Rect(0, 0, 1080, 2400));
  Build();
  // The safe area reaches at most 1200 units from the centre at scale 1, so it can't touch a
  // rectangle at 5000. The result must be the default Rect, not one with negative sizes.
  EXPECT_EQ(fit->GetSafeAreaRect(1, Rect(5000, 5000, 10, 10)), Rect());
}

TEST_F(ScreenFitTest, ResizingToAnEmptySafeAreaKeepsTheLastFit) {
  ui.scene().SetSafeArea(Rect(0, 0, 1080, 2400 - 80));
  Build();
  ui.Step();
  // These values come from a good fit and are what the two unusable safe areas below must leave
  // untouched.
  Vector2 size = safe->sizeDelta();
  runtime::Vector3 scale = safe->localScale();
  runtime::Vector3 pos = safe->localPosition();
  // A safe area that misses the game area entirely (a broken report).
  for (Rect empty : {Rect(0, 0, 0, 0), Rect(5000, 5000, 10, 10)}) {
    ui.scene().SetSafeArea(empty);
    fit->Resize();
    EXPECT_EQ(safe->sizeDelta(), size);
    EXPECT_EQ(safe->localScale(), scale);
    EXPECT_EQ(safe->localPosition(), pos);
    // A height of zero would make the shrink factor zero, and dividing the width by it would give
    // infinity.
    EXPECT_TRUE(std::isfinite(safe->sizeDelta().x) && std::isfinite(safe->sizeDelta().y));
  }
}

TEST_F(ScreenFitTest, SkinBackdropFollowsTheShape) {
  Build();
  ui.Step();
  runtime::RectTransform* backdrop = skin->skinObj();
  // The backdrop takes the full 1600 units of the screen, not the 1560 of the clamped game area.
  EXPECT_NEAR(backdrop->sizeDelta().y, 1600, 0.05);
  EXPECT_EQ(backdrop->localPosition().y, 0);

  ui.backend().SetScreenSize(1920, 1080);
  fit->Resize();
  // In landscape the backdrop is twice the screen width high, 3840 units, and is moved to 540 -
  // 1920 = -1380. Half its height above that is 540, so its top edge meets the top of the screen.
  EXPECT_NEAR(backdrop->sizeDelta().y, 2 * 1920, 0.05);
  EXPECT_NEAR(backdrop->localPosition().y, 1080 / 2.0f - 1920, 0.05);
}

TEST_F(ScreenFitTest, RefitsWhenTheScreenChangesOrTheSkinIsSwapped) {
  Build();
  ui.Step();
  ui.backend().SetScreenSize(1080, 1920);
  // Resize isn't called here: the fit has to notice the new screen size by itself while frames
  // run.
  ui.Steps(2);
  ExpectNear(game->sizeDelta(), {720, 1280}, "after the screen changed");

  int raised = 0;
  auto id = ScreenFit::OnViewSizeChange().AddListener([&raised] { raised++; });
  auto* fresh = &GameObject::Create("Backdrop2", &skin->gameObject())->transform();
  skin->obj = runtime::Ref<runtime::RectTransform>(fresh);
  skin->changed.Invoke();
  // No frame is stepped after the Invoke, so the refit happens inside the skin's event and raises
  // the change event exactly once.
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(fresh->sizeDelta().y, 1280, 0.05);
  ScreenFit::OnViewSizeChange().RemoveListener(id);
}

TEST_F(ScreenFitTest, WaitsForARealSafeArea) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN stands for a safe area that isn't known yet. The fit must hold off for as long as it lasts
  // and then succeed within one frame once the override is lifted.
  ui.scene().SetSafeArea(Rect(nan, nan, nan, nan));
  Build();
  ui.Steps(3);
  EXPECT_FALSE(fit->fited);
  ui.scene().SetSafeArea(std::nullopt);
  ui.Step();
  EXPECT_TRUE(fit->fited);
}

TEST_F(ScreenFitTest, MissingGameAreaNeverFits) {
  Build();
  // Cleared before the first frame, so no earlier fit can have set the flag.
  fit->GameArea.reset();
  ui.Steps(2);
  EXPECT_FALSE(fit->fited);
}

TEST_F(ScreenFitTest, TallFlatterThanWideIsLoggedOnceAndNeverFits) {
  LogCapture cap;
  Build();
  // Per unit of width, 9:14 is about 1.56 high and 9:16 about 1.78, so the tall limit is flatter
  // than the wide one. Five frames check that the error isn't repeated on each attempt.
  fit->PortraitResolution.Tall = {9, 14};
  fit->PortraitResolution.Wide = {9, 16};
  ui.Steps(5);
  EXPECT_FALSE(fit->fited);
  EXPECT_EQ(cap.Count(LogLevel::Error, ScreenFit::kBadRates), 1);
}

TEST_F(ScreenFitTest, InsIsClearedWithItsInstance) {
  Build();
  GameObject::Destroy(&fit->gameObject());
  // The frame lets the destruction take effect before the static instance is read.
  ui.Step();
  EXPECT_EQ(ScreenFit::Ins(), nullptr);
}

// A stack of its own for the installed fit, so that the app's stacks are
// never touched.
class FitStack final : public runtime::ComponentOf<FitStack, UIMod<FitStack>> {
 public:
  static constexpr const char* kTypeName = "FitStack";
};

// The fit as the app installs it on its root canvas, with one full-screen
// screen on the stack.
class ScreenFitInstall : public ::testing::Test {
 protected:
  // The template registry is shared, so it is emptied before and after each test. The registered
  // screen is anchored to all four corners with no extra size, so its rectangle equals that of the
  // group holding it and shows where the fit put the stack's content. The stack component must
  // exist before Install, which takes it as an argument.
  ScreenFitInstall() {
    UITemplates::Clear();
    UITemplates::Register("UI/FullScreen", [](GameObject& o) {
      o.transform().SetAnchorMin({0, 0});
      o.transform().SetAnchorMax({1, 1});
      o.transform().SetSizeDelta({0, 0});
      o.AddComponent<runtime::Image>();
    });
    root = GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    auto* scaler = root->AddComponent<runtime::CanvasScaler>();
    scaler->uiScaleMode = runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = runtime::CanvasScaler::ScreenMatchMode::Expand;
    stack = root->AddComponent<FitStack>();
    fit = ScreenFit::Install(*root, stack, {0.2f, 0.4f, 0.3f, 1});
  }
  ~ScreenFitInstall() override {
    // The scene is torn down while the ui driver still exists, as members are destroyed only after
    // this body.
    runtime::Scene::Reset();
    UITemplates::Clear();
  }

  // The screen on top of the stack.
  runtime::RectTransform* Screen() {
    // Gives null when there is no group, the group is empty or its first item has no instance yet,
    // so the tests assert on it before using the rectangle.
    UIGroup* g = stack->TopGroup();
    return g && !g->items.empty() && g->items[0].Instance ? &g->items[0].Instance->transform()
                                                          : nullptr;
  }
  // Allows half a pixel of overshoot, so edges that coincide still count as inside after rounding.
  static bool Inside(const Rect& in, const Rect& out) {
    const float e = 0.5f;
    return in.xMin() >= out.xMin() - e && in.xMax() <= out.xMax() + e &&
           in.yMin() >= out.yMin() - e && in.yMax() <= out.yMax() + e;
  }

  runtime::UiTestDriver ui{720, 1280};
  GameObject* root = nullptr;
  FitStack* stack = nullptr;
  ScreenFit* fit = nullptr;
};

TEST_F(ScreenFitInstall, BackdropFillsEveryShapeAndScreensSitInTheSafeArea) {
  struct Case {
    int w, h;
    Rect safe;  // pixels, from the bottom left
  };
  const Case cases[] = {
      {720, 1280, Rect(0, 0, 720, 1280)},
      {1080, 2400, Rect(0, 60, 1080, 2400 - 60 - 110)},  // notch and home bar
      {1080, 2400, Rect(0, 0, 1080, 2400)},              // beyond 9:19.5: clamped game area
      {1536, 2048, Rect(0, 0, 1536, 2048)},              // 3:4 tablet
      {1920, 1080, Rect(0, 0, 1920, 1080)},              // television
      {2400, 1080, Rect(100, 0, 2400 - 200, 1080)},      // phone turned, cut-outs at both sides
  };
  // The screen is opened once and stays open through all the shapes, so an existing screen must
  // follow each new fit.
  stack->Cover({"UI/FullScreen"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui.backend().SetScreenSize(c.w, c.h);
    ui.scene().SetSafeArea(c.safe);
    ui.Steps(2);
    ASSERT_TRUE(fit->fited);
    const Rect screen(0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    // Covers the whole screen even where the game area is clamped: at 1080 x 2400 the limit is
    // 1080 * 19.5 / 9 = 2340 pixels, which leaves 60 pixels that only the backdrop fills.
    Rect back = root->transform().Find("Backdrop")->WorldRect();
    EXPECT_NEAR(back.xMin(), 0, 0.5f);
    EXPECT_NEAR(back.yMin(), 0, 0.5f);
    EXPECT_NEAR(back.width, screen.width, 0.5f);
    EXPECT_NEAR(back.height, screen.height, 0.5f);
    ASSERT_NE(Screen(), nullptr);
    Rect shown = Screen()->WorldRect();
    EXPECT_TRUE(Inside(shown, c.safe)) << "the screen stays in the safe area";
    EXPECT_TRUE(Inside(shown, fit->GameArea->WorldRect()));
    // The screen uses the safe area fully on at least one axis.
    EXPECT_TRUE(std::abs(shown.width - c.safe.width) < 1 ||
                std::abs(shown.height - c.safe.height) < 1);
    // The reference area is never cut: the screen holds at least its shape.
    Vector2 ref = fit->ReferenceResolution();
    // This size is in the screen's own units, before scaling, unlike the pixel rectangle above. A
    // safe area too small for the reference must therefore shrink the scale and not this size.
    Vector2 local = Screen()->rect().size();
    EXPECT_GE(local.x + 0.5f, ref.x);
    EXPECT_GE(local.y + 0.5f, ref.y);
  }
}

TEST_F(ScreenFitInstall, AnEmptySafeAreaLeavesTheScreensWhereTheyWere) {
  ui.backend().SetScreenSize(1080, 2400);
  ui.scene().SetSafeArea(Rect(0, 60, 1080, 2400 - 170));
  stack->Cover({"UI/FullScreen"});
  ui.Steps(2);
  ASSERT_NE(Screen(), nullptr);
  const Rect before = Screen()->WorldRect();
  // Guards the comparisons below, which would prove nothing if the screen had been empty from the
  // start.
  ASSERT_GT(before.width, 0);
  for (Rect empty : {Rect(0, 0, 0, 0), Rect(5000, 5000, 10, 10)}) {
    ui.scene().SetSafeArea(empty);
    ui.backend().SetScreenSize(1080, 2400);
    fit->Resize();
    ui.Step();
    Rect now = Screen()->WorldRect();
    EXPECT_NEAR(now.xMin(), before.xMin(), 0.5f);
    EXPECT_NEAR(now.yMin(), before.yMin(), 0.5f);
    EXPECT_NEAR(now.width, before.width, 0.5f);
    EXPECT_NEAR(now.height, before.height, 0.5f);
  }
}

TEST_F(ScreenFitInstall, AStackWithoutTheFitMakesItsGroupsOnItself) {
  auto* other = GameObject::Create("Other");
  other->AddComponent<runtime::Canvas>();
  auto* plain = other->AddComponent<FitStack>();
  plain->Cover({"UI/FullScreen"});
  ASSERT_NE(plain->TopGroup(), nullptr);
  // A screen's parent is its group, and the group's parent is where the stack puts its content:
  // the stack's own object here, the safe area for the stack that was handed to Install.
  EXPECT_EQ(plain->TopGroup()->items[0].Instance->transform().parent()->parent(),
            &other->transform());
  stack->Cover({"UI/FullScreen"});
  EXPECT_EQ(Screen()->parent()->parent(), fit->SafeArea.get());
}

}  // namespace
}  // namespace xq::framework
