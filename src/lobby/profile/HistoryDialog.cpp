/*
 * Shows a player's game records in a scrolling list. Show fetches the records first and opens the
 * dialog only when they have arrived, passing them through the static data, while the player
 * travels as the show argument. Fill turns data into rows and remembers the player in Info, which
 * lets OnUIResume fetch and fill again.
 */
#include "lobby/profile/HistoryDialog.h"

#include "core/links/INetworkReq.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

namespace {

// Calls onDone only on success, and then with a list that is not null. After a failed request Show
// therefore opens nothing, and a resumed dialog keeps its rows.
void Fetch(int uid, std::function<void(json::JArrayPtr)> onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("uid", uid);
  core::INetworkReq::Current().Req(
      "Follow.FetchRecord", param, true, [onDone](const framework::RPCResp& resp) {
        if (!resp.Success()) return;
        json::JArrayPtr list = resp.Ret ? resp.Ret->GetArray() : nullptr;
        if (!list) {
          runtime::Log::Warning("[History] Follow.FetchRecord reply is no list; shown as empty");
          list = json::JArray::New();
        }
        onDone(list);
      });
}

}  // namespace

HistoryDialog::HistoryDialog() { SetShowArgsHandler(&HistoryDialog::OnUIShowArgs); }

HistoryDialog::HistoryDialog(const HistoryDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&HistoryDialog::OnUIShowArgs);
}

void HistoryDialog::Show(const core::FullPlayerInfo& playerInfo) {
  // The player is captured by value because the caller's object may be gone when the reply comes.
  // data must be set before Overlay, since the showing reads it in Fill.
  Fetch(playerInfo.ID, [playerInfo](json::JArrayPtr list) {
    data = std::move(list);
    if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
      menu->Overlay(UINames, framework::MakeArgs(playerInfo));
    } else {
      runtime::Log::Error("[UI] no screen stack to show UI/HistoryDialog on");
    }
  });
}

void HistoryDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void HistoryDialog::OnUIShowArgs(core::FullPlayerInfo playerInfo) { Fill(playerInfo); }

void HistoryDialog::Fill(const core::FullPlayerInfo& playerInfo) {
  // On resume playerInfo refers to the content of Info itself, so Info must not be reset in here
  // while playerInfo is still needed.
  Info = playerInfo;
  const bool empty = !data || data->Count() == 0;
  if (emptyTip) emptyTip->SetActive(empty);
  if (empty) {
    // Clears rows left from an earlier fill.
    if (scroll) scroll->SetDatas(std::vector<std::any>{});
    return;
  }
  std::vector<json::JObjectPtr> rows;
  for (const json::JTokenPtr& e : *data) {
    json::JObjectPtr record = e->GetObject();
    if (!record) continue;
    if (json::JArrayPtr players = record->Item("players")->GetArray()) {
      for (int i = 0; i < players->Count(); i++)
        if (players->Item(i)->IsNull()) players->SetItem(i, playerInfo.ToJson());
    }
    rows.push_back(record);
  }
  if (scroll) {
    // Ends any scrolling still under way before the rows are exchanged.
    scroll->StopMovement();
    scroll->SetDatas(rows);
  }
  framework::BannerAds::ShowBanner("", false);
}

void HistoryDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  if (!Info) return;
  runtime::Ref<HistoryDialog> self(this);
  Fetch(Info->ID, [self](json::JArrayPtr list) {
    data = std::move(list);
    // Info is tested again because the dialog may have been closed while the request ran.
    if (self && self->Info) self->Fill(*self->Info);
  });
}

void HistoryDialog::OnUIClose() {
  // Without a player, a later resume asks for nothing and a late reply fills nothing.
  Info.reset();
  ComponentOf::OnUIClose();
}

void HistoryDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Reference("emptyTip", runtime::SlotFor(emptyTip));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
