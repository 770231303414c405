/*
 * Shows the season leaderboard by asking the rank model for it and drawing the rows when the
 * refresh event arrives. OnUIShow registers the listener and then starts the request;
 * RefreshListEvent copies the result out of the model and hands it to the drawing code shared with
 * RankDialog. OnUIClose drops the listener, so events are handled only between showing and
 * closing.
 */
#include "lobby/rank/SeasonRankDialog.h"

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "framework/ui/UIMod.h"
#include "game/board/BoardLinks.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankModel.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using core::EventManager;

namespace {

// Null without a client, without a rank module, or when the module is not a RankModel; callers
// must test it.
RankModel* Rank() {
  core::Client* client = core::Client::Ins();
  return client ? dynamic_cast<RankModel*>(client->Rank) : nullptr;
}

}  // namespace

// The rows and the listener handle are not copied: a clone starts with handle 0 and therefore
// registers a listener of its own when shown.
SeasonRankDialog::SeasonRankDialog(const SeasonRankDialog& o)
    : ComponentOf(o),
      scroll(o.scroll),
      loading(o.loading),
      myRankListItem(o.myRankListItem),
      closeBtn(o.closeBtn) {}

void SeasonRankDialog::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/SeasonRankDialog on");
    return;
  }
  menu->Overlay(UINames);
}

void SeasonRankDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void SeasonRankDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // The shared row shows its season column; it is left so after closing.
  RankDialog::Type = 4;
  // A second show without a close in between keeps the existing listener, so one event does not
  // refresh the list twice. Registering comes before the request so that its answer cannot be
  // missed.
  if (!listener_) {
    listener_ = EventManager::Rank_SeasonMeRefreshList.Register(
        [this](const core::ClientEvent&, const core::EventArgs& a) { RefreshListEvent(a); },
        Token());
  }
  if (RankModel* rank = Rank()) {
    runtime::Spawn(rank->Proxy().OnSeasonFetchRankList(), Token());
  } else {
    runtime::Log::Error("[Rank] no rank module: the season leaderboard is not asked");
  }
  if (const auto& hide = game::BoardLinks::Ins().HideBanner) hide();
}

// The handle goes back to 0 because OnUIShow registers only when it is 0; otherwise a reopened
// dialog would get no rows.
void SeasonRankDialog::OnUIClose() {
  EventManager::Rank_SeasonMeRefreshList.Remove(listener_);
  listener_ = 0;
  ComponentOf::OnUIClose();
}

// After a failed refresh the rows of the last good one stay in the members, and ApplyRows is told
// of the failure through its first argument.
void SeasonRankDialog::RefreshListEvent(const core::EventArgs& args) {
  const bool ok = RankDialog::EventOk(args);
  RankModel* rank = Rank();
  if (ok && rank) {
    ObjectList = rank->Vo().SeasonObjectList;
    Obj = rank->Vo().SeasonMe;
  }
  RankDialog::ApplyRows(ok && rank, ObjectList, Obj, scroll.get(), loading.get(),
                        myRankListItem.get());
}

void SeasonRankDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Reference("loading", runtime::SlotFor(loading));
  v.Reference("myRankListItem", runtime::SlotFor(myRankListItem));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void SeasonRankDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(scroll);
  m.Remap(loading);
  m.Remap(myRankListItem);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
