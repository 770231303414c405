/*
 * Fills one leaderboard cell from a JSON row. The list hands a row over as std::any, the scroller
 * overload unwraps it, and the object overload parses it into RankItemData and sets the place
 * mark, the player's plate, the win rate and the score column. Which score is shown depends on the
 * static RankDialog::Type, so the same row reads differently from one list kind to another. That
 * value has to be set before the cells are filled.
 */
#include "lobby/rank/RankListItem.h"

#include <cmath>
#include <string>

#include "framework/localisation/LocalizedUtil.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using runtime::CloneMap;
using runtime::FieldVisitor;
using runtime::SlotFor;

namespace {

void Show(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// A score member as text; empty when the row has none.
std::string ScoreText(const json::JToken& row, const char* key) {
  auto v = row.IsObject() ? row[key]->GetInt() : std::nullopt;
  return v ? std::to_string(*v) : std::string();
}

}  // namespace

// A row without an index gets place 0, which UpdateCell treats as not ranked.
RankItemData::RankItemData(const json::JToken& row)
    : FullPlayerInfo(row), index(row.IsObject() ? row["index"]->OptInt(0) : 0) {}

RankListItem::RankListItem(const RankListItem& o)
    : ComponentOf(o),
      spriteFrames(o.spriteFrames),
      crown(o.crown),
      notCrownNode(o.notCrownNode),
      rankNumLabel(o.rankNumLabel),
      noRank(o.noRank),
      player(o.player),
      rateLabel(o.rateLabel),
      scoreLabel(o.scoreLabel),
      rankIcon(o.rankIcon) {}

void RankListItem::UpdateCell(const json::JObjectPtr& data) {
  // Without data the cell keeps whatever it showed before.
  if (!data) return;
  const RankItemData item(*data);
  runtime::GameObject* crownObject = crown ? &crown->gameObject() : nullptr;
  if (item.index < 1) {
    Show(noRank, true);
    Show(notCrownNode, true);
    if (crownObject) crownObject->SetActive(false);
    if (rankNumLabel) rankNumLabel->gameObject().SetActive(false);
  } else {
    Show(noRank, false);
    if (item.index <= 3) {
      if (crownObject) crownObject->SetActive(true);
      // Places count from 1 and the pictures from 0, so place 3 takes spriteFrames[2]. The names
      // are a serialized field and may be fewer than three; a place without a name keeps the
      // current picture.
      if (crown && static_cast<size_t>(item.index) <= spriteFrames.size())
        crown->SetSprite(RankIcon::kIconAtlas, spriteFrames[item.index - 1]);
      Show(notCrownNode, false);
    } else {
      Show(notCrownNode, true);
      if (crownObject) crownObject->SetActive(false);
      if (rankNumLabel) {
        rankNumLabel->gameObject().SetActive(true);
        rankNumLabel->SetText(std::to_string(item.index));
      }
    }
  }
  if (player) player->SetData(item);
  if (rateLabel) {
    // The rate is rounded down, so 66.9 shows as 66%.
    rateLabel->SetText(framework::LocalizedUtil::t("RANK_LIST_ITEM_UPDATE_VIEW") + " " +
                       std::to_string(static_cast<int>(std::floor(item.WinRate()))) + "%");
  }
  // Kinds 1, 2 and 4 read their score from the raw row, kind 3 takes the fan count from the parsed
  // profile. Other values leave the score column untouched.
  switch (RankDialog::Type) {
    case 1:
      if (scoreLabel) scoreLabel->SetText(ScoreText(*data, "rScore"));
      break;
    case 2:
      if (scoreLabel) scoreLabel->SetText(ScoreText(*data, "nScore"));
      break;
    case 3:
      if (scoreLabel) scoreLabel->SetText(std::to_string(item.Fans));
      break;
    case 4:
      // A row without a season score keeps what it shows.
      if (auto s = (*data)["sScore"]->GetInt()) {
        if (scoreLabel) scoreLabel->SetText(std::to_string(*s));
        if (rankIcon) rankIcon->SetRankIcon(*s);
      }
      break;
    default:
      break;
  }
}

void RankListItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast yields null on a type mismatch instead of throwing. The match is
  // exact: the any must hold a JObjectPtr itself.
  if (const auto* obj = std::any_cast<json::JObjectPtr>(&row)) {
    UpdateCell(*obj);
  } else {
    runtime::Log::Warning("[Rank] a leaderboard row that is no object is not shown");
  }
}

void RankListItem::OnClick() {
  if (player) player->Click();
}

void RankListItem::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  // Plain strings rather than a scene reference, which is why spriteFrames has no counterpart in
  // RemapRefs.
  v.Strings("spriteFrames", spriteFrames);
  v.Reference("crown", SlotFor(crown));
  v.Reference("notCrownNode", SlotFor(notCrownNode));
  v.Reference("rankNumLabel", SlotFor(rankNumLabel));
  v.Reference("noRank", SlotFor(noRank));
  v.Reference("player", SlotFor(player));
  v.Reference("rateLabel", SlotFor(rateLabel));
  v.Reference("scoreLabel", SlotFor(scoreLabel));
  v.Reference("rankIcon", SlotFor(rankIcon));
}

// A reference added to the class belongs in the copy constructor, in Fields and here; left out
// here, a clone's copy is not passed through the map.
void RankListItem::RemapRefs(const CloneMap& m) {
  m.Remap(crown);
  m.Remap(notCrownNode);
  m.Remap(rankNumLabel);
  m.Remap(noRank);
  m.Remap(player);
  m.Remap(rateLabel);
  m.Remap(scoreLabel);
  m.Remap(rankIcon);
}

}  // namespace xq::lobby
