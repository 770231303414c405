/*
 * Draws one frame cell and keeps its countdown. UpdateCell or Bind stores the row's data and
 * SetData redraws from the model's state. A timed frame gets a one-second timer that runs
 * OnTimeClick, which redraws the cell once the time is gone. A click stores the selection in the
 * model and triggers an event that makes the bound cells redraw, so the selection mark moves.
 */
#include "shop/events/AvatarFraneItem.h"

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/items/SkinModule.h"
#include "framework/localisation/TimeUtil.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::shop {

AvatarFraneItem::~AvatarFraneItem() {
  if (onClick_) core::EventManager::AvatarFrame_OnClickEvent.Remove(onClick_);
}

void AvatarFraneItem::Awake() {
  if (auto* b = GetComponent<runtime::Button>())
    b->onClick.AddListener([this] { OnClick(); }, Token());
}

void AvatarFraneItem::OnDisable() { stopCountdown(); }

void AvatarFraneItem::UpdateCell(runtime::SimpleScroller& holder, const std::any& row) {
  SimpleCellView::UpdateCell(holder, row);
  // The pointer form of any_cast gives null for another type instead of throwing.
  if (const auto* d = std::any_cast<std::shared_ptr<AvatarFrameData>>(&row)) Bind(*d);
}

void AvatarFraneItem::Bind(const std::shared_ptr<AvatarFrameData>& data) {
  if (!data) return;
  _data = data;
  // A cell can be bound many times as rows change; the handle keeps it to one registration.
  if (!onClick_) {
    onClick_ = core::EventManager::AvatarFrame_OnClickEvent.Register(
        [this](const core::ClientEvent& e, const core::EventArgs& a) { r(e, a); }, Token());
  }
  SetData();
}

void AvatarFraneItem::SetData() {
  AvatarFrameModel* model = AvatarFrameModel::Ins();
  if (!_data || !model) return;
  core::Client* c = core::Client::Ins();
  if (ring && c && c->Skin) {
    if (auto sprite = c->Skin->GetSkinSprite(core::ItemType::RingSkin, _data->ID))
      ring->SetSprite(*sprite);
  }
  _type = static_cast<int>(model->GetState(_data->ID));
  _isUser = model->isSerecc == _data->ID;
  if (userObj) userObj->SetActive(_isUser);
  // Hides all three texts first, as the cell may have shown another state before.
  for (auto& t : timeTexts)
    if (t) t->gameObject().SetActive(false);
  // The enum values 0 to 2 are the indexes of timeTexts, so the two must be changed together.
  if (auto& shown = timeTexts[_type]) shown->gameObject().SetActive(true);
  // Ends the timer of the former row before a new one can start.
  stopCountdown();
  if (_type == static_cast<int>(AvatarFrameStateType::Time)) {
    // Shows the time at once instead of after the first second.
    OnTimeClick();
    // Tested again because OnTimeClick may find the time gone and call SetData itself, which
    // changes _type; a timer must not start then.
    if (_type == static_cast<int>(AvatarFrameStateType::Time)) {
      countdown_ = runtime::FrameLoop::Ins().Every(
          1.0, [this] { OnTimeClick(); }, Token(),
          /*unscaled=*/true);
    }
  }
}

// Expiry is told by -1 alone. The timer is stopped first, then the bag entry and the data are
// cleared, and only then is the cell redrawn and the event sent with the frame's id.
void AvatarFraneItem::OnTimeClick() {
  AvatarFrameModel* model = AvatarFrameModel::Ins();
  if (!_data || !model) return stopCountdown();
  const int64_t left = model->GetTimeId(_data->ID);
  if (left >= 0) {
    if (timeTexts[0]) timeTexts[0]->SetText(framework::TimeUtil::MMFormatTime(left));
    return;
  }
  // Run out: no longer owned.
  stopCountdown();
  core::Client* c = core::Client::Ins();
  if (c && c->Bag) {
    if (core::ItemInfoPtr entry = c->Bag->Item(_data->ID)) entry->SetAmount(0);
  }
  _data->isGet = false;
  _data->time = -1;
  const int id = _data->ID;
  SetData();
  core::EventManager::AvatarFrame_RefreshEvent.Trigger({id});
}

void AvatarFraneItem::stopCountdown() {
  if (countdown_) runtime::FrameLoop::Ins().Cancel(countdown_);
  // Zero means no timer, which CountingDown relies on and which makes a second call do nothing.
  countdown_ = 0;
}

void AvatarFraneItem::OnClick() {
  AvatarFrameModel* model = AvatarFrameModel::Ins();
  if (!_data || !model) return;
  // Must be set before the event, since each listening cell compares its id with it in SetData.
  model->isSerecc = _data->ID;
  core::EventManager::AvatarFrame_OnClickEvent.Trigger({_data->ID});
}

void AvatarFraneItem::r(const core::ClientEvent&, const core::EventArgs&) { SetData(); }

void AvatarFraneItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ring", runtime::SlotFor(ring));
  v.Reference("time0", runtime::SlotFor(timeTexts[0]));
  v.Reference("time1", runtime::SlotFor(timeTexts[1]));
  v.Reference("time2", runtime::SlotFor(timeTexts[2]));
  v.Reference("userObj", runtime::SlotFor(userObj));
}

}  // namespace xq::shop
