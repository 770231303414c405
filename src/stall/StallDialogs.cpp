/*
 * Puts three overlay dialogs for a stall desk on the screen stack: its rules with a ready button,
 * its stake, and its timing rules. The static Show calls pass a shared desk record through
 * Overlay, and the handler set in each constructor, OnUIShowArgs, receives it and fills the texts.
 * Awake wires the buttons to the menu stack. Readiness goes further: a click spawns a coroutine
 * that asks StallModel and closes the rules dialog once the request succeeds, using the static
 * Group to find it on the stack.
 */
#include "stall/StallDialogs.h"

#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/ComponentRegistry.h"
#include "stall/StallModel.h"

namespace xq::stall {

using framework::LocalizedUtil;
using framework::TimeUtil;

namespace {

framework::UIMod<>* Menu() { return framework::AppStacks::Menu(); }

// Shows the named dialog together with "UI/AlphaBG" in one Overlay call. Without a menu stack it
// logs an error and leaves keep untouched; otherwise a non-null keep receives the resulting group.
void Overlay(const char* name, std::shared_ptr<board::StallDeskInfo> desk,
             runtime::Ref<framework::UIGroup>* keep = nullptr) {
  framework::UIMod<>* menu = Menu();
  if (!menu) {
    runtime::Log::Error(std::string("[Stall] no screen stack to show ") + name + " on");
    return;
  }
  runtime::Ref<framework::UIGroup> g =
      menu->Overlay({"UI/AlphaBG", name}, framework::MakeArgs(std::move(desk)));
  if (keep) *keep = g;
}

void CloseOn(const runtime::Ref<runtime::Button>& btn, runtime::OwnerToken owner) {
  if (!btn) return;
  // The menu is looked up at the click, not captured here, so a stack that has gone by then makes
  // the click do nothing.
  btn->onClick.AddListener(
      [] {
        if (framework::UIMod<>* menu = Menu()) menu->Back(true);
      },
      owner);
}

void SetLine(const runtime::Ref<runtime::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}

// Runs across a network wait, so it takes the dialog reference by value: the coroutine frame then
// holds its own copy after OnReadyClick has returned.
runtime::Task<void> ReadyAndClose(runtime::Ref<StallTipsDialog> dialog) {
  StallModel* model = StallModel::Ins();
  if (!model) co_return;
  framework::RPCResp r = co_await model->ChangeReady(true);
  // The dialog is tested again because it may have gone during the wait. A failed request leaves
  // it open, so the player can press ready again.
  if (!r.Success() || !dialog) co_return;
  if (framework::UIMod<>* menu = Menu(); menu && StallTipsDialog::Group) {
    // Another screen may have opened on top during the wait. BackTo first returns to this dialog's
    // group, so that the following Back closes the dialog and not that other screen.
    menu->BackTo(StallTipsDialog::Group.get(), true);
    menu->Back(true);
  }
}

}  // namespace

// ---- the rule and ready dialog

StallTipsDialog::StallTipsDialog() { SetShowArgsHandler(&StallTipsDialog::OnUIShowArgs); }
// Copies only the base part. The text, buttons, desk and life_ start from their defaults, and the
// handler is set for the new object.
StallTipsDialog::StallTipsDialog(const StallTipsDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&StallTipsDialog::OnUIShowArgs);
}

void StallTipsDialog::Show(std::shared_ptr<board::StallDeskInfo> desk) {
  Overlay(kUIName, std::move(desk), &Group);
}

// Builds four lines joined by "\n", with none after the last: total time, step time, countdown,
// stake. A Coin of 50 uses the SETDATA_4 text with 50 filled in; 0 or a negative value uses
// SETDATA_5, which takes no number.
std::string StallTipsDialog::RuleText(const board::StallDeskInfo& d) {
  const engine::TimeOption& t = d.TimeOption;
  std::string s =
      LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_1", {TimeUtil::StallTimeSpan(t.TotalTime)});
  s += "\n" +
       LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_2", {TimeUtil::StallTimeSpan(t.StepTime)});
  s += "\n" +
       LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_3", {TimeUtil::StallTimeSpan(t.CountDown)});
  s += "\n" + (d.Coin > 0 ? LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_4", {d.Coin})
                          : LocalizedUtil::t("UI_STALLTIPSDIALOG_SETDATA_5"));
  return s;
}

void StallTipsDialog::Awake() {
  ComponentOf::Awake();
  CloseOn(closeBtn, Token());
  if (readyBtn) readyBtn->onClick.AddListener([this] { OnReadyClick(); }, Token());
}

void StallTipsDialog::OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info) {
  desk = std::move(info);
  // A null desk clears the text, so no rule from an earlier showing remains.
  SetLine(ruleText, desk ? RuleText(*desk) : "");
}

void StallTipsDialog::OnReadyClick() {
  // The task is tied to life_, which OnUIClose resets, while the button listeners use the
  // component's own Token().
  runtime::Spawn(ReadyAndClose(runtime::Ref<StallTipsDialog>(this)), life_.Token());
}

void StallTipsDialog::OnUIClose() {
  ComponentOf::OnUIClose();
  life_.Reset();
  // Group has to be null while the dialog is closed, since ReadyAndClose tests it before it
  // navigates.
  Group.reset();
}

void StallTipsDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ruleText", runtime::SlotFor(ruleText));
  v.Reference("readyBtn", runtime::SlotFor(readyBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// ---- the stake dialog

StallStakeDialog::StallStakeDialog() { SetShowArgsHandler(&StallStakeDialog::OnUIShowArgs); }
StallStakeDialog::StallStakeDialog(const StallStakeDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&StallStakeDialog::OnUIShowArgs);
}

void StallStakeDialog::Show(std::shared_ptr<board::StallDeskInfo> desk) {
  Overlay(kUIName, std::move(desk));
}

void StallStakeDialog::Awake() {
  ComponentOf::Awake();
  CloseOn(closeBtn, Token());
}

void StallStakeDialog::OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info) {
  desk = std::move(info);
  // A null desk is shown as a stake of 0.
  SetLine(stakeText,
          LocalizedUtil::t("UI_STALLSTAKEDIALOG_ONSTARTSTAKECLICK", {desk ? desk->Coin : 0}));
}

void StallStakeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("stakeText", runtime::SlotFor(stakeText));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// ---- the timing-rules dialog

StallTimingRulesDialog::StallTimingRulesDialog() {
  SetShowArgsHandler(&StallTimingRulesDialog::OnUIShowArgs);
}
StallTimingRulesDialog::StallTimingRulesDialog(const StallTimingRulesDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&StallTimingRulesDialog::OnUIShowArgs);
}

void StallTimingRulesDialog::Show(std::shared_ptr<board::StallDeskInfo> desk) {
  Overlay(kUIName, std::move(desk));
}

void StallTimingRulesDialog::Awake() {
  ComponentOf::Awake();
  CloseOn(closeBtn, Token());
}

void StallTimingRulesDialog::OnUIShowArgs(std::shared_ptr<board::StallDeskInfo> info) {
  desk = std::move(info);
  // A null desk falls back to a default TimeOption, so all three lines are still rewritten.
  const engine::TimeOption t = desk ? desk->TimeOption : engine::TimeOption{};
  SetLine(totalText, LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN",
                                      {TimeUtil::StallTimeSpan(t.TotalTime)}));
  SetLine(stepText, LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN_1",
                                     {TimeUtil::StallTimeSpan(t.StepTime)}));
  SetLine(countDownText, LocalizedUtil::t("UI_STALLTIMINGRULESDIALOG_STALLTIMESPAN_2",
                                          {TimeUtil::StallTimeSpan(t.CountDown)}));
}

void StallTimingRulesDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("totalText", runtime::SlotFor(totalText));
  v.Reference("stepText", runtime::SlotFor(stepText));
  v.Reference("countDownText", runtime::SlotFor(countDownText));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// Each type is checked on its own, so a repeated call registers nothing twice and still adds a
// type that is not there yet.
void RegisterStallDialogs() {
  using runtime::ComponentRegistry;
  if (!ComponentRegistry::Has(StallTipsDialog::kTypeName))
    ComponentRegistry::Register<StallTipsDialog>();
  if (!ComponentRegistry::Has(StallStakeDialog::kTypeName))
    ComponentRegistry::Register<StallStakeDialog>();
  if (!ComponentRegistry::Has(StallTimingRulesDialog::kTypeName))
    ComponentRegistry::Register<StallTimingRulesDialog>();
}

}  // namespace xq::stall
