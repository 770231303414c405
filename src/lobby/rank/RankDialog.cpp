/*
 * Shows the leaderboards and asks for a new list whenever a tab becomes active. A request returns
 * nothing to the dialog directly: the rank model holds the rows, and an event tells
 * RefreshListEvent to take them over and hand them to ApplyRows. The dialog listens for that event
 * only between OnUIShow and OnUIClose. The chosen kind lives in the static Type, which is shared
 * beyond this dialog.
 */
#include "lobby/rank/RankDialog.h"

#include <any>
#include <string>

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/board/BoardLinks.h"
#include "lobby/rank/RankModel.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using core::EventManager;
using framework::LocalizedUtil;

namespace {

// The position of a name is the index of its tab in tabBtns, so the two must stay in the same
// order.
constexpr const char* kTabFields[RankDialog::kTabs] = {"tab1", "tab2", "tab3"};

}  // namespace

// Rows and listener handle are left out: a copy starts with handle 0 and so registers a listener
// of its own when shown.
RankDialog::RankDialog(const RankDialog& o)
    : ComponentOf(o),
      scroll(o.scroll),
      loading(o.loading),
      tabBtns(o.tabBtns),
      myRankListItem(o.myRankListItem),
      closeBtn(o.closeBtn) {}

void RankDialog::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/RankDialog on");
    return;
  }
  menu->Overlay(UINames);
}

void RankDialog::Awake() {
  ComponentOf::Awake();
  for (const auto& tab : tabBtns) {
    if (tab) {
      tab->onActiveChange.AddListener(
          [this](bool on, const std::string& arg) { ToggleClickedCallback(on, arg); }, Token());
    }
  }
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void RankDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // Listening before the first tab asks, so that no reply can come first.
  if (!listener_) {
    // A nonzero handle means the dialog is already registered; a second registration would handle
    // each event twice.
    listener_ = EventManager::Rank_RefreshList.Register(
        [this](const core::ClientEvent&, const core::EventArgs& a) { RefreshListEvent(a); },
        Token());
  }
  if (!tabBtns.empty() && tabBtns[0]) tabBtns[0]->SetActive(true);
  if (const auto& hide = game::BoardLinks::Ins().HideBanner) hide();
}

void RankDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  if (const auto& hide = game::BoardLinks::Ins().HideBanner) hide();
}

void RankDialog::OnUIClose() {
  EventManager::Rank_RefreshList.Remove(listener_);
  // Back to 0, or the next showing would take the old handle for a live one and never listen.
  listener_ = 0;
  ComponentOf::OnUIClose();
}

void RankDialog::ToggleClickedCallback(bool isOn, const std::string& index) {
  if (!isOn) return;
  try {
    // Type is set before the request because RefreshList reads it; text that is no number leaves
    // it unchanged and asks for nothing.
    Type = std::stoi(index);
  } catch (const std::exception&) {
    runtime::Log::Error("[Rank] leaderboard tab argument is no number: " + index);
    return;
  }
  RefreshList();
}

void RankDialog::RefreshList() {
  core::Client* client = core::Client::Ins();
  auto* rank = client ? dynamic_cast<RankModel*>(client->Rank) : nullptr;
  if (!rank) {
    runtime::Log::Error("[Rank] no rank module: the leaderboard is not asked");
    return;
  }
  // The fetch is spawned and not waited for, so the old rows stay visible until the list event
  // arrives.
  runtime::Spawn(rank->Proxy().OnFetchRankList(Type), Token());
}

// The first argument must hold exactly a bool: true gives success, while an int 1, like an empty
// argument list, counts as failure.
bool RankDialog::EventOk(const core::EventArgs& args) {
  if (args.empty()) return false;
  const bool* ok = std::any_cast<bool>(&args[0]);
  return ok && *ok;
}

void RankDialog::ApplyRows(bool ok, const std::vector<json::JObjectPtr>& rows,
                           const json::JObjectPtr& me, runtime::SimpleScroller* scroll,
                           framework::LoadingItem* loading, RankListItem* myRow) {
  if (!ok) {
    if (loading) loading->SetText(LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
    return;
  }
  if (scroll) scroll->StopMovement();
  // An empty success clears the list but leaves the loading text and the own row as they were.
  if (rows.empty()) {
    if (scroll) scroll->Clear();
    return;
  }
  if (loading) loading->SetText(std::nullopt);
  // Without data for the signed-in player the pinned row keeps its former content.
  if (myRow && me) myRow->UpdateCell(me);
  if (scroll) scroll->SetDatas(rows);
}

void RankDialog::RefreshListEvent(const core::EventArgs& args) {
  const bool ok = EventOk(args);
  core::Client* client = core::Client::Ins();
  auto* rank = client ? dynamic_cast<RankModel*>(client->Rank) : nullptr;
  // The rows are replaced only on success, so after a failure ObjectList and Obj still match what
  // is on screen.
  if (ok && rank) {
    ObjectList = rank->Vo().ObjList;
    Obj = rank->Vo().Me;
  }
  ApplyRows(ok && rank, ObjectList, Obj, scroll.get(), loading.get(), myRankListItem.get());
}

void RankDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Reference("loading", runtime::SlotFor(loading));
  v.Reference("myRankListItem", runtime::SlotFor(myRankListItem));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
  // The tab slots are created before the loop binds them by index.
  if (tabBtns.size() < kTabs) tabBtns.resize(kTabs);
  for (int i = 0; i < kTabs; i++) v.Reference(kTabFields[i], runtime::SlotFor(tabBtns[i]));
}

void RankDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(scroll);
  m.Remap(loading);
  for (auto& tab : tabBtns) m.Remap(tab);
  m.Remap(myRankListItem);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
