/*
 * Opens the rule dialog once for each rule type and compares its title, explanation and rows with
 * what the tables in core::Defines call for. The fixture registers the rank screens, the test
 * reaches the open dialog through Top(), and each round closes it again so that the next one
 * starts from the same stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/client/Defines.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/DialogFixture.h"
#include "lobby/rank/RankScreens.h"
#include "lobby/rank/ScoreRuleDialog.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;
using framework::UIGroup;

class ScoreRuleDialogTest : public framework::testing::DialogFixture {
 public:
  ScoreRuleDialogTest() { AddRankScreens(); }
  // Gives null unless the top group holds exactly two instantiated-or-pending items and the second
  // one already has an instance, so a dialog that failed to open stops the test at its ASSERT.
  ScoreRuleDialog* Top() {
    UIGroup* g = stack->TopGroup();
    if (!g || g->items.size() != 2 || !g->items[1].Instance) return nullptr;
    return g->items[1].Instance->GetComponent<ScoreRuleDialog>();
  }
};

TEST_F(ScoreRuleDialogTest, RankAndScoreRulesListTheirThresholds) {
  struct Case {
    int type;
    const char* title;
    const char* content;
  };
  // Type 0 expects the same as type 2, so only type 1 selects the rank table.
  for (const Case& c : {Case{1, "SCORE_RULE_DIALOG_ON_UI_SHOW", "RANK_RULE"},
                        Case{2, "SCORE_RULE_DIALOG_ON_UI_SHOW_1", "SCORE_RULE"},
                        Case{0, "SCORE_RULE_DIALOG_ON_UI_SHOW_1", "SCORE_RULE"}}) {
    SCOPED_TRACE(c.type);
    ScoreRuleDialog::Show(c.type);
    ScoreRuleDialog* d = Top();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titleLabel->text(), LocalizedUtil::t(c.title));
    EXPECT_EQ(d->contentLabel->text(), LocalizedUtil::t(c.content));
    EXPECT_FALSE(d->template_->activeSelf());
    std::vector<std::pair<std::string, std::string>> expected;
    if (c.type == 1) {
      for (const auto& [threshold, key] : core::Defines::RankName)
        expected.emplace_back(LocalizedUtil::t(key), ">=" + std::to_string(threshold));
    } else {
      for (const auto& [threshold, key] : core::Defines::ScoreName)
        expected.emplace_back(LocalizedUtil::t(key), "<=" + std::to_string(threshold));
      // The last score row is open-ended, so the "<=" text the loop gave it is replaced by ">"
      // with the same threshold.
      expected.back().second = ">" + std::to_string(core::Defines::ScoreName.back().first);
    }
    EXPECT_EQ(d->Rows(), expected);
    if (c.type != 1) {
      // The last two rows share 8000: up to it, and beyond it.
      const auto rows = d->Rows();
      // Fewer than two rows would make the unsigned size() - 2 wrap round to a huge index.
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rows[rows.size() - 2].second, "<=8000");
      EXPECT_EQ(rows.back().second, ">8000");
    }
    EXPECT_NE(d->Rows().front().first, "");
    stack->Back(true);
  }
}

}  // namespace
}  // namespace xq::lobby
