// The notice dialog over its real layout: its texts, and the order of its
// close and confirm actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/start/ActivityNoticeDialog.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {
namespace {

class NoticeDialogTest : public framework::testing::UiFixture {
 protected:
  // Every test here opens the dialog from the zh layouts in the source tree, so the component
  // types are registered and the loader root is set before a test body runs.
  NoticeDialogTest() {
    framework::RegisterUiComponents();
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
  }
  // Looks at index 1 of the top group and gives null when there is no group, fewer than two items,
  // or no instance there. The tests therefore read null as "the dialog is closed".
  ActivityNoticeDialog* Dialog() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g || g->items.size() < 2 || !g->items[1].Instance) return nullptr;
    return g->items[1].Instance->GetComponent<ActivityNoticeDialog>();
  }
  std::vector<std::string> trace;
};

TEST_F(NoticeDialogTest, ShowsTheTextsAsTheyAreWithADefaultTitle) {
  struct Case {
    std::string title, content;
    std::string shownTitle;
    bool contentShown;
  };
  const std::vector<Case> cases = {
      {"Event", "Body", "Event", true},
      {"", "Body", "公告", true},
      {"Event", "", "Event", false},
      {"<color=#FF0000>red</color>", "<b>bold</b>", "<color=#FF0000>red</color>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + "|" + c.content);
    ActivityNoticeDialog::Show(c.title, c.content, nullptr, nullptr);
    ActivityNoticeDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TitleText->text(), c.shownTitle);
    EXPECT_EQ(d->TitleText->PlainText(), c.shownTitle) << "no markup is interpreted";
    EXPECT_EQ(d->ContentText->gameObject().activeSelf(), c.contentShown);
    if (c.contentShown) {
      EXPECT_EQ(d->ContentText->PlainText(), c.content);
    }
    // Closes this case's dialog and steps once, so the next Show is not checked against the dialog
    // of the case before.
    stack->Back(true);
    driver.Step();
  }
}

TEST_F(NoticeDialogTest, TheCloseActionRunsOnceBeforeTheConfirmAction) {
  auto close = [this] { trace.push_back("close"); };
  // Looks for the dialog while the action itself runs, which proves that closing comes before
  // confirming and not merely that both happen.
  auto confirm = [this] {
    trace.push_back("confirm");
    EXPECT_EQ(Dialog(), nullptr) << "closed first";
  };
  ActivityNoticeDialog::Show("T", "C", confirm, close);
  // No driver step lies between the click and the check, so both actions have to run inside
  // Invoke.
  Dialog()->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(trace, (std::vector<std::string>{"close", "confirm"}));
  driver.Step();

  // Closed another way: only the close action, once.
  trace.clear();
  ActivityNoticeDialog::Show("T", "C", confirm, close);
  stack->Back(true);
  driver.Step();
  EXPECT_EQ(trace, std::vector<std::string>{"close"});

  // Without actions the confirm only closes.
  ActivityNoticeDialog::Show("T", "C", nullptr, nullptr);
  Dialog()->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
}  // namespace xq::core
