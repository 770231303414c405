/*
 * Draws one live desk in a recycled list cell and turns a click on it into a request to watch.
 * UpdateCell reads and checks the whole row before it changes a member, so the cell ends up either
 * fully filled or emptied by Clear. OnClick works from the id and mode left by the last fill. The
 * board itself is opened through the OpenWatchBoard callback of OnlineLobbyLinks, which may be
 * unset.
 */
#include "game/online/WatchListItem.h"

#include <cmath>
#include <string>

#include "board/DeskInfo.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerInfo.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/online/OnlineLobbyLinks.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

using framework::LocalizedUtil;
using runtime::Log;

void WatchListItem::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { OnClick(); }, Token());
}

void WatchListItem::Clear() {
  // An id of 0 is what makes OnClick ignore an emptied cell.
  id = 0;
  modeFilter = OnlineGameModeFilter::All;
  data = nullptr;
  for (const auto* label : {&watchLabel, &turnLabel, &timeLabel})
    if (*label) (*label)->SetText("");
  for (const auto& plate : playerList)
    if (plate) plate->gameObject().SetActive(false);
}

void WatchListItem::UpdateCell(const json::JObjectPtr& row) {
  std::optional<int32_t> mode, deskId, watcher, steps, playTime;
  json::JArrayPtr players;
  // Item gives a None node for a missing name, so the chained calls work and yield an empty
  // result. A number held as text is refused as well, since GetInt does not parse strings.
  if (row) {
    mode = row->Item("mode")->GetInt();
    deskId = row->Item("id")->GetInt();
    watcher = row->Item("watcher")->GetInt();
    steps = row->Item("steps")->GetInt();
    playTime = row->Item("playTime")->GetInt();
    players = row->Item("players")->GetArray();
  }
  if (!mode || !deskId || !watcher || !steps || !playTime || !players) {
    Log::Error(
        "[Watch] a live desk row lacks one of mode, id, watcher, steps, playTime, "
        "players: " +
        (row ? row->ToString() : std::string("null")));
    Clear();
    return;
  }
  // Checked ahead of the drawing below, so that a bad player cannot leave the cell half filled.
  // Players beyond the number of plates are checked too.
  for (int i = 0; i < players->Count(); i++) {
    if (!players->Item(i)->IsObject()) {
      Log::Error("[Watch] a live desk row's player is no object: " + row->ToString());
      Clear();
      return;
    }
  }
  data = row;
  modeFilter = static_cast<OnlineGameModeFilter>(*mode);
  id = *deskId;
  if (watchLabel) watchLabel->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA", {*watcher}));
  if (turnLabel) turnLabel->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA_1", {*steps}));
  // Rounds up to whole minutes: 60 seconds show 1 and 61 show 2. Dividing by 60.0 matters, since
  // integer division would drop the remainder before ceil saw it.
  if (timeLabel)
    timeLabel->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA_2",
                                        {std::ceil(static_cast<double>(*playTime) / 60.0)}));
  // Plates without a player are hidden, and players without a plate are not drawn.
  for (size_t i = 0; i < playerList.size(); i++) {
    if (!playerList[i]) continue;
    const bool shown = static_cast<int>(i) < players->Count();
    playerList[i]->gameObject().SetActive(shown);
    if (shown) playerList[i]->SetData(core::PlayerInfo(*players->Item(static_cast<int>(i))));
  }
}

void WatchListItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must match
  // exactly: a JTokenPtr that holds an object is refused.
  if (const auto* obj = std::any_cast<json::JObjectPtr>(&row)) return UpdateCell(*obj);
  Log::Error("[Watch] a live desk row that is no object");
  Clear();
}

void WatchListItem::OnClick() {
  if (id <= 0) return;
  const auto& open = OnlineLobbyLinks::Ins().OpenWatchBoard;
  // Tested before the request, so the server is not told of a watcher who has no board to look at.
  if (!open) {
    Log::Info("[Watch] watching desk " + std::to_string(id) + " is not offered here");
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("deskid", id);
  // Copied into the callback, which holds no pointer to the cell: by the time the reply comes, the
  // cell may show another desk.
  const auto mode = static_cast<engine::OnlineGameMode>(modeFilter);
  core::INetworkReq::Current().Req(
      "Desk.EnterWatch", param, true, [mode](const framework::RPCResp& r) {
        if (!r.Success()) return;
        std::shared_ptr<board::DeskInfo> desk = r.Ret ? board::DeskInfo::FromJson(*r.Ret) : nullptr;
        if (!desk) {
          Log::Error("[Watch] the watched desk cannot be read");
          return;
        }
        // Read again, as the callback may have been unset while the request was under way.
        if (const auto& show = OnlineLobbyLinks::Ins().OpenWatchBoard) show(mode, std::move(desk));
      });
}

void WatchListItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("watchLabel", runtime::SlotFor(watchLabel));
  v.Reference("turnLabel", runtime::SlotFor(turnLabel));
  v.Reference("timeLabel", runtime::SlotFor(timeLabel));
  v.Reference("button", runtime::SlotFor(button));
  // Both elements must exist before their slots are taken; a longer list keeps its size.
  if (playerList.size() < 2) playerList.resize(2);
  v.Reference("player0", runtime::SlotFor(playerList[0]));
  v.Reference("player1", runtime::SlotFor(playerList[1]));
}

void WatchListItem::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(watchLabel);
  m.Remap(turnLabel);
  m.Remap(timeLabel);
  m.Remap(button);
  for (auto& plate : playerList) m.Remap(plate);
}

}  // namespace xq::game
