// The stall desk's dialogs on a screen stack: the rule and ready dialog, the
// stake and the timing rules; and the model's desk requests the game board
// reaches through the core.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "runtime/core/Task.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "stall/StallDialogs.h"
#include "stall/StallTestSupport.h"

namespace xq::stall::test {
namespace {

using framework::LocalizedUtil;
using framework::TimeUtil;

// Puts the stall's dialogs on a real screen stack above the model and recording network of
// StallFixture. Menu and tip share one stack, so Top finds a dialog whichever of the two opened
// it.
class StallDialogs : public StallFixture {
 protected:
  // The base comes first, as the rest builds on it. Leftovers of earlier tests are cleared before
  // anything is loaded, and the component types and dialogs are registered before a layout is
  // opened that needs them.
  void SetUp() override {
    StallFixture::SetUp();
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    framework::Localization::SetLanguage(framework::LanguageEnum::en);
    // Drops texts that an earlier test may have loaded, so the two loads below start from an empty
    // dictionary.
    framework::LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(framework::LString::Load_ClientScriptText());
    ASSERT_TRUE(framework::LString::Load_UIPrefabText());
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    framework::RegisterUiComponents();
    framework::RegisterLocalisationComponents();
    RegisterStallDialogs();
    auto* root = runtime::GameObject::Create("UIRoot");
    stack = root->AddComponent<framework::testing::TestMod>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
  }
  void TearDown() override {
    // The group handle is static and would outlive the scene, so it is released before the objects
    // it belongs to are destroyed.
    StallTipsDialog::Group.reset();
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    StallFixture::TearDown();
  }
  // The first three times are told apart by value in the tests: 1200 for the whole game, 90 for a
  // step and 30 for the countdown. A coin of 0 means a desk without a stake.
  static std::shared_ptr<board::StallDeskInfo> Desk(int coin) {
    auto d = std::make_shared<board::StallDeskInfo>();
    d->ID = 71;
    d->Coin = coin;
    d->TimeOption = engine::TimeOption{1200, 90, 30, 0};
    return d;
  }
  // Searches all items of the top group and returns the first match, so a test need not know at
  // which position the dialog sits. Items without an instance are passed over.
  template <class T>
  T* Top() {
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (auto& item : g->items)
      if (item.Instance)
        if (T* t = item.Instance->GetComponent<T>()) return t;
    return nullptr;
  }

  framework::testing::TestMod* stack = nullptr;
};

// Looks for each line inside the rule text, so the lines may stand in any order. The stake line
// has two forms: 500 names the amount, and 0 gives the text for no stake.
TEST_F(StallDialogs, TheRuleNamesTheThreeTimesAndTheStakeOrItsAbsence) {
  for (int coin : {0, 500}) {
    SCOPED_TRACE(coin);
    const std::string rule = StallTipsDialog::RuleText(*Desk(coin));
    EXPECT_NE(rule.find(LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_1",
                                         {TimeUtil::StallTimeSpan(1200)})),
              std::string::npos);
    EXPECT_NE(
        rule.find(LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_2", {TimeUtil::StallTimeSpan(90)})),
        std::string::npos);
    EXPECT_NE(
        rule.find(LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_3", {TimeUtil::StallTimeSpan(30)})),
        std::string::npos);
    const std::string stake = coin > 0 ? LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_4", {coin})
                                       : LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_5");
    EXPECT_NE(rule.find(stake), std::string::npos);
  }
}

// The ready button sends the own readiness; a refused one leaves the dialog
// open, a granted one closes it.
TEST_F(StallDialogs, TheTipsDialogsReadyButtonClosesItOnlyOnSuccess) {
  // Showing only asks for the dialog; it can be found after the driver's step.
  StallTipsDialog::Show(Desk(0));
  driver.Step();
  StallTipsDialog* d = Top<StallTipsDialog>();
  ASSERT_NE(d, nullptr);
  // The static group is set while the dialog is open and empty again once it has closed, as the
  // end of this test checks.
  EXPECT_TRUE(StallTipsDialog::Group);
  EXPECT_EQ(d->ruleText->text(), StallTipsDialog::RuleText(*Desk(0)));

  net.errors["Desk.ChangeReady"] = "refused";
  d->readyBtn->onClick.Invoke();
  // The click sends the request and the answer is handled in later steps, so the checks wait for
  // two of them.
  driver.Steps(2);
  ASSERT_EQ(net.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"ready":true})");
  // The same object must still be on top, not a fresh copy of the dialog.
  EXPECT_EQ(Top<StallTipsDialog>(), d) << "still open";

  net.errors.clear();
  d->readyBtn->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(Top<StallTipsDialog>(), nullptr);
  EXPECT_FALSE(StallTipsDialog::Group);
}

TEST_F(StallDialogs, TheOwnersStakeAndTimingDialogsShowTheirValuesAndClose) {
  StallStakeDialog::Show(Desk(300));
  driver.Step();
  StallStakeDialog* stake = Top<StallStakeDialog>();
  ASSERT_NE(stake, nullptr);
  // The stake is filled into the text as a plain number, here 300.
  EXPECT_EQ(stake->stakeText->text(),
            LocalizedUtil::t("UI_STALLSTAKEDIALOG_ONSTARTSTAKECLICK", {300}));
  stake->closeBtn->onClick.Invoke();
  driver.Step();
  EXPECT_EQ(Top<StallStakeDialog>(), nullptr);

  StallTimingRulesDialog::Show(Desk(0));
  driver.Step();
  StallTimingRulesDialog* timing = Top<StallTimingRulesDialog>();
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(timing->totalText->text(), LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN",
                                                        {TimeUtil::StallTimeSpan(1200)}));
  EXPECT_EQ(timing->stepText->text(), LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN_1",
                                                       {TimeUtil::StallTimeSpan(90)}));
  EXPECT_EQ(
      timing->countDownText->text(),
      LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN_2", {TimeUtil::StallTimeSpan(30)}));
  timing->closeBtn->onClick.Invoke();
  driver.Step();
  EXPECT_EQ(Top<StallTimingRulesDialog>(), nullptr);
}

// Waits for a call and notes how it ended. The optional stays empty while the call is running,
// which tells an unfinished call from a refused one. It is written through a pointer, so it has to
// outlive the task; the call is taken by value, so the coroutine owns it while it waits.
runtime::Task<void> Keep(runtime::Task<framework::RPCResp> call, std::optional<bool>* ok) {
  framework::RPCResp r = co_await std::move(call);
  *ok = r.Success();
}

// Leaving the stall names the entered one; with none entered nothing is sent.
TEST_F(StallDialogs, LeavingTheStallThroughTheCoreNamesTheEnteredStall) {
  // Goes through the core's interface and not the model's own type, since that is the way the game
  // board reaches it.
  core::IStallModel& stall = *model;
  std::optional<bool> ok;
  runtime::Spawn(Keep(stall.Leave(), &ok));
  driver.Steps(1);
  // The call does finish, with a failure, even though nothing was sent; a caller that awaits it is
  // not left hanging.
  EXPECT_EQ(ok, std::optional<bool>(false));
  EXPECT_TRUE(net.calls.empty());

  Enter("", 7);
  // Entering sends requests of its own. They are dropped here so that the leave request is the
  // only one compared.
  net.calls.clear();
  // Clears the false of the first call, so that the result below can only come from the second.
  ok.reset();
  runtime::Spawn(Keep(stall.Leave(), &ok));
  driver.Steps(1);
  ASSERT_EQ(net.Actions(), std::vector<std::string>{"ChessStall.Leave"});
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7})");
  EXPECT_EQ(ok, std::optional<bool>(true));
}

}  // namespace
}  // namespace xq::stall::test
