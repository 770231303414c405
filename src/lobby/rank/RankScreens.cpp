#include "lobby/rank/RankScreens.h"

#include "lobby/rank/RankIcon.h"
#include "lobby/rank/RankListItem.h"
#include "lobby/rank/RankStar.h"
#include "lobby/rank/ScoreRuleDialog.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::lobby {

void AddRankScreens() {
  runtime::ComponentRegistry::Register<RankStar>();
  runtime::ComponentRegistry::Register<RankIcon>();
  runtime::ComponentRegistry::Register<RankListItem>();
  runtime::ComponentRegistry::Register<ScoreRuleDialog>();
}

}  // namespace xq::lobby
