/*
 * Makes the rank and season components known to the component registry and connects two board
 * links to their dialogs. Registration happens once per type name, while the links can be set and
 * cleared repeatedly.
 */
#include "lobby/rank/RankScreens.h"

#include <type_traits>

#include "game/board/BoardLinks.h"
#include "lobby/rank/GetTicket.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankIcon.h"
#include "lobby/rank/RankListItem.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/RankMatchOverDialog.h"
#include "lobby/rank/RankStar.h"
#include "lobby/rank/ScoreRuleDialog.h"
#include "lobby/rank/SeasonManual.h"
#include "lobby/rank/SeasonRankDialog.h"
#include "lobby/rank/SeasonRecord.h"
#include "lobby/rank/SeasonSettlementDialog.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::lobby {

namespace {

// The fold over the comma operator runs one small lambda per type, in the order of the argument
// list.
template <class... T>
void RegisterOnce() {
  (
      [] {
        // Skipping a name that is already present lets AddRankScreens run again after
        // RemoveRankScreens, which leaves the components registered.
        if (!runtime::ComponentRegistry::Has(T::kTypeName))
          runtime::ComponentRegistry::Register<T>();
      }(),
      ...);
}

}  // namespace

void AddRankScreens() {
  RegisterOnce<RankStar, RankIcon, RankListItem, ScoreRuleDialog, RankDialog, SeasonRankIcon,
               RankMatchDialog, GetTicket, RankMatchOverDialog, RankUpOrDownDialog,
               SeasonRankDialog, RankRewardItem, SeasonManual, SeasonRecordItem, SeasonRecord,
               RankSkinItem, SeasonSettlementDialog, NewSeason>();
  // The board code calls through these links, so it needs no include of the lobby dialogs.
  game::BoardLinks& links = game::BoardLinks::Ins();
  links.OpenRankList = [] { RankDialog::Show(); };
  links.OpenScoreRule = [](int type) { ScoreRuleDialog::Show(type); };
}

void RemoveRankScreens() {
  game::BoardLinks& links = game::BoardLinks::Ins();
  // Cleared links are empty, so a caller has to test them before calling.
  links.OpenRankList = nullptr;
  links.OpenScoreRule = nullptr;
}

}  // namespace xq::lobby
