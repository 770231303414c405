/*
 * Shows the endgame rankings under two tabs and asks the endgame module for the one selected. A
 * tab's change reaches ToggleClickedCallback, which stores the type, switches the decoration and
 * sends the request. The answer does not come back through that call: it arrives as an event
 * carrying a success flag, and the handlers then read the lists from the module's Vo. The total
 * rank goes to a scroller, while the day rank is built by hand from two templates. The event
 * listeners exist only between OnEnable and OnDisable.
 */
#include "game/daily/EndGameRankDialog.h"

#include <any>
#include <string>
#include <type_traits>

#include "core/client/EventManager.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using core::EventManager;
using framework::LocalizedUtil;

namespace {

// True only if the first argument is a bool holding true. The pointer form of any_cast yields null
// for another type instead of throwing, so an empty or unexpected event counts as a failed
// request.
bool Flag(const core::EventArgs& args) {
  if (args.empty()) return false;
  const bool* ok = std::any_cast<bool>(&args[0]);
  return ok && *ok;
}

}  // namespace

// The listener handles are left out on purpose of ownership: they start at 0, so a copy never
// removes the listeners of its source. A new reference field must be added here, in Fields and in
// RemapRefs.
EndGameRankDialog::EndGameRankDialog(const EndGameRankDialog& o)
    : ComponentOf(o),
      scroll(o.scroll),
      scroll2(o.scroll2),
      loading(o.loading),
      tabBtns(o.tabBtns),
      myRankListItem(o.myRankListItem),
      bg(o.bg),
      bg2(o.bg2),
      titleLabel(o.titleLabel),
      content(o.content),
      timeRankItem(o.timeRankItem),
      timeItem(o.timeItem),
      getMoreBtn(o.getMoreBtn) {}

void EndGameRankDialog::Register() {
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<EndGameRankDialog*>(nullptr));
  once(static_cast<TimeRankItem*>(nullptr));
  once(static_cast<TotalRankItem*>(nullptr));
}

void EndGameRankDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu())
    Group = menu->Overlay({"UI/AlphaBG", kUIName});
}

// Uses the same override as the rows, so the dialog and its rows work on one module.
EndGameModel* EndGameRankDialog::Model() const {
  return TotalRankItem::Model ? TotalRankItem::Model() : ClientEndGame();
}

void EndGameRankDialog::Awake() {
  ComponentOf::Awake();
  for (const auto& tab : tabBtns)
    if (tab)
      tab->onActiveChange.AddListener(
          [this](bool on, const std::string& arg) { ToggleClickedCallback(on, arg); }, Token());
  if (getMoreBtn) getMoreBtn->onClick.AddListener([this] { GetMore(); }, Token());
}

void EndGameRankDialog::OnEnable() {
  ComponentOf::OnEnable();
  dayListener_ = EventManager::EndGame_OnGetDayRankEvent.Register(
      [this](const core::ClientEvent&, const core::EventArgs& args) { OnGetDayRank(args); },
      Token());
  totalListener_ = EventManager::EndGame_OnGetTotalRankEvent.Register(
      [this](const core::ClientEvent&, const core::EventArgs& args) { OnGetTotalRank(args); },
      Token());
}

void EndGameRankDialog::OnDisable() {
  // Both handles come from OnEnable and are zeroed after removal, so no stale handle survives
  // until the next enabling.
  EventManager::EndGame_OnGetDayRankEvent.Remove(dayListener_);
  EventManager::EndGame_OnGetTotalRankEvent.Remove(totalListener_);
  dayListener_ = totalListener_ = 0;
  ComponentOf::OnDisable();
}

void EndGameRankDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // Opening selects the first tab; the request itself is sent only from ToggleClickedCallback.
  if (!tabBtns.empty() && tabBtns[0]) tabBtns[0]->SetActive(true);
  if (HideBanner) HideBanner();
}

void EndGameRankDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  if (HideBanner) HideBanner();
}

void EndGameRankDialog::ToggleClickedCallback(bool isOn, const std::string& index) {
  // A tab that goes off is ignored; only the one going on may switch the view and send a request.
  if (!isOn) return;
  try {
    // "6" gives 6, the day rank. Text without a leading number, or a number too large for int,
    // throws before the assignment, so Type keeps its former value.
    Type = std::stoi(index);
  } catch (const std::exception&) {
    runtime::Log::Error("[EndGame] rank tab argument is no number: " + index);
    return;
  }
  Switch(Type);
  RefreshList();
}

void EndGameRankDialog::Switch(int type) {
  // An unknown type leaves the decoration as it is, and RefreshList sends no request for it
  // either.
  if (type != kTotalRank && type != kDayRank) return;
  const bool total = type == kTotalRank;
  if (myRankListItem) myRankListItem->gameObject().SetActive(total);
  if (bg) bg->SetActive(total);
  if (bg2) bg2->SetActive(!total);
  if (titleLabel)
    titleLabel->SetText(LocalizedUtil::t(total ? "Title_LianXvGuoGuan" : "Title_GuoGuanShiJian"));
}

void EndGameRankDialog::RefreshList() {
  EndGameModel* model = Model();
  if (!model) {
    runtime::Log::Error("[EndGame] no endgame module: the rank is not asked");
    return;
  }
  if (Type == kDayRank) {
    runtime::Spawn(model->Proxy().OnGetDayRank(), Token());
  } else if (Type == kTotalRank) {
    runtime::Spawn(model->Proxy().OnGetTotalRank(), Token());
  }
}

void EndGameRankDialog::OnGetTotalRank(const core::EventArgs& args) {
  // A failed answer changes only the loading text; rows already shown stay.
  if (!Flag(args)) {
    if (loading) loading->SetText(LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
    return;
  }
  // Scrolling is stopped first so that leftover movement does not carry over into the new rows.
  if (scroll) scroll->StopMovement();
  EndGameModel* model = Model();
  if (!model) return;
  const EndGameVo& vo = model->Vo();
  if (vo.TotalRankInfosList.empty()) {
    if (scroll) scroll->Clear();
    return;
  }
  if (loading) loading->SetText(std::nullopt);
  if (myRankListItem && vo.me) myRankListItem->Show(*vo.me);
  if (scroll) scroll->SetDatas(vo.TotalRankInfosList);
}

void EndGameRankDialog::OnGetDayRank(const core::EventArgs& args) {
  if (!Flag(args)) {
    if (loading) loading->SetText(LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
    return;
  }
  if (scroll) scroll->StopMovement();
  EndGameModel* model = Model();
  if (!model) return;
  const EndGameVo& vo = model->Vo();
  // A missing list and an empty one differ: the first shows a message, the second removes the old
  // rows.
  if (!vo.TimeRankInfosList) {
    if (loading) loading->SetText(LocalizedUtil::t("EndGameRankDialog_RefreshList_1"));
    return;
  }
  if (vo.TimeRankInfosList->empty()) {
    ClearScroll();
    return;
  }
  if (loading) loading->SetText(std::nullopt);
  InitTimeRank(*vo.TimeRankInfosList);
}

void EndGameRankDialog::ClearScroll() {
  if (!content) return;
  // Counting down keeps the remaining indexes valid while children are destroyed. Every child
  // goes, so the timeItem and timeRankItem templates must not sit under content, or InitTimeRank
  // would lose them before copying.
  for (int i = content->childCount() - 1; i >= 0; --i)
    runtime::GameObject::DestroyImmediate(&content->GetChild(i)->gameObject());
}

void EndGameRankDialog::InitTimeRank(const std::vector<TimeRankInfo>& days) {
  // Checked before anything is cleared, so the old rows survive this error.
  if (!content || !timeItem || !timeRankItem) {
    runtime::Log::Error("[EndGame] day rank without its content or templates");
    return;
  }
  // Each fill replaces the one before, so a second answer does not pile up.
  ClearScroll();
  const float headerHeight = timeItem->gameObject().transform().sizeDelta().y;
  const float rowHeight = timeRankItem->gameObject().transform().sizeDelta().y;
  float height = 0;
  // Room for an own row is counted for each day, whether or not it is needed. With a header of 60,
  // rows of 100 and three players, a day takes 60 + 100 + 300 = 460.
  for (const TimeRankInfo& day : days)
    height += headerHeight + rowHeight +
              rowHeight * static_cast<float>(day.TimeRankPlayerInfoList.size());
  content->SetSizeDelta({kContentWidth, height});

  runtime::GameObject* parent = &content->gameObject();
  float y = 0;
  // Rows are centred at x 476.6 and y runs downwards from 0. With those heights the header lands
  // at 0, the players at -60, -160 and -260, and an own row at -360.
  auto place = [&](runtime::GameObject& copy, float step) {
    copy.transform().SetAnchoredPosition({kContentWidth / 2, y});
    copy.SetActive(true);
    y -= step;
  };
  for (const TimeRankInfo& day : days) {
    runtime::GameObject* header = runtime::GameObject::Instantiate(timeItem->gameObject(), parent);
    if (auto* item = header->GetComponent<framework::TimeItem>()) item->SetData(day.Date);
    place(*header, headerHeight);
    bool listed = false;
    for (const TimeRankPlayerInfo& entry : day.TimeRankPlayerInfoList) {
      runtime::GameObject* row =
          runtime::GameObject::Instantiate(timeRankItem->gameObject(), parent);
      if (auto* item = row->GetComponent<TimeRankItem>()) item->SetData(entry);
      place(*row, rowHeight);
      // Matched by player ID, so a player already in the day's list gets no second row.
      if (entry.PlayerInfo.ID == day.myTimeRankInfo.PlayerInfo.ID) listed = true;
    }
    if (!listed) {
      runtime::GameObject* own =
          runtime::GameObject::Instantiate(timeRankItem->gameObject(), parent);
      if (auto* item = own->GetComponent<TimeRankItem>()) item->SetMyData(day.myTimeRankInfo);
      place(*own, rowHeight);
    }
  }
}

void EndGameRankDialog::GetMore() {
  if (BackToChapters) {
    BackToChapters();
  } else {
    runtime::Log::Info("[EndGame] back to the endgame chapters");
  }
}

void EndGameRankDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Reference("scroll2", runtime::SlotFor(scroll2));
  v.Reference("loading", runtime::SlotFor(loading));
  v.Reference("myRankListItem", runtime::SlotFor(myRankListItem));
  v.Reference("bg", runtime::SlotFor(bg));
  v.Reference("bg2", runtime::SlotFor(bg2));
  v.Reference("titleLabel", runtime::SlotFor(titleLabel));
  v.Reference("content", runtime::SlotFor(content));
  v.Reference("timeRankItem", runtime::SlotFor(timeRankItem));
  v.Reference("timeItem", runtime::SlotFor(timeItem));
  v.Reference("getMoreBtn", runtime::SlotFor(getMoreBtn));
  // The two tabs, total rank first.
  if (tabBtns.size() < 2) tabBtns.resize(2);
  // The vector is grown before the slots are taken, because growing it afterwards would move its
  // elements.
  v.Reference("tabTotal", runtime::SlotFor(tabBtns[0]));
  v.Reference("tabDay", runtime::SlotFor(tabBtns[1]));
}

void EndGameRankDialog::RemapRefs(const runtime::CloneMap& m) {
  // After cloning, the copied references still name the source's objects; this points them at the
  // clone's counterparts.
  m.Remap(scroll);
  m.Remap(scroll2);
  m.Remap(loading);
  for (auto& tab : tabBtns) m.Remap(tab);
  m.Remap(myRankListItem);
  m.Remap(bg);
  m.Remap(bg2);
  m.Remap(titleLabel);
  m.Remap(content);
  m.Remap(timeRankItem);
  m.Remap(timeItem);
  m.Remap(getMoreBtn);
}

}  // namespace xq::game
