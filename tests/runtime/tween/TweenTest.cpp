/*
 * Checks tweens, sequences, scripted tweens and easing curves against a simulated clock. Tests
 * start tweens on one box, step frames until a chosen time and compare the box's alpha, position,
 * scale or rotation with the expected value. The tween engine is shared state, so the fixture
 * resets it before and after each test. Values change during steps, not in the call that starts a
 * tween.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/tween/TweenScript.h"
#include "runtime/tween/Tweens.h"

namespace xq::runtime {
namespace {

// Frames of 1/100 s so that times land on whole frames.
class Tweens : public ::testing::Test {
 protected:
  Tweens() : ui(720, 1280, 0.01) {
    // Clears tweens left in the shared engine, so that the counts checked below start from zero.
    TweenEngine::Reset();
    root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    box = GameObject::Create("Box", root);
    group = box->AddComponent<CanvasGroup>();
  }
  ~Tweens() override { TweenEngine::Reset(); }
  // Steps until the clock reads `t` seconds since the start.
  void RunTo(double t) {
    while (ui.clock().Monotonic() - start < t - 1e-9) ui.Step();
  }

  UiTestDriver ui;
  // Declared after the driver because it reads the driver's clock. Times given to RunTo count from
  // here, not from the previous call: RunTo(1.4) after RunTo(0.2) advances 1.2 s.
  double start = ui.clock().Monotonic();
  GameObject* root;
  GameObject* box;
  CanvasGroup* group;
};

TEST_F(Tweens, ToastSequenceFadesHoldsAndEndsOnTime) {
  group->SetAlpha(0);
  bool hidden = false;
  auto s = MakeSequence();
  // The fade in runs until 0.2, the hold until 1.4 and the fade out until 2.0, when the callback
  // fires.
  s->Append(TweenFade(*group, 1, 0.2f)).AppendInterval(1.2f).Append(TweenFade(*group, 0, 0.6f));
  s->AppendCallback([&] { hidden = true; });
  RunTo(0.1);
  EXPECT_GT(group->alpha(), 0);
  EXPECT_LT(group->alpha(), 1);
  RunTo(0.2);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  RunTo(1.4);
  EXPECT_FLOAT_EQ(group->alpha(), 1);  // holding
  RunTo(1.99);
  EXPECT_FALSE(hidden);
  EXPECT_GT(group->alpha(), 0);
  RunTo(2.0);
  EXPECT_TRUE(hidden);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(s->IsActive() && s->IsPlaying());
}

TEST_F(Tweens, KilledSequenceRunsNoCallback) {
  int a = 0, b = 0, done = 0;
  auto s = MakeSequence();
  s->Append(TweenFade(*group, 1, 0.25f))
      .AppendCallback([&] { a++; })
      .Append(TweenFade(*group, 0, 0.25f));
  s->AppendCallback([&] { b++; });
  s->OnComplete([&] { done++; });
  RunTo(0.1);
  // Killed during the first fade, before the callbacks due at 0.25 and 0.5. Neither they nor the
  // completion may run later.
  s->Kill();
  RunTo(1.0);
  EXPECT_EQ(a + b + done, 0);
  // A second sequence replacing the first, as a repeated fade does.
  auto s2 = MakeSequence();
  // Starts at 1.0, so its callback is due at 1.5. The kill at 1.6 comes after the end and changes
  // nothing.
  s2->AppendInterval(0.5f).AppendCallback([&] { a++; });
  RunTo(1.6);
  s2->Kill();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(TweenEngine::Ins().Count(), 0u);
}

// Even a zero duration and a sequence of one callback wait for the next step, so a caller can
// still attach handlers after starting a tween.
TEST_F(Tweens, NothingMovesOrCompletesInsideTheStartingCall) {
  int done = 0;
  auto t = TweenFade(*group, 0.5f, 0);
  t->OnComplete([&] { done++; });
  auto s = MakeSequence();
  s->AppendCallback([&] { done++; });
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  ui.Step();
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

TEST_F(Tweens, YoyoLoopReturnsToItsStart) {
  auto& t = box->transform();
  t.SetAnchoredPosition({0, 0});
  int steps = 0;
  auto tw = TweenAnchorPosX(t, 100, 0.5f);
  // One loop lasts 0.5 s and the second runs backwards, so 0.75 is half way back at 50. The step
  // callback runs once per pass, twice in all.
  tw->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { steps++; });
  RunTo(0.5);
  EXPECT_NEAR(t.anchoredPosition().x, 100, 1e-3);
  RunTo(0.75);
  EXPECT_NEAR(t.anchoredPosition().x, 50, 1e-3);
  RunTo(1.0);
  EXPECT_NEAR(t.anchoredPosition().x, 0, 1e-3);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(tw->IsComplete());
}

// Loops last 0.5 s. At 1.15 the third has run 0.15 s, or 30%. Incremental adds 100 per loop and
// stays at 300 after 1.5 s. At 10.25 the endless one is half way through its 21st loop.
TEST_F(Tweens, LoopsRestartIncrementAndRunForever) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float want;
  } cases[] = {
      {LoopType::Restart, 3, 1.15, 30},      // 30% into the third loop
      {LoopType::Restart, 3, 2.0, 100},      // done: at the end value
      {LoopType::Incremental, 3, 2.5, 300},  // each loop goes on from the last
      {LoopType::Restart, -1, 10.25, 50},    // forever
  };
  for (const auto& c : cases) {
    box->transform().SetAnchoredPosition({0, 0});
    // The clock runs on across the cases, so each case's time is added to the moment its tween
    // starts.
    double from = ui.clock().Monotonic() - start;
    auto tw = TweenAnchorPosX(box->transform(), 100, 0.5f);
    tw->SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    RunTo(from + c.at);
    EXPECT_NEAR(box->transform().anchoredPosition().x, c.want, 1e-2) << c.at;
    // The endless tween would otherwise go on moving the box after its case.
    tw->Kill();
  }
}

TEST_F(Tweens, LoopingSequenceStartsEachLoopOverAndRepeatsItsCallbacks) {
  auto& t = box->transform();
  int calls = 0, loopsDone = 0;
  auto s = MakeSequence();
  auto x = TweenAnchorPosX(t, 100, 0.2f), y = TweenAnchorPosY(t, 50, 0.2f);
  x->SetEase(Ease::Linear);
  y->SetEase(Ease::Linear);
  // One pass takes 0.4 s, with the callback at 0.2 and again at 0.6. At 0.5 the second pass is 0.1
  // s in: x is half way from its start value again and y is back at 0.
  s->Append(x).AppendCallback([&] { calls++; }).Append(y);
  s->SetLoops(2).OnStepComplete([&] { loopsDone++; });
  RunTo(0.3);
  EXPECT_NEAR(t.anchoredPosition().x, 100, 1e-3);
  EXPECT_NEAR(t.anchoredPosition().y, 25, 1e-2);
  RunTo(0.5);
  EXPECT_EQ(loopsDone, 1);
  EXPECT_NEAR(t.anchoredPosition().x, 50, 1e-2);  // back from the start value
  EXPECT_NEAR(t.anchoredPosition().y, 0, 1e-3);
  RunTo(0.8);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(loopsDone, 2);
  EXPECT_NEAR(t.anchoredPosition().y, 50, 1e-3);
  EXPECT_TRUE(s->IsComplete());
}

TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZero) {
  ui.time().loop().SetTimeScale(0);
  auto scaled = TweenAnchorPosX(box->transform(), 100, 0.2f);
  scaled->SetEase(Ease::Linear);
  auto unscaled = TweenFade(*group, 0, 0.2f);
  // Makes this tween follow unscaled time, so it finishes while the other stands still.
  unscaled->SetUpdate(true);
  RunTo(0.3);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_TRUE(unscaled->IsComplete());
  EXPECT_FLOAT_EQ(box->transform().anchoredPosition().x, 0);
  // The frozen tween kept its full 0.2 s, so from 0.3 it ends at 0.5.
  ui.time().loop().SetTimeScale(1);
  RunTo(0.5);
  EXPECT_FLOAT_EQ(box->transform().anchoredPosition().x, 100);
}

TEST_F(Tweens, DestroyedTargetIsNeverTouched) {
  int done = 0;
  auto tw = TweenFade(*group, 0, 1);
  tw->OnComplete([&] { done++; });
  auto s = MakeSequence();
  s->Append(TweenScale(box->transform(), 2, 0.5f)).AppendCallback([&] { done++; });
  // Ties the whole sequence to the box, so that its callback is dropped along with the scale
  // tween.
  s->SetTarget(box->Token());
  RunTo(0.1);
  // The canvas group is a component of the box, so neither box nor group may be used after this.
  GameObject::Destroy(box);
  RunTo(1.5);  // ASan catches any write to the freed object
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(tw->IsActive());
  EXPECT_EQ(TweenEngine::Ins().Count(), 0u);
}

TEST_F(Tweens, JoinRunsBesideTheLastAppendAndInsertAtATime) {
  auto& t = box->transform();
  auto s = MakeSequence();
  // The scale runs from 0 to 0.1 and the move from 0.1 to 0.3. The joined fade starts with the
  // move and waits 0.05, so it runs from 0.15 to 0.25. The last append follows the move, from 0.3
  // to 0.4.
  s->Append(TweenScale(t, 1.1f, 0.1f)).Append(TweenAnchorPosX(t, 100, 0.2f));
  auto fade = TweenFade(*group, 0, 0.1f);
  fade->SetDelay(0.05f);
  s->Join(fade);
  s->Append(TweenScale(t, 1, 0.1f));
  EXPECT_NEAR(s->Duration(), 0.4f, 1e-5);
  std::vector<double> calls;
  s->InsertCallback(0.15f, [&] { calls.push_back(ui.clock().Monotonic() - start); });
  RunTo(0.1);
  EXPECT_NEAR(t.localScale().x, 1.1f, 1e-4);
  RunTo(0.15);
  EXPECT_FLOAT_EQ(group->alpha(), 1);  // joined fade waits for its delay
  RunTo(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  RunTo(0.4);
  EXPECT_NEAR(t.anchoredPosition().x, 100, 1e-3);
  EXPECT_NEAR(t.localScale().x, 1, 1e-4);
  ASSERT_EQ(calls.size(), 1u);
  // The tolerance is just over one frame, as callbacks fire only on steps.
  EXPECT_NEAR(calls[0], 0.15, 0.011);
}

TEST_F(Tweens, RelativeMoveCustomCurveAndRotationPastAFullTurn) {
  auto& t = box->transform();
  t.SetAnchoredPosition({10, 10});
  // Relative adds the target to the current position: 10 - 40 = -30.
  TweenAnchorPos(t, {0, -40}, 0.1f)->SetRelative();
  // A curve that overshoots to twice the distance half way.
  auto rot = TweenLocalRotate(t, {0, 0, 720}, 1);
  // At half time the curve gives 2, so the angle is 2 * 720 = 1440. At the end it gives 2 - 2 *
  // 0.5 * 2 = 0, and the rotation follows the curve there instead of jumping to 720.
  rot->SetEase([](float x) { return x < 0.5f ? 4 * x : 2 - 2 * (x - 0.5f) * 2; });
  RunTo(0.1);
  EXPECT_NEAR(t.anchoredPosition().y, -30, 1e-3);
  RunTo(0.5);
  EXPECT_NEAR(t.localEulerAngles().z, 1440, 1e-2);  // through every angle, not the short way
  RunTo(1.0);
  EXPECT_NEAR(t.localEulerAngles().z, 0, 1e-2);
}

TEST_F(Tweens, KillAllAndKillWithCompletion) {
  int done = 0;
  TweenFade(*group, 0, 1)->OnComplete([&] { done++; });
  TweenAnchorPosX(box->transform(), 50, 1)->OnComplete([&] { done++; });
  ui.Step();
  // The token selects only the tween on the transform. Passing true moves it to its end value and
  // runs its completion callback.
  EXPECT_EQ(TweenEngine::Ins().Kill(box->transform().Token(), true), 1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(box->transform().anchoredPosition().x, 50);
  // Without completion the fade just stops where it is, so done stays at 1.
  EXPECT_EQ(TweenEngine::Ins().KillAll(), 1);
  RunTo(2);
  EXPECT_EQ(done, 1);
  EXPECT_LT(group->alpha(), 1);
}

// The shake swings around the starting angle of 5 by at most 20 and must give back exactly 5 at
// the end.
TEST_F(Tweens, ShakeEndsWhereItStarted) {
  auto& t = box->transform();
  t.SetLocalEulerAngles({0, 0, 5});
  auto s = ShakeRotation(t, 0.5f, {0, 0, 20});
  RunTo(0.2);
  EXPECT_NE(t.localEulerAngles().z, 5);
  EXPECT_LE(std::fabs(t.localEulerAngles().z - 5), 20);
  RunTo(0.5);
  EXPECT_FLOAT_EQ(t.localEulerAngles().z, 5);
}

TEST_F(Tweens, LayoutTweenScriptPlaysOnEnableAndReports) {
  auto r = LayoutLoader::FromText(R"({"name": "Pop", "components": [
      {"type": "TweenScript", "kind": "Scale", "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.2,
       "ease": "OutBack"}]})",
                                  "UI/Pop", root);
  ASSERT_TRUE(r.ok()) << r.error;
  auto* ts = r.root->GetComponent<TweenScript>();
  int finished = 0;
  ts->onFinished.AddListener([&] { finished++; });
  // The start value is applied on loading, before any frame, so the object does not flash at full
  // size.
  EXPECT_FLOAT_EQ(r.root->transform().localScale().x, 0);
  RunTo(0.1);
  EXPECT_GT(r.root->transform().localScale().x, 0.5f);
  RunTo(0.2);
  EXPECT_FLOAT_EQ(r.root->transform().localScale().x, 1);
  EXPECT_EQ(finished, 1);
  // Resetting applies the start value at once. Playing again from 0.2 ends at 0.4 and reports a
  // second time.
  ts->ResetToBeginning();
  EXPECT_FLOAT_EQ(r.root->transform().localScale().x, 0);
  ts->PlayForward();
  RunTo(0.5);
  EXPECT_EQ(finished, 2);
}

TEST(Easing, EndsAndKnownPoints) {
  // Relies on the enum running without gaps from 0 and on InOutBounce being the last value; a
  // curve placed after it would not be checked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); i++) {
    auto e = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << EaseName(e);
    Ease back;
    ASSERT_TRUE(EaseFromName(EaseName(e), back));
    EXPECT_EQ(back, e);
  }
  EXPECT_NEAR(Evaluate(Ease::InSine, 0.5f), 1 - std::cos(3.14159265f / 4), 1e-5);
  // One minus the cube of the remaining half: 1 - 0.125 = 0.875.
  EXPECT_NEAR(Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-5);
  EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-5);
  Ease e;
  // A misspelt name is reported as a failure, not replaced by a default curve.
  EXPECT_FALSE(EaseFromName("OutCubick", e));
}

}  // namespace
}  // namespace xq::runtime
