/*
 * Fetches the player's season history and shows it as a scrolling list. The static Show sends the
 * request and opens the dialog only after a successful reply, passing the list as the show
 * argument. OnUIShowArgs turns that list into entries and gives them to the scroller, whose cells
 * receive them through SeasonRecordItem::UpdateCell.
 */
#include "lobby/rank/SeasonRecord.h"

#include "core/client/Client.h"
#include "core/links/INetworkReq.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/Utils.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

// JSON that is not an object gives season 0 with score 0 instead of being indexed by name.
SeasonRecordData::SeasonRecordData(const json::JToken& json)
    : Id(json.IsObject() ? json["id"]->OptInt(0) : 0),
      Score(json.IsObject() ? json["score"]->OptInt(0) : 0) {}

// The pointer form of any_cast yields null for another type instead of throwing, so a foreign row
// leaves the cell as it was.
void SeasonRecordItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  if (const auto* data = std::any_cast<SeasonRecordData>(&row)) Show(*data);
}

void SeasonRecordItem::Show(const SeasonRecordData& data) {
  _data = data;
  if (seasonText) seasonText->SetText(framework::Utils::SeasonTitle(data.Id));
  if (scoreText) scoreText->SetText(std::to_string(data.Score));
  if (rankIcon) rankIcon->SetRankIcon(data.Score);
}

void SeasonRecordItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("seasonText", runtime::SlotFor(seasonText));
  v.Reference("scoreText", runtime::SlotFor(scoreText));
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
}

void SeasonRecordItem::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(seasonText);
  m.Remap(scoreText);
  m.Remap(rankIcon);
}

// Both constructors set the handler, so a cloned dialog receives its show arguments as well.
SeasonRecord::SeasonRecord() { SetShowArgsHandler(&SeasonRecord::OnUIShowArgs); }

SeasonRecord::SeasonRecord(const SeasonRecord& o)
    : ComponentOf(o), scroll(o.scroll), closeBtn(o.closeBtn) {
  SetShowArgsHandler(&SeasonRecord::OnUIShowArgs);
}

void SeasonRecord::Show() {
  core::INetworkReq::Current().Req(
      "Season.SeasonLog", json::JObject::New(), true, [](const framework::RPCResp& resp) {
        // A failed request opens nothing; a successful reply without a list still opens the
        // dialog, with an empty history.
        if (!resp.Success()) return;
        json::JArrayPtr list = resp.Ret ? resp.Ret->GetArray() : nullptr;
        if (!list) {
          runtime::Log::Warning("[Season] Season.SeasonLog reply is no list; shown as empty");
          list = json::JArray::New();
        }
        if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
          menu->Overlay(UINames, framework::MakeArgs(list));
        } else {
          runtime::Log::Error("[UI] no screen stack to show UI/SeasonRecord on");
        }
      });
}

void SeasonRecord::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

// An empty or null history becomes a single entry for the current season with score 0, or season 0
// when there is no season module. The list is therefore never empty when it reaches the scroller.
void SeasonRecord::OnUIShowArgs(json::JArrayPtr result) {
  entries_.clear();
  if (result) {
    for (const json::JTokenPtr& e : *result) entries_.emplace_back(*e);
  }
  if (entries_.empty()) {
    core::Client* c = core::Client::Ins();
    entries_.emplace_back(c && c->Season ? c->Season->CurSeason : 0, 0);
  }
  if (scroll) {
    scroll->loop = entries_.size() > 2;
    scroll->SetDatas(entries_);
    // Starts at the last entry of the list. With three entries this is row 2 and the list loops;
    // with the single stand-by entry it is row 0 without looping.
    scroll->ScrollToRow(static_cast<int>(entries_.size()) - 1);
  }
  framework::BannerAds::ShowBanner("", false);
}

void SeasonRecord::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void SeasonRecord::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(scroll);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
