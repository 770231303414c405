/*
 * Opens the shared dialogs on a television-mode stack above a screen with its own back button, and
 * checks how keys, stack removal and screen shape affect them. Keys pass through the scene's event
 * system and the focus manager to a button, whose action adds a word to a list that the tests
 * compare. The geometry tests reuse the same setup at three screen sizes and compare world
 * rectangles of panels, texts and buttons. Frames have to be stepped after opening or closing a
 * dialog, since focus, layout and answers settle there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/NoticeDialog.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "framework/ui/focus/FocusCancelItem.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/FocusRoot.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::framework::testing {
namespace {

using runtime::GameObject;
using runtime::KeyCode;

// The app's root stack in television mode: every group gets a focus root.
class TvStack final : public runtime::ComponentOf<TvStack, UIMod<TvStack>> {
 public:
  static constexpr const char* kTypeName = "TvStack";
  // One root per group is what keeps arrow moves inside an open dialog, away from the buttons of
  // the screen beneath it.
  void OnUIGroupCreated(UIGroup& g) override { FocusRoot::AddToGroup(g); }
};

// The shared dialogs on a television stack over a screen that has its own
// back button, driven by keys alone.
class DialogRemote : public DialogFixture {
 public:
  // The order matters: screen size and television mode come first, then the stack, then the screen
  // template and its copy. Navigation is switched on last, and two frames let the screen's button
  // register and take the focus before a test begins.
  explicit DialogRemote(int w = 720, int h = 1280) {
    runtime::Scene::Ins().SetScreenSize(w, h);
    FocusManager::TVMode = true;
    auto* root = GameObject::Create("TvRoot");
    root->AddComponent<runtime::Canvas>();
    auto* scaler = root->AddComponent<runtime::CanvasScaler>();
    scaler->screenMatchMode = runtime::CanvasScaler::ScreenMatchMode::Expand;
    tv = root->AddComponent<TvStack>();
    // The shared dialogs open on the menu stack, so this is what makes them land on tv, where Top
    // and Groups look for them.
    AppStacks::SetMenu(tv);
    UITemplates::Register("UI/TestScreen", [](GameObject& o) {
      o.transform().SetAnchorMin({0, 0});
      o.transform().SetAnchorMax({1, 1});
      o.transform().SetSizeDelta({0, 0});
      auto* back = GameObject::Create("Back", &o);
      back->transform().SetSizeDelta({100, 100});
      back->AddComponent<runtime::Image>();
      back->AddComponent<runtime::Button>();
      back->AddComponent<FocusItem>();
      back->AddComponent<FocusCancelItem>();
    });
    tv->Cover({"UI/TestScreen"});
    // The screen shown is a copy of the template: listen on the copy.
    tv->TopGroup()
        ->items[0]
        .Instance->transform()
        .Find("Back")
        ->GetComponent<runtime::Button>()
        ->onClick.AddListener([this] { screenBacks++; });
    FocusManager::Ins().SetEnable(true);
    driver.Steps(2);
  }
  // The mode flag is static and outlives the fixture; left on, it would change the behaviour of
  // tests that run later in the process.
  ~DialogRemote() override { FocusManager::TVMode = false; }

  // Press and release get a frame each, because some actions answer the press and others the
  // release. With both in one frame the listener could miss the change.
  void Key(KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectKey(k, true);
    driver.Step();
    events.InjectKey(k, false);
    driver.Step();
  }
  // The top group's dialog component of type T, or null.
  template <class T>
  T* Top() {
    // A dialog's group holds exactly two items with the dialog second. The plain screen's group
    // has one item, so asking for a dialog when none is open gives null instead of a wrong
    // component.
    UIGroup* g = tv->TopGroup();
    if (!g || g->items.size() != 2 || !g->items[1].Instance) return nullptr;
    return g->items[1].Instance->GetComponent<T>();
  }
  size_t Groups() {
    // Summed over all pages, so a dialog counts as one more group whether it joins the current
    // page or opens a page of its own.
    size_t n = 0;
    for (const auto& p : tv->Pages()) n += p->groups.size();
    return n;
  }
  DialogAction Note(std::string what) {
    // The word is captured by value, but the list is reached through the fixture, so an action may
    // run only while the fixture lives.
    return [this, what] { ran.push_back(what); };
  }

  TvStack* tv = nullptr;
  int screenBacks = 0;
  std::vector<std::string> ran;
};

TEST_F(DialogRemote, EachSharedDialogIsAnsweredByKeysAloneAndBackNeverReachesTheScreen) {
  struct Case {
    const char* name;
    std::function<void(DialogRemote&)> show;
    std::vector<KeyCode> keys;
    std::vector<std::string> ran;
  };
  // Confirm starts with the focus on the confirm button and cancel lies to its left: Enter alone
  // gives "ok", Left then Enter gives "no", and Left, Right, Enter comes back to "ok". Escape
  // means cancel where a cancel button is shown, and otherwise presses the one button there is, so
  // the confirm with an empty cancel label answers "ok".
  const std::vector<Case> cases = {
      {"confirm, Enter",
       [](DialogRemote& t) { CommonDialog::Confirm("C", t.Note("ok"), t.Note("no")); },
       {KeyCode::Return},
       {"ok"}},
      {"confirm, Escape",
       [](DialogRemote& t) { CommonDialog::Confirm("C", t.Note("ok"), t.Note("no")); },
       {KeyCode::Escape},
       {"no"}},
      {"confirm, Left then Enter",
       [](DialogRemote& t) { CommonDialog::Confirm("C", t.Note("ok"), t.Note("no")); },
       {KeyCode::LeftArrow, KeyCode::Return},
       {"no"}},
      {"confirm, Left, Right, Enter",
       [](DialogRemote& t) { CommonDialog::Confirm("C", t.Note("ok"), t.Note("no")); },
       {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Return},
       {"ok"}},
      {"alert, Enter",
       [](DialogRemote& t) { CommonDialog::Alert("C", t.Note("ok")); },
       {KeyCode::Return},
       {"ok"}},
      {"alert, Escape presses its only button",
       [](DialogRemote& t) { CommonDialog::Alert("C", t.Note("ok")); },
       {KeyCode::Escape},
       {"ok"}},
      {"confirm without cancel label, Escape",
       [](DialogRemote& t) { CommonDialog::Confirm("C", "OK", "", t.Note("ok"), t.Note("no")); },
       {KeyCode::Escape},
       {"ok"}},
      {"notice, Escape",
       [](DialogRemote&) { NoticeDialog::Show("T", "C"); },
       {KeyCode::Escape},
       {}},
      {"notice, Enter", [](DialogRemote&) { NoticeDialog::Show("T", "C"); }, {KeyCode::Return}, {}},
      {"big, Escape",
       [](DialogRemote& t) { BigCommonDialog::Show(true, t.Note("done")); },
       {KeyCode::Escape},
       {"done"}},
      {"big, Enter",
       [](DialogRemote& t) { BigCommonDialog::Show(false, t.Note("done")); },
       {KeyCode::Return},
       {"done"}},
      {"qr, Escape",
       [](DialogRemote&) { QRCodeDialog::Show("https://example.org/u"); },
       {KeyCode::Escape},
       {}},
      {"qr, Enter",
       [](DialogRemote&) { QRCodeDialog::Show("https://example.org/u"); },
       {KeyCode::Return},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    screenBacks = 0;
    // Taken before showing, so the two checks below prove one group was added and the same one
    // removed, whatever else the stack holds.
    size_t before = Groups();
    c.show(*this);
    driver.Steps(2);  // the dialog's items take the focus
    ASSERT_EQ(Groups(), before + 1);
    for (KeyCode k : c.keys) Key(k);
    driver.Step();
    EXPECT_EQ(Groups(), before) << "the dialog closed";
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(screenBacks, 0) << "the back key never reached the screen below";
  }
  // A dialog without any button cannot be left by keys, and the back key
  // still stops at it.
  CommonDialog::Show("", "", "", "", Note("ok"), Note("no"), true);
  driver.Steps(2);
  Key(KeyCode::Escape);
  EXPECT_EQ(screenBacks, 0);
  ASSERT_NE(Top<CommonDialog>(), nullptr);
  // Keys cannot close this dialog, so the stack removes it; otherwise the last Escape would stop
  // at the dialog again.
  tv->Back(true);
  driver.Steps(2);
  // With no dialog open the screen's own back button answers Escape.
  Key(KeyCode::Escape);
  EXPECT_EQ(screenBacks, 1);
}

// Covers removal by the stack rather than by a button. Removing counts as the mildest answer the
// dialog offers: "no" for a confirm, "ok" for an alert with its single button, "done" for the big
// dialog. The answer must arrive exactly once, in a later frame than the removal call.
TEST_F(DialogRemote, EveryWayOutAnswersTheCallerOnce) {
  struct Case {
    const char* name;
    std::function<void(DialogRemote&)> show;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"confirm",
       [](DialogRemote& t) { CommonDialog::Confirm("C", t.Note("ok"), t.Note("no")); },
       {"no"}},
      {"alert", [](DialogRemote& t) { CommonDialog::Alert("C", t.Note("ok")); }, {"ok"}},
      {"big", [](DialogRemote& t) { BigCommonDialog::Show(true, t.Note("done")); }, {"done"}},
  };
  for (bool backTo : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (backTo ? " removed by BackTo" : " removed by Back"));
      ran.clear();
      // Remembered before the dialog opens, because BackTo needs the group to return to and the
      // top group changes as soon as the dialog is shown.
      UIGroup* screen = tv->TopGroup();
      c.show(*this);
      driver.Step();
      if (backTo)
        tv->BackTo(screen, true);
      else
        tv->Back(true);
      EXPECT_TRUE(ran.empty()) << "the answer comes once the dialog is gone";
      driver.Steps(2);
      EXPECT_EQ(ran, c.ran);
    }
  }
  // A button press answers once; the removal that follows adds nothing.
  ran.clear();
  CommonDialog::Confirm("C", Note("ok"), Note("no"));
  driver.Step();
  auto* d = Top<CommonDialog>();
  ASSERT_NE(d, nullptr);
  // The button is invoked directly, without keys. Its group is then removed as well, and a dialog
  // that answered on both events would leave "ok" and "no" in the list.
  d->BtnConfirm->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"ok"}));
}

// Geometry of every shared dialog at the phone and television shapes.
struct Shape {
  int w, h;
};
// Builds the remote fixture at the size given by the test parameter, so each geometry test runs
// once per shape with the real layouts.
class DialogGeometry : public DialogRemote, public ::testing::WithParamInterface<Shape> {
 public:
  DialogGeometry() : DialogRemote(GetParam().w, GetParam().h) {}

  static runtime::Rect World(const runtime::Component& c) { return c.transform().WorldRect(); }
  static bool Inside(const runtime::Rect& in, const runtime::Rect& out) {
    // Half a unit of slack absorbs rounding in scaled layouts: against a right edge of 720, 720.4
    // still counts as inside and 720.6 does not.
    const float e = 0.5f;
    return in.xMin() >= out.xMin() - e && in.xMax() <= out.xMax() + e &&
           in.yMin() >= out.yMin() - e && in.yMax() <= out.yMax() + e;
  }
  // Every shown label's lines fit its box, and the box lies on the panel.
  void ExpectTextInside(GameObject& dialog, const runtime::Rect& panel) {
    std::vector<runtime::Text*> texts = dialog.GetComponentsInChildren<runtime::Text>();
    const auto& m = runtime::Scene::Ins().measurer();
    for (runtime::Text* t : texts) {
      // Hidden or empty labels are left out, since nothing of them is drawn and their boxes may
      // lie anywhere.
      if (!t->gameObject().activeInHierarchy() || t->text().empty()) continue;
      SCOPED_TRACE(t->transform().Path());
      // The fit is measured in the label's local rectangle, whose width is also what the line
      // layout receives. The panel check below compares world rectangles on both sides, so the two
      // kinds of units never mix.
      runtime::Rect box = t->transform().rect();
      int size = t->shownFontSize();
      auto lines = t->Layout(m, size, box.width);
      // Three lines of height 40 with a spacing of 1.2 need 3 * 40 * 1.2 = 144, which must not
      // exceed the box height by more than half a unit.
      float height =
          static_cast<float>(lines.size()) * m.LineHeight(t->font(), size) * t->lineSpacing;
      EXPECT_LE(height, box.height + 0.5f);
      for (const auto& l : lines) EXPECT_LE(l.width, box.width + 0.5f);
      EXPECT_TRUE(Inside(World(*t), panel));
    }
  }
  // The shown buttons sit in one row centred on the panel.
  void ExpectButtonsCentred(const std::vector<runtime::Button*>& buttons,
                            const runtime::Rect& panel) {
    // The start values lie far outside any screen, so the first shown button replaces both.
    // Buttons spanning 100 to 300 and 420 to 620 give a row from 100 to 620 with its middle at
    // 360, the centre of a panel on a 720 wide screen.
    float lo = 1e9f, hi = -1e9f;
    int shown = 0;
    for (auto* b : buttons) {
      if (!b || !b->gameObject().activeInHierarchy()) continue;
      runtime::Rect r = World(*b);
      lo = std::min(lo, r.xMin());
      hi = std::max(hi, r.xMax());
      EXPECT_TRUE(Inside(r, panel)) << b->transform().Path();
      shown++;
    }
    // With no button shown the start values would average to 0 and the centre check would compare
    // nonsense. A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_GT(shown, 0);
    EXPECT_NEAR((lo + hi) / 2, panel.center().x, 1.0f);
  }
  runtime::Rect Screen() {
    return {0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  }
};

TEST_P(DialogGeometry, ButtonsAreCentredAndNoTextLeavesItsBox) {
  // Mixes Chinese text, which has no spaces, with English words, so both ways of breaking lines
  // are measured in one box.
  const std::string longText(
      "这是一段很长的说明文字，用来检查对话框能否容纳多行内容而不溢出它的边框。"
      "The panel grows with its text, and the buttons stay centred below it.");
  struct Case {
    const char* name;
    std::function<void()> show;
  };
  const std::vector<Case> cases = {
      {"alert", [] { CommonDialog::Alert("只有一个按钮", nullptr); }},
      {"confirm", [] { CommonDialog::Confirm("确定要认输吗？", nullptr, nullptr); }},
      {"confirm with title", [] { CommonDialog::Confirm("标题", "内容", nullptr, nullptr); }},
      {"long confirm", [&] { CommonDialog::Confirm(longText, nullptr, nullptr); }},
      {"cancel slot off",
       [] { CommonDialog::Show("T", "C", "OK", "Cancel", nullptr, nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    driver.Steps(2);
    auto* d = Top<CommonDialog>();
    ASSERT_NE(d, nullptr);
    // The content text's parent serves as the panel, the frame that buttons and labels have to
    // stay within.
    runtime::Rect panel = d->ContentText->transform().parent()->WorldRect();
    EXPECT_TRUE(Inside(panel, Screen()));
    ExpectButtonsCentred({d->BtnConfirm.get(), d->BtnCancel.get()}, panel);
    ExpectTextInside(d->gameObject(), panel);
    if (!d->TitleText->gameObject().activeSelf()) {
      // No title: the content starts near the top edge, no empty band.
      EXPECT_LT(panel.yMax() - World(*d->ContentText).yMax(), 60.0f);
    }
    // Each dialog is taken off before the next one opens, so the next Top call finds the new
    // dialog directly above the screen.
    tv->Back(true);
    driver.Step();
  }
  NoticeDialog::Show("公告", longText);
  driver.Steps(2);
  {
    auto* n = Top<NoticeDialog>();
    ASSERT_NE(n, nullptr);
    runtime::Rect panel = n->ContentText->transform().parent()->WorldRect();
    EXPECT_TRUE(Inside(panel, Screen()));
    ExpectButtonsCentred({n->BtnConfirm.get()}, panel);
    ExpectTextInside(n->gameObject(), panel);
    tv->Back(true);
    driver.Step();
  }
  for (bool isLong : {true, false}) {
    SCOPED_TRACE(isLong ? "big, long" : "big, short");
    BigCommonDialog::Show(isLong, nullptr);
    driver.Steps(2);
    auto* b = Top<BigCommonDialog>();
    ASSERT_NE(b, nullptr);
    // Only one of the two content objects is shown, chosen by the flag, and the panel is found
    // through the shown one.
    runtime::GameObject* shown = isLong ? b->LongContent.get() : b->ShortContent.get();
    runtime::Rect panel = shown->transform().parent()->WorldRect();
    EXPECT_TRUE(Inside(panel, Screen()));
    ExpectButtonsCentred({b->BtnConfirm.get()}, panel);
    ExpectTextInside(b->gameObject(), panel);
    // No large empty area: the shown text's box ends close to the button.
    runtime::Rect text = shown->transform().WorldRect();
    runtime::Rect button = World(*b->BtnConfirm);
    // y grows upwards, so the text's lower edge minus the button's upper edge is the gap between
    // them. A text ending at 400 above a button topping out at 360 leaves 40, which passes.
    EXPECT_LT(text.yMin() - button.yMax(), 60.0f);
    tv->Back(true);
    driver.Step();
  }
  QRCodeDialog::Show("https://example.org/user/center");
  driver.Steps(2);
  {
    auto* q = Top<QRCodeDialog>();
    ASSERT_NE(q, nullptr);
    runtime::Rect code = World(*q->imgQRCode), close = World(*q->BtnClose);
    runtime::Rect panel = q->imgQRCode->transform().parent()->WorldRect();
    EXPECT_TRUE(Inside(panel, Screen()));
    EXPECT_TRUE(Inside(close, panel));
    EXPECT_FALSE(close.Overlaps(code)) << "the close button leaves the code's finder patterns free";
    ExpectTextInside(q->gameObject(), panel);
  }
}

// Two portrait shapes of different proportions and one landscape shape. The name function turns
// the first into "720x1280", which has only letters and digits, as test names require.
INSTANTIATE_TEST_SUITE_P(Shapes, DialogGeometry,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2400}, Shape{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace xq::framework::testing
