/*
 * Checks the shared dialogs by pressing their buttons directly, and the QR image generator behind
 * one of them. The fixture opens a base group, and a closed dialog is recognised by that group
 * being on top again. Actions note words in a list and banner requests go to a recorder, so the
 * tests can count what ran and in which order. No frames are stepped here: a press closes the
 * dialog and runs its action before it returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/NoticeDialog.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "runtime/core/Log.h"

namespace xq::framework::testing {
namespace {

using runtime::GameObject;

class DialogTest : public DialogFixture {
 public:
  DialogTest() {
    base = stack->Cover({"UI/AlphaBG"});
    // The recorder holds a pointer to this fixture, which is why the destructor takes it out
    // again.
    BannerAds::SetRequest([this](const std::string& placement, bool top) {
      banners.push_back(placement + (top ? "/top" : "/bottom"));
    });
  }
  ~DialogTest() override { BannerAds::SetRequest(nullptr); }

  // The top dialog component of type T.
  template <class T>
  T* Top() {
    // Expects the dialog as the second of two items in the top group. The base group was opened
    // with one item, so it never passes for a dialog.
    UIGroup* g = stack->TopGroup();
    if (!g || g->items.size() != 2 || !g->items[1].Instance) return nullptr;
    return g->items[1].Instance->GetComponent<T>();
  }
  static bool Shown(const runtime::Component* c) { return c && c->gameObject().activeSelf(); }
  // An unused button is hidden through its parent object, so the button's own flag would say
  // nothing about whether it can be seen.
  static bool ParentShown(const runtime::Button* b) {
    return b && b->transform().parent()->gameObject().activeSelf();
  }

  runtime::Ref<UIGroup> base;
  std::vector<std::string> banners;
  std::vector<std::string> ran;
  DialogAction Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(DialogTest, ButtonsAndLabelsFollowTheTextsGiven) {
  struct Case {
    const char* name;
    std::function<void()> show;
    // goCancel is the state of goCancelBtn, which is separate from cancel, the state of the
    // button's parent. The last row shows them apart: a cancel label is given and its parent stays
    // on, while goCancelBtn is off.
    bool title, content, confirm, cancel, goCancel;
    std::string confirmLabel, cancelLabel;
  };
  const std::vector<Case> cases = {
      {"alert", [] { CommonDialog::Alert("内容", nullptr); }, false, true, true, false, true,
       "确定", ""},
      {"alert with label", [] { CommonDialog::Alert("内容", "知道了", nullptr); }, false, true,
       true, false, true, "知道了", ""},
      {"confirm", [] { CommonDialog::Confirm("内容", nullptr, nullptr); }, false, true, true, true,
       true, "确定", "取消"},
      {"confirm with empty cancel",
       [] { CommonDialog::Confirm("内容", "好", "", nullptr, nullptr); }, false, true, true, false,
       true, "好", ""},
      {"confirm with title", [] { CommonDialog::Confirm("标题", "内容", nullptr, nullptr); }, true,
       true, true, true, true, "确定", "取消"},
      {"no texts at all", [] { CommonDialog::Show("", "", "", "", nullptr, nullptr, true); }, false,
       false, false, false, true, "", ""},
      {"cancel slot off", [] { CommonDialog::Show("T", "C", "a", "b", nullptr, nullptr, false); },
       true, true, true, true, false, "a", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    auto* d = Top<CommonDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d->TitleText.get()), c.title);
    EXPECT_EQ(Shown(d->ContentText.get()), c.content);
    EXPECT_EQ(ParentShown(d->BtnConfirm.get()), c.confirm);
    EXPECT_EQ(ParentShown(d->BtnCancel.get()), c.cancel);
    EXPECT_EQ(d->goCancelBtn->activeSelf(), c.goCancel);
    EXPECT_EQ(d->ConfirmText->text(), c.confirmLabel);
    EXPECT_EQ(d->CancelText->text(), c.cancelLabel);
    stack->Back(true);
  }
  // Each showing asks for a banner once, so the seven cases leave seven entries; the base group
  // adds none.
  EXPECT_EQ(banners.size(), cases.size());
  EXPECT_EQ(banners.front(), "/bottom");
}

TEST_F(DialogTest, DialogIsGoneBeforeItsActionRuns) {
  UIGroup* beneath = stack->TopGroup();
  bool sawBeneath = false;
  CommonDialog::Confirm(
      "第一个",
      [&] {
        // Looks at the stack from within the action. If the dialog were still open here, the
        // second dialog would be stacked on the first and the later group count would be three.
        sawBeneath = stack->TopGroup() == beneath;
        CommonDialog::Alert("第二个", nullptr);
      },
      nullptr);
  Top<CommonDialog>()->BtnConfirm->onClick.Invoke();
  EXPECT_TRUE(sawBeneath);
  auto* second = Top<CommonDialog>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ContentText->text(), "第二个");
  EXPECT_EQ(stack->Pages().back()->groups.size(), 2u);  // beneath, second
}

TEST_F(DialogTest, EachButtonRunsItsOwnActionOnce) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    ran.clear();
    CommonDialog::Confirm("内容", Note("yes"), Note("no"));
    auto* d = Top<CommonDialog>();
    auto* button = confirm ? d->BtnConfirm.get() : d->BtnCancel.get();
    button->onClick.Invoke();
    button->onClick.Invoke();  // a second press of the same showing
    EXPECT_EQ(ran, (std::vector<std::string>{confirm ? "yes" : "no"}));
    EXPECT_EQ(stack->TopGroup(), base.get());
  }
}

TEST_F(DialogTest, NullActionOnlyCloses) {
  CommonDialog::Alert("内容", nullptr);
  Top<CommonDialog>()->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(stack->TopGroup(), base.get());
}

TEST_F(DialogTest, ReusedDialogNeverRunsEarlierActions) {
  CommonDialog::Confirm("一", Note("old yes"), Note("old no"));
  auto* first = Top<CommonDialog>();
  // The instance goes back for reuse with its old actions still in it. The next showing gets the
  // same object, as the pointer comparison proves, so it must replace both actions or the old ones
  // would run.
  stack->Back(false);  // removed by the app, kept for reuse; no action runs
  CommonDialog::Confirm("二", Note("new yes"), Note("new no"));
  auto* second = Top<CommonDialog>();
  ASSERT_EQ(second, first);
  second->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"new yes"}));
}

TEST_F(DialogTest, NoticeClosesWithItsButton) {
  NoticeDialog::Show("", "说明");
  auto* n = Top<NoticeDialog>();
  ASSERT_NE(n, nullptr);
  // An empty title hides the label instead of leaving a blank line above the text.
  EXPECT_FALSE(Shown(n->TitleText.get()));
  EXPECT_EQ(n->ContentText->text(), "说明");
  n->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(stack->TopGroup(), base.get());
}

TEST_F(DialogTest, BigDialogShowsOnePanelAndRunsDoneAfterClosing) {
  for (bool isLong : {true, false}) {
    SCOPED_TRACE(isLong ? "long" : "short");
    ran.clear();
    bool closedFirst = false;
    BigCommonDialog::Show(isLong, [&] {
      closedFirst = stack->TopGroup() == base.get();
      ran.push_back("done");
    });
    auto* b = Top<BigCommonDialog>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LongContent->activeSelf(), isLong);
    EXPECT_EQ(b->ShortContent->activeSelf(), !isLong);
    b->BtnConfirm->onClick.Invoke();
    // The handler is called straight on the closed dialog; "done" must still be in the list only
    // once.
    b->OnClick();  // already closed
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(ran, (std::vector<std::string>{"done"}));
  }
}

TEST_F(DialogTest, MissingScreenStackIsALoggedError) {
  AppStacks::SetMenu(nullptr);
  runtime::LogCapture cap;
  CommonDialog::Alert("x", nullptr);
  EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "UI/CommonDialog"), 1);
}

TEST(QRGenerator, SizeFollowsTheVersionTheBytesNeed) {
  struct Case {
    size_t bytes;
    int modules;
  };
  // The lengths sit on both sides of a version's capacity: 17 bytes still fit 21 modules a side,
  // 18 need 25, 32 still fit 25 and 33 need 29. Each version adds four modules a side.
  for (const Case& c : {Case{1, 21}, Case{17, 21}, Case{18, 25}, Case{32, 25}, Case{33, 29}}) {
    SCOPED_TRACE(c.bytes);
    QRImage img = QRGenerator::EncodeString(std::string(c.bytes, 'a'));
    EXPECT_EQ(img.modules, c.modules);
    EXPECT_EQ(img.width, c.modules * QRGenerator::kModulePixels);
    EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
  }
}

TEST(QRGenerator, ModulesAreSolidBlocksOfTheTwoColours) {
  runtime::Color32 dark{10, 20, 30, 255}, light{250, 240, 230, 255};
  QRImage img = QRGenerator::EncodeString("https://example.org/u", dark, light);
  ASSERT_TRUE(img.ok());
  // The finder pattern: the top-left module is dark, the one inside its ring light.
  EXPECT_EQ(img.pixels[0], dark);
  // A module is a block of 20 by 20 pixels. Pixel 19, 19 is the last one of the top-left module
  // and still dark, while 30, 30 lies in the next module diagonally, inside the dark ring. The
  // index is row times width plus column, widened first so the product is formed in size_t.
  EXPECT_EQ(img.pixels[static_cast<size_t>(19) * img.width + 19], dark);
  EXPECT_EQ(img.pixels[static_cast<size_t>(30) * img.width + 30], light);
  // Compares two opposite corners of each block, which catches a module grid that is shifted or
  // scaled wrongly.
  for (int y = 0; y < img.height; y += 20)
    for (int x = 0; x < img.width; x += 20)
      ASSERT_EQ(img.pixels[static_cast<size_t>(y) * img.width + x],
                img.pixels[static_cast<size_t>(y + 19) * img.width + x + 19]);
}

TEST(QRGenerator, TooLongTextIsRefused) {
  runtime::LogCapture cap;
  // 4000 bytes are more than the largest QR version can hold, so the result is an image that is
  // not ok, plus one logged error.
  QRImage img = QRGenerator::EncodeString(std::string(4000, 'a'));
  EXPECT_FALSE(img.ok());
  EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "QR"), 1);
}

TEST_F(DialogTest, QRDialogRendersTheUrlOnceAndReleasesReplacedTextures) {
  // Uploads are numbered from 1 and the number becomes the texture id, so the released list tells
  // which texture was let go. The same address again uploads nothing; a new one uploads texture 2
  // and releases texture 1.
  int uploads = 0;
  std::vector<uint64_t> released;
  UiTextures::SetUploader(
      [&](int w, int h, const std::vector<runtime::Color32>&) {
        return runtime::TextureRef{static_cast<uint64_t>(++uploads), w, h};
      },
      [&](const runtime::TextureRef& t) { released.push_back(t.id); });
  QRCodeDialog::Show("https://ex.org/a");
  auto* q = Top<QRCodeDialog>();
  ASSERT_NE(q, nullptr);
  // The address has 16 bytes and fits 21 modules, and 21 * 20 pixels make 420.
  EXPECT_EQ(q->imgQRCode->texture().width, 420);
  q->SetData("https://ex.org/a");
  EXPECT_EQ(uploads, 1);
  q->SetData("https://ex.org/b");
  EXPECT_EQ(uploads, 2);
  EXPECT_EQ(released, (std::vector<uint64_t>{1}));
  q->BtnClose->onClick.Invoke();
  EXPECT_EQ(stack->TopGroup(), base.get());
  // The callbacks refer to local variables of this test, so they are removed before those go out
  // of scope.
  UiTextures::SetUploader(nullptr);
}

}  // namespace
}  // namespace xq::framework::testing
