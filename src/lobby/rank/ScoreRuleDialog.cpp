/*
 * Fills a two-column table of names and thresholds from one of two tables in Defines, chosen by
 * type. Show puts the dialog on the menu stack with the type as its argument, and OnUIShowArgs
 * receives it, sets the labels and adds one row per entry. Each row is a clone of a hidden
 * template, and Rows reads the texts back from those clones.
 */
#include "lobby/rank/ScoreRuleDialog.h"

#include <string>

#include "core/client/Defines.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;
using runtime::CloneMap;
using runtime::FieldVisitor;
using runtime::SlotFor;

namespace {

// The text of each of the row's two cells, in child order.
std::vector<runtime::Text*> Cells(const runtime::GameObject& row) {
  // A cell without a text is skipped, not kept as a gap, so the text of a later cell moves up one
  // index.
  std::vector<runtime::Text*> out;
  for (const auto& cell : row.children()) {
    if (runtime::Text* t = cell->GetComponentInChildren<runtime::Text>(true)) out.push_back(t);
  }
  return out;
}

}  // namespace

ScoreRuleDialog::ScoreRuleDialog() { SetShowArgsHandler(&ScoreRuleDialog::OnUIShowArgs); }

// A copy installs its own handler and starts with an empty rows_, since the rows belong to the
// dialog that made them.
ScoreRuleDialog::ScoreRuleDialog(const ScoreRuleDialog& o)
    : ComponentOf(o),
      template_(o.template_),
      content(o.content),
      contentLabel(o.contentLabel),
      titleLabel(o.titleLabel) {
  SetShowArgsHandler(&ScoreRuleDialog::OnUIShowArgs);
}

void ScoreRuleDialog::Show(int type) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/ScoreRuleDialog on");
    return;
  }
  // The argument's type has to match the parameter of OnUIShowArgs, which is int.
  menu->Overlay(UINames, framework::MakeArgs(type));
}

void ScoreRuleDialog::OnUIShowArgs(int type) {
  // The template is only a pattern for AddRow and must not appear as a row itself.
  if (template_) template_->SetActive(false);
  const bool ranks = type == 1;
  if (contentLabel) contentLabel->SetText(LocalizedUtil::t(ranks ? "RANK_RULE" : "SCORE_RULE"));
  if (titleLabel) {
    titleLabel->SetText(LocalizedUtil::t(ranks ? "SCORE_RULE_DIALOG_ON_UI_SHOW"
                                               : "SCORE_RULE_DIALOG_ON_UI_SHOW_1"));
  }
  if (ranks) {
    // Rank names are lower bounds: an entry with threshold 1200 reads ">=1200".
    for (const auto& [threshold, key] : core::Defines::RankName)
      AddRow(LocalizedUtil::t(key), ">=" + std::to_string(threshold));
  } else {
    const auto& names = core::Defines::ScoreName;
    for (size_t i = 0; i < names.size(); i++) {
      // Score names are upper bounds except the last, which is open and shows its own number as a
      // lower bound. Entries of 100, 200 and 200 would read "<=100", "<=200" and ">200".
      const bool last = i + 1 == names.size();
      AddRow(LocalizedUtil::t(names[i].second),
             (last ? ">" : "<=") + std::to_string(names[i].first));
    }
  }
  framework::BannerAds::ShowBanner("", false);
}

void ScoreRuleDialog::AddRow(const std::string& name, const std::string& threshold) {
  // Without a template or a parent no row is made, but the title and the text are still shown.
  if (!template_ || !content) return;
  runtime::GameObject* row = runtime::GameObject::Instantiate(*template_, content.get());
  // The clone is switched on here because its template was hidden before the rows were made.
  row->SetActive(true);
  std::vector<runtime::Text*> cells = Cells(*row);
  if (cells.size() >= 1) cells[0]->SetText(name);
  if (cells.size() >= 2) cells[1]->SetText(threshold);
  rows_.emplace_back(row);
}

std::vector<std::pair<std::string, std::string>> ScoreRuleDialog::Rows() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& row : rows_) {
    // Rows whose reference is empty are left out, so the result can be shorter than rows_.
    if (!row) continue;
    std::vector<runtime::Text*> cells = Cells(*row);
    // A missing cell gives an empty string, which keeps every entry a pair.
    out.emplace_back(cells.size() >= 1 ? cells[0]->text() : "",
                     cells.size() >= 2 ? cells[1]->text() : "");
  }
  return out;
}

void ScoreRuleDialog::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("template", SlotFor(template_));
  v.Reference("content", SlotFor(content));
  v.Reference("contentLabel", SlotFor(contentLabel));
  v.Reference("titleLabel", SlotFor(titleLabel));
}

// rows_ needs no remapping, as the copy constructor never carries it over.
void ScoreRuleDialog::RemapRefs(const CloneMap& m) {
  m.Remap(template_);
  m.Remap(content);
  m.Remap(contentLabel);
  m.Remap(titleLabel);
}

}  // namespace xq::lobby
