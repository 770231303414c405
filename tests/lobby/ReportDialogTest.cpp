// Reporting a player and sending feedback over the shipped layouts.

#include <string>

#include "framework/localisation/LocalizedUtil.h"
#include "lobby/profile/InformDialog.h"
#include "lobby/settings/ReportDialog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/widgets/Toggle.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;

// Exercises the two dialogs by setting their widgets and invoking the button handlers directly,
// then checks the recorded request, the tip text and the host event. Each test registers the reply
// before clicking, with Result for success or net->errors for a refusal. Frames are stepped after
// a dialog is shown, and again before checking whether it is still on top.
class Reports : public testing::ProfileFixture {
 protected:
  InformDialog* OpenInform(int player) {
    InformDialog::Show(player);
    driver.Steps(2);
    return Top<InformDialog>();
  }
  // Looks the toggle up by child name under the toggle group. That name is the reason code itself,
  // so picking "3" must send reason 3. Gives null when no child has that name.
  runtime::Toggle* ReasonToggle(InformDialog& d, const std::string& code) {
    runtime::RectTransform* t = d.toggleGroup->transform().Find(code);
    return t ? t->gameObject().GetComponent<runtime::Toggle>() : nullptr;
  }
};

TEST_F(Reports, AReportNeedsAReasonAndSendsTheTextAsTyped) {
  Result("User.Black", "{}");
  InformDialog* d = OpenInform(42);
  ASSERT_TRUE(d);
  d->confirmBtn->onClick.Invoke();
  EXPECT_EQ(TipText(), LocalizedUtil::t("INFORM_DIALOG_ON_CONFIRM_CLICK"));
  // A zero count proves the dialog stops a missing reason itself, before any request goes out.
  EXPECT_EQ(Count("User.Black"), 0);

  ReasonToggle(*d, "3")->SetIsOn(true);
  d->confirmBtn->onClick.Invoke();
  const auto* call = Last("User.Black");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->param->Item("uid")->OptInt(0), 42);
  EXPECT_EQ(call->param->Item("reason")->OptInt(0), 3);
  // Only the reason is mandatory: with nothing typed, content must still travel as a string, here
  // an empty one.
  EXPECT_TRUE(call->param->Item("content")->IsString());
  EXPECT_EQ(call->param->Item("content")->OptString(), "");
  EXPECT_TRUE(call->block);
  EXPECT_EQ(TipText(), LocalizedUtil::t("INFORM_DIALOG_ON_CONFIRM_CLICK_1"));
  driver.Steps(2);
  EXPECT_FALSE(Top<InformDialog>());
  auto events = HostCalls("reportEvent");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().Arg(0), "举报用户");
}

TEST_F(Reports, AReopenedReportStartsWithNoReasonAndARefusalKeepsItOpen) {
  net->errors["User.Black"] = "玩家不存在";
  InformDialog* d = OpenInform(42);
  ReasonToggle(*d, "1")->SetIsOn(true);
  d->informInputField->SetText("骂人");
  d->confirmBtn->onClick.Invoke();
  EXPECT_EQ(Last("User.Black")->param->Item("content")->OptString(), "骂人");
  driver.Steps(2);
  // Comparing pointers shows that the same dialog survived the refusal, not a fresh one.
  EXPECT_EQ(Top<InformDialog>(), d);
  stack->Back(true);
  driver.Steps(2);

  d = OpenInform(43);
  EXPECT_EQ(d->playerID, 43);
  // -1 means no toggle is selected, so reason 1 picked for player 42 has not carried over to
  // player 43.
  EXPECT_EQ(d->Reason(), -1);
}

TEST_F(Reports, FeedbackMustNotBeEmpty) {
  Result("User.Feedback", "{}");
  ReportDialog::Show();
  driver.Steps(2);
  ReportDialog* d = Top<ReportDialog>();
  ASSERT_TRUE(d);
  d->confirmBtn->onClick.Invoke();
  EXPECT_EQ(TipText(), LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK"));
  EXPECT_EQ(Count("User.Feedback"), 0);

  // The rejected click left this dialog usable, so the same instance is filled in and sent.
  d->editBox->SetText("希望增加残局");
  d->confirmBtn->onClick.Invoke();
  ASSERT_TRUE(Last("User.Feedback"));
  EXPECT_EQ(Last("User.Feedback")->param->Item("content")->OptString(), "希望增加残局");
  EXPECT_EQ(TipText(), LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK_1"));
  EXPECT_EQ(HostCalls("reportEvent").back().Arg(0), "用户反馈");
  driver.Steps(2);
  EXPECT_FALSE(Top<ReportDialog>());
}

}  // namespace
}  // namespace xq::lobby
