/*
 * Checks the timing of the toast, the wait overlay and the black curtain by stepping a driver with
 * a fixed step and reading opacity, active state and recorded calls. Each fixture picks its step
 * length, 0.1 or 0.25 seconds, so a moment in time is a whole number of steps. The overlays are
 * driven through their static functions, which act on the current instance. The wait overlay and
 * the curtain are built by the fixture, while the toast is spawned from a registered template on
 * first use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "framework/ui/UIFadeIn.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/core/Log.h"

namespace xq::framework::testing {
namespace {

using runtime::CanvasGroup;
using runtime::GameObject;

// Builds an overlay object with an opacity group and the given component.
template <class T>
T* MakeOverlay(const char* name) {
  auto* o = GameObject::Create(name);
  auto* group = o->AddComponent<CanvasGroup>();
  o->SetActive(false);  // added while inactive, as a layout builds it
  auto* c = o->AddComponent<T>();
  // The reference is set before the object is activated, so code that runs on activation already
  // finds its opacity group.
  c->CanvasGroup = runtime::Ref<CanvasGroup>(group);
  o->SetActive(true);  // creation: it hides itself
  return c;
}

class TipsTest : public UiFixture {
 public:
  TipsTest() : UiFixture(0.1) {
    // The toast is created by Show from this template, so its opacity group and label are wired
    // here and not in the tests.
    UITemplates::Register(CommonTip::kTemplate, [](GameObject& root) {
      auto* group = root.AddComponent<CanvasGroup>();
      auto* label = GameObject::Create("Content", &root)->AddComponent<runtime::Text>();
      auto* tip = root.AddComponent<CommonTip>();
      tip->CanvasGroup = runtime::Ref<CanvasGroup>(group);
      tip->Content = runtime::Ref<runtime::Text>(label);
    });
  }
  void Steps(int n) { driver.Steps(n); }
};

TEST_F(TipsTest, ToastShowsForTwoSecondsAndASecondOneRestartsIt) {
  CommonTip::Show("one");
  CommonTip* tip = CommonTip::Ins();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->CanvasGroup->alpha(), 0);
  // Two steps of 0.1 s complete the fade-in, so the opacity is exactly full here.
  Steps(2);
  EXPECT_FLOAT_EQ(tip->CanvasGroup->alpha(), 1);
  Steps(8);  // t = 1.0
  // The second Show at t = 1.0 restarts both the fade and the two seconds, which moves the end
  // from 2.0 to 3.0.
  CommonTip::Show("two");
  EXPECT_EQ(CommonTip::Ins(), tip);  // reused, not spawned again
  EXPECT_EQ(tip->Content->text(), "two");
  EXPECT_EQ(tip->CanvasGroup->alpha(), 0);
  Steps(19);  // t = 2.9: the first toast would have gone at 2.0
  EXPECT_TRUE(tip->gameObject().activeSelf());
  EXPECT_GT(tip->CanvasGroup->alpha(), 0);
  Steps(1);  // t = 3.0
  EXPECT_FALSE(tip->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(tip->CanvasGroup->alpha(), 0);
}

TEST_F(TipsTest, ToastWithoutTipStackIsALoggedError) {
  AppStacks::SetTip(nullptr);
  // The capture must exist before Show is called in order to see its message, which contains the
  // toast's text.
  runtime::LogCapture cap;
  CommonTip::Show("lost");
  EXPECT_EQ(CommonTip::Ins(), nullptr);
  EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "lost"), 1);
}

class WaitTipTest : public UiFixture {
 public:
  // Four steps make one second, so the three-second limit is reached after 12 steps.
  WaitTipTest() : UiFixture(0.25) { wait = MakeOverlay<WaitTip>("WaitTip"); }
  WaitTip* wait = nullptr;
};

TEST_F(WaitTipTest, HidesItselfAtCreation) {
  EXPECT_EQ(WaitTip::Ins(), wait);
  EXPECT_FALSE(wait->IsShown());
}

TEST_F(WaitTipTest, EveryAutoCloseShowKeepsItsOwnLimit) {
  WaitTip::Show();
  driver.Steps(1);
  EXPECT_TRUE(wait->IsShown());
  EXPECT_GT(wait->CanvasGroup->alpha(), 0);
  driver.Steps(7);  // t = 2
  // A show without a limit neither adds one nor lifts the one already running: 1 + 7 + 3 steps
  // reach 2.75 s and the twelfth closes the overlay.
  WaitTip::Show(false);
  driver.Steps(3);  // t = 2.75
  EXPECT_TRUE(wait->IsShown());
  driver.Steps(1);  // t = 3: the first show's limit
  EXPECT_FALSE(wait->IsShown());
  EXPECT_EQ(wait->CanvasGroup->alpha(), 0);
}

TEST_F(WaitTipTest, HideCancelsPendingLimits) {
  WaitTip::Show();
  driver.Steps(4);  // t = 1
  WaitTip::Hide();
  EXPECT_FALSE(wait->IsShown());
  // A limit left behind would close the next show at t = 3, eight steps into the twenty below.
  EXPECT_EQ(driver.loop().TimerCount(), 0u);
  WaitTip::Show(false);  // a later show without a limit stays up
  driver.Steps(20);
  EXPECT_TRUE(wait->IsShown());
  EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha(), 1);
}

TEST_F(WaitTipTest, LimitRunsOnRealTime) {
  // With the time scale at zero, scaled time stands still, yet 12 steps of 0.25 s still reach the
  // limit.
  driver.loop().SetTimeScale(0);
  WaitTip::Show();
  driver.Steps(12);
  EXPECT_FALSE(wait->IsShown());
}

TEST_F(WaitTipTest, DeactivatedByOthersStopsItsLimits) {
  WaitTip::Show();
  // Switching the object off directly bypasses Hide, but has to leave the same state: no timers
  // and zero opacity.
  wait->gameObject().SetActive(false);
  EXPECT_EQ(driver.loop().TimerCount(), 0u);
  EXPECT_EQ(wait->CanvasGroup->alpha(), 0);
}

class BlackTest : public UiFixture {
 public:
  BlackTest() : UiFixture(0.1) { black = MakeOverlay<Black>("Black"); }
  Black* black = nullptr;
  std::vector<std::string> calls;
  Black::Action Note(std::string what) {
    // The label is captured by value because the action runs in a later frame. The frame number is
    // read when the action runs, so "a@5" means it ran in frame 5.
    return
        [this, what] { calls.push_back(what + "@" + std::to_string(driver.loop().FrameCount())); };
  }
};

TEST_F(BlackTest, FadeOutInRunsItsActionsAtHalfAndEnd) {
  EXPECT_FALSE(black->gameObject().activeSelf());
  // One second is ten steps: the first action is due at half time, frame 5, and the second at the
  // end, frame 10.
  Black::FadeOutIn(1, Note("a"), Note("b"));
  EXPECT_TRUE(black->gameObject().activeSelf());
  EXPECT_EQ(black->CanvasGroup->alpha(), 0);
  driver.Steps(4);
  EXPECT_TRUE(calls.empty());
  driver.Steps(1);  // 0.5 s: fully black
  EXPECT_EQ(calls, (std::vector<std::string>{"a@5"}));
  EXPECT_FLOAT_EQ(black->CanvasGroup->alpha(), 1);
  driver.Steps(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a@5", "b@10"}));
  EXPECT_FALSE(black->gameObject().activeSelf());
}

TEST_F(BlackTest, ASecondFadeCancelsTheFirstsActions) {
  Black::FadeOutIn(1, Note("a"), Note("b"));
  driver.Steps(3);  // 0.3 s
  EXPECT_GT(black->CanvasGroup->alpha(), 0);
  // The new fade starts at frame 3, so its actions fall on 3 + 5 = 8 and 3 + 10 = 13. The first
  // pair, due at 5 and 10, must not appear.
  Black::FadeOutIn(1, Note("c"), Note("d"));
  EXPECT_EQ(black->CanvasGroup->alpha(), 0);
  driver.Steps(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"c@8", "d@13"}));
}

TEST_F(BlackTest, FadeInStartsBlackAndEndsHidden) {
  Black::FadeIn(0.35f, Note("in"));
  EXPECT_FLOAT_EQ(black->CanvasGroup->alpha(), 1);
  driver.Steps(3);
  EXPECT_TRUE(black->gameObject().activeSelf());
  // Three steps of 0.1 s give 0.3 s, and this shorter step lands on the end of the 0.35 s fade.
  driver.Step(0.05);  // 0.35 s
  EXPECT_FALSE(black->gameObject().activeSelf());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BlackTest, WithoutCurtainTheActionsStillRunInOrder) {
  // The black pointer dangles from here on, so the rest of this test must not use it.
  GameObject::DestroyImmediate(&black->gameObject());
  runtime::LogCapture cap;
  // The driver is not stepped after this call, so both actions have to run inside it. A caller
  // that changes screens in them is not left waiting.
  Black::FadeOutIn(0.5f, Note("a"), Note("b"));
  // Both at once, the first action first.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].substr(0, 2), "a@");
  EXPECT_EQ(calls[1].substr(0, 2), "b@");
  EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "curtain"), 1);
}

TEST_F(BlackTest, ScreenFadeRunsOnShowAndOnUncover) {
  UITemplates::Register("UI/Faded", [](GameObject& o) { o.AddComponent<UIFadeIn>(); });
  UITemplates::Register("UI/ResumeOnly",
                        [](GameObject& o) { o.AddComponent<UIFadeIn>()->onlyOnResume = true; });
  UITemplates::Register("UI/Plain", [](GameObject&) {});
  struct Case {
    const char* name;
    bool blackAfterShow;
  };
  for (const Case& c : {Case{"UI/Faded", true}, Case{"UI/ResumeOnly", false}}) {
    SCOPED_TRACE(c.name);
    // The curtain is hidden by hand so that the check after Cover shows what this screen did, not
    // what the previous round left.
    black->gameObject().SetActive(false);
    stack->Cover({c.name});
    EXPECT_EQ(black->gameObject().activeSelf(), c.blackAfterShow);
    // Half a second lets a fade started by the show finish; otherwise the check after the overlay
    // closes could see that older fade.
    driver.Steps(5);
    stack->Overlay({"UI/Plain"});
    stack->Back(true);  // de-overlaid: no fade
    EXPECT_FALSE(black->gameObject().activeSelf());
    stack->Cover({"UI/Plain"});
    stack->Back(true);  // uncovered: fade
    EXPECT_TRUE(black->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(black->CanvasGroup->alpha(), 1);
    driver.Steps(5);
    stack->Back(true);
  }
}

}  // namespace
}  // namespace xq::framework::testing
