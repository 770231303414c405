/*
 * Lets the player pick an avatar from a grid or a ring frame from a list, on two tabs of one
 * dialog. An avatar choice stays local until the confirm button sends it. Frames go through the
 * shared AvatarFrameModel: a clicked cell stores its id in isSerecc and triggers
 * AvatarFrame_OnClickEvent, on which the cells move their mark and the dialog redraws list and
 * details. The id must be stored before the event, since SetAvatarFrameData ignores any other. A
 * frame with limited time is counted down here, and its end triggers a refresh that queries the
 * model again.
 */
#include "lobby/profile/ChangeAvatarDialog.h"

#include <any>
#include <charconv>

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/Defines.h"
#include "core/client/EventManager.h"
#include "core/client/SystemModule.h"
#include "core/items/ItemModule.h"
#include "core/items/SkinModule.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiGrey.h"
#include "game/board/AvatarManager.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/ComponentRegistry.h"
#include "shop/events/AvatarFraneItem.h"

namespace xq::lobby {

using core::EventManager;
using framework::LocalizedUtil;
using runtime::SlotFor;

namespace {

// Returned as a shared pointer, so the info stays alive while a handler works on it; null without
// a client or player module.
std::shared_ptr<core::MeInfo> Me() {
  core::Client* c = core::Client::Ins();
  return c && c->Player ? c->Player->Me() : nullptr;
}

// An empty result makes the callers keep the picture the image already has.
std::optional<runtime::Sprite> RingSprite(int id) {
  core::Client* c = core::Client::Ins();
  return c && c->Skin ? c->Skin->GetSkinSprite(core::ItemType::RingSkin, id) : std::nullopt;
}

int FrameIdOf(const core::EventArgs& args) {
  if (args.empty()) return 0;
  // The cast matches a plain int only; an argument of another type, like a missing one, reads as
  // 0.
  if (const int* id = std::any_cast<int>(&args[0])) return *id;
  return 0;
}

// A text of the config tables' own localisation (item names, frame texts).
std::string TableText(const std::string& key) {
  core::Client* c = core::Client::Ins();
  return c && c->System ? c->System->GetLocalization(key) : key;
}

void Shown(runtime::Component* c, bool on) {
  // Takes null, so optional widgets can be passed without a test at each call.
  if (c) c->gameObject().SetActive(on);
}

}  // namespace

// --- the avatar cell

void Avatar::Awake() {
  ComponentOf::Awake();
  if (auto* b = GetComponent<runtime::Button>())
    b->onClick.AddListener(
        [this] {
          // The cell looks up the open dialog at the click and holds no reference to it; with none
          // open, the click does nothing.
          if (ChangeAvatarDialog* d = ChangeAvatarDialog::Open()) d->OnAvatarClick(this);
        },
        Token());
}

void Avatar::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("iCheck", SlotFor(iCheck));
  v.Int("avatarId", avatarId);
  v.Reference("image", SlotFor(image));
}

// --- the frame cell

void AvatarFrameItem::Awake() {
  ComponentOf::Awake();
  if (auto* b = GetComponent<runtime::Button>())
    b->onClick.AddListener([this] { OnClick(); }, Token());
}

void AvatarFrameItem::OnEnable() {
  // The handle doubles as a flag: 0 means not registered, so a repeated enable adds no second
  // handler.
  if (!onClick_)
    onClick_ = EventManager::AvatarFrame_OnClickEvent.Register(
        [this](auto&, const core::EventArgs& args) {
          // Each enabled cell hears every click and compares the id with its own, so the old mark
          // goes off without the clicked cell knowing the others.
          if (selected) selected->SetActive(FrameIdOf(args) == frameId);
        },
        Token());
}

void AvatarFrameItem::OnDisable() {
  if (onClick_) EventManager::AvatarFrame_OnClickEvent.Remove(onClick_);
  onClick_ = 0;
}

void AvatarFrameItem::Set(int id) {
  frameId = id;
  if (auto sprite = RingSprite(id); sprite && ring) ring->SetSprite(*sprite);
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  // A cell built while a click event is being handled marks itself here from the model, as it may
  // have missed the event.
  if (selected) selected->SetActive(model && model->isSerecc == id);
}

void AvatarFrameItem::OnClick() {
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  if (!model) return;
  // Stored first, because the dialog's handler compares the event's id with this one and drops the
  // event if they differ.
  model->isSerecc = frameId;
  // Has to stay the last step: the dialog's handler rebuilds the list and destroys the old cells,
  // this one included.
  EventManager::AvatarFrame_OnClickEvent.Trigger({frameId});
}

void AvatarFrameItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ring", SlotFor(ring));
  v.Reference("selected", SlotFor(selected));
}

// --- the dialog

ChangeAvatarDialog::ChangeAvatarDialog(const ChangeAvatarDialog& o)
    : ComponentOf(o), tabs(o.tabs), texts(o.texts) {}

void ChangeAvatarDialog::Register() {
  using runtime::ComponentRegistry;
  // The cell types are registered along with the dialog, each behind its own check, so the call
  // can be repeated.
  if (!ComponentRegistry::Has(Avatar::kTypeName)) ComponentRegistry::Register<Avatar>();
  if (!ComponentRegistry::Has(AvatarFrameItem::kTypeName))
    ComponentRegistry::Register<AvatarFrameItem>();
  if (!ComponentRegistry::Has(shop::AvatarFraneItem::kTypeName))
    ComponentRegistry::Register<shop::AvatarFraneItem>();
  if (!ComponentRegistry::Has(kTypeName)) ComponentRegistry::Register<ChangeAvatarDialog>();
}

void ChangeAvatarDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu())
    menu->Overlay({"UI/AlphaBG", kUIName});
}

void ChangeAvatarDialog::Awake() {
  ComponentOf::Awake();
  // The index is captured by value, so each button keeps its own number after the loop has ended.
  for (int i = 0; i < 2; i++)
    if (tabs[i])
      tabs[i]->onClick.AddListener([this, i] { OnTabClick(true, std::to_string(i)); }, Token());
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { OnConfirmClick(); }, Token());
  if (userBtn) userBtn->onClick.AddListener([this] { UserAvatarFrame(); }, Token());
  if (buyBtn) buyBtn->onClick.AddListener([this] { OnBuyAvatarFrameClick(); }, Token());
  if (closeBtn)
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
}

void ChangeAvatarDialog::OnEnable() {
  auto listen = [this](auto&, const core::EventArgs& args) { SetAvatarFrameData(FrameIdOf(args)); };
  // A frame whose time ran out is read again from the bag before it shows.
  auto refresh = [this](auto&, const core::EventArgs& args) {
    if (shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins()) model->OnQuery();
    SetAvatarFrameData(FrameIdOf(args));
  };
  if (!onClick_) onClick_ = EventManager::AvatarFrame_OnClickEvent.Register(listen, Token());
  if (!onRefresh_) onRefresh_ = EventManager::AvatarFrame_RefreshEvent.Register(refresh, Token());
}

void ChangeAvatarDialog::OnDisable() {
  if (onClick_) EventManager::AvatarFrame_OnClickEvent.Remove(onClick_);
  if (onRefresh_) EventManager::AvatarFrame_RefreshEvent.Remove(onRefresh_);
  onClick_ = onRefresh_ = 0;
  StopCountdown();
}

void ChangeAvatarDialog::OnDestroy() {
  // Cleared only while it points here; another instance shown later may already have taken the
  // place.
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnDestroy();
}

void ChangeAvatarDialog::OnUIClose() {
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnUIClose();
}

void ChangeAvatarDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  open_ = this;
  // Set once the avatar grid is built. A later show of the same instance only renews open_ and
  // keeps the tab and the selection.
  if (inited) return;
  for (auto& t : texts) Shown(t.get(), false);
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  auto me = Me();
  if (model) {
    model->OnQuery();
    // The selection starts at the frame being worn, or at 0 without player info. It has to be set
    // before SetData, which reads the model.
    model->isSerecc = me ? me->Ring : 0;
  }
  SetData();
  framework::BannerAds::ShowBanner("", false);
}

void ChangeAvatarDialog::SetData() {
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  _frameData = model ? model->data() : nullptr;
  if (templates) templates->SetActive(index == 0);
  if (framePanel) framePanel->SetActive(index == 1);
  for (int i = 0; i < 2; i++)
    if (tabs[i]) framework::UiGrey::SetGreyMaterail(tabs[i]->targetGraphic(), i != index);
  if (index == 1) {
    // The frame tab is drawn by the same event as a click, so the cells' marks and the detail pane
    // are updated by one path.
    if (_frameData) EventManager::AvatarFrame_OnClickEvent.Trigger({_frameData->ID});
    return;
  }
  // The grid is built once; returning to the avatar tab finds the cells and the current choice as
  // they were.
  if (!inited) BuildGrid();
}

void ChangeAvatarDialog::BuildGrid() {
  auto me = Me();
  // The avatar is a JSON token that may be missing or not a number; currentID is then 0.
  currentID = me && me->Avatar && me->Avatar->IsNumber() ? me->Avatar->AsInt() : 0;
  if (template_ && content) {
    template_->SetActive(false);
    // The end is exclusive: a start of 1 with a count of 3 would give the ids 1, 2 and 3.
    for (int i = core::Defines::AvatarRangeStart;
         i < core::Defines::AvatarRangeStart + core::Defines::AvatarRangeCount; i++) {
      runtime::GameObject* cell =
          runtime::GameObject::Instantiate(*template_, &content->gameObject());
      // The template was hidden before it was copied, so each copy is switched on explicitly.
      cell->SetActive(true);
      Avatar* a = cell->GetComponent<Avatar>();
      if (!a) continue;
      a->avatarId = i;
      game::AvatarManager::SetAvatarForImage(a->image.get(), json::JToken::Create(i), nullptr,
                                             false);
      const bool mine = i == currentID;
      if (a->iCheck) a->iCheck->SetActive(mine);
      // Remembering the own cell lets the first click clear its mark, and lets confirm work
      // without any click.
      if (mine) currentSelect = a;
    }
  }
  inited = true;
}

void ChangeAvatarDialog::OnAvatarClick(Avatar* cell) {
  if (!cell) return;
  // Cells are compared by avatar id; a click on the chosen one changes nothing. Otherwise the old
  // mark goes off first, so one cell at a time is marked. Nothing is sent yet.
  if (currentSelect && currentSelect->avatarId == cell->avatarId) return;
  if (currentSelect && currentSelect->iCheck) currentSelect->iCheck->SetActive(false);
  currentSelect = cell;
  if (cell->iCheck) cell->iCheck->SetActive(true);
}

void ChangeAvatarDialog::OnConfirmClick() {
  if (!currentSelect) return;
  // The id is copied, because the selection may have changed or the cell may be gone when the
  // reply arrives.
  const int chosen = currentSelect->avatarId;
  json::JObjectPtr param = json::JObject::New();
  param->Add("avatar", chosen);
  runtime::Ref<ChangeAvatarDialog> self(this);
  core::INetworkReq::Current().Req(kChangeAction, param, true,
                                   [self, chosen](const framework::RPCResp& r) {
                                     if (!r.Success()) return;
                                     core::Client* c = core::Client::Ins();
                                     // The new avatar is stored and then saved even if the dialog
                                     // has closed meanwhile; a failed reply changes nothing and
                                     // leaves the dialog open.
                                     if (auto me = Me()) me->Avatar = json::JToken::Create(chosen);
                                     if (c && c->Player) c->Player->SaveMyInfo();
                                     if (self)
                                       if (framework::UIMod<>* menu = framework::AppStacks::Menu())
                                         menu->Back(true);
                                     core::StatEvent::改头像.Trigger();
                                   });
}

void ChangeAvatarDialog::OnTabClick(bool isOn, const std::string& arg) {
  if (!isOn) return;
  int tab = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), tab);
  // The whole text has to be 0 or 1: "1" passes, while "", "1x", "-1" and "2" leave the tab as it
  // is.
  if (ec != std::errc() || end != arg.data() + arg.size() || tab < 0 || tab > 1) return;
  index = tab;
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  auto me = Me();
  // Changing tabs drops a frame that was only looked at and goes back to the one worn. SetData
  // then draws from this id.
  if (model && me) model->isSerecc = me->Ring;
  SetData();
}

// Inactive children are left out, so a hidden template under the list does not count as a cell.
int ChangeAvatarDialog::FrameCellCount() const {
  int n = 0;
  if (AvaterFrames)
    for (int i = 0; i < AvaterFrames->childCount(); i++)
      if (AvaterFrames->GetChild(i)->gameObject().activeSelf()) n++;
  return n;
}

void ChangeAvatarDialog::SetAvatarFrameData(int frameId) {
  shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
  // Events for a frame other than the selected one end here, so they cannot replace the details
  // being viewed. An id the table lacks also leaves the pane unchanged.
  if (!model || frameId != model->isSerecc) return;
  auto it = model->AvatarFrameDataDic.find(frameId);
  if (it == model->AvatarFrameDataDic.end()) return;
  // The frame list, in the table's order.
  if (AvaterFrames && frameTemplate) {
    frameTemplate->SetActive(false);
    // Runs from the end, so removing a child does not shift those still to be visited. The
    // template may itself be a child of the list and is spared, as the new cells are copied from
    // it.
    for (int i = AvaterFrames->childCount() - 1; i >= 0; i--) {
      runtime::GameObject& child = AvaterFrames->GetChild(i)->gameObject();
      if (&child != frameTemplate.get()) runtime::GameObject::Destroy(&child);
    }
    for (int32_t id : model->FrameIDs()) {
      runtime::GameObject* cell =
          runtime::GameObject::Instantiate(*frameTemplate, &AvaterFrames->gameObject());
      cell->SetActive(true);
      // A cell may carry either component or both; each one found is filled.
      if (auto* f = cell->GetComponent<AvatarFrameItem>()) f->Set(id);
      if (auto* f = cell->GetComponent<shop::AvatarFraneItem>()) {
        if (auto row = model->AvatarFrameDataDic.find(id); row != model->AvatarFrameDataDic.end())
          f->Bind(row->second);
      }
    }
  }
  _frameData = it->second;
  const shop::AvatarFrameData& d = *_frameData;
  auto me = Me();
  if (auto sprite = RingSprite(d.ID); sprite && ring) ring->SetSprite(*sprite);
  if (avatar && me) game::AvatarManager::SetAvatarForImage(avatar.get(), me->Avatar, nullptr, true);
  // Picks what the pane offers. An owned frame shows texts[1] and the use button; one not owned
  // but for sale shows texts[2] and the buy button; one neither owned nor for sale shows texts[3].
  // texts[0] shows in all three cases.
  const bool forSale = d.Type && d.shopItemData;
  Shown(texts[0].get(), true);
  Shown(texts[1].get(), d.isGet);
  Shown(texts[2].get(), forSale && !d.isGet);
  Shown(texts[3].get(), !d.isGet && !forSale);
  if (userBtn) {
    Shown(userBtn.get(), d.isGet);
    // The frame already worn keeps its use button, but greyed; UserAvatarFrame ignores a click on
    // it.
    framework::UiGrey::SetGreyMaterail(userBtn->targetGraphic(), me && me->Ring == d.ID);
  }
  Shown(buyBtn.get(), !d.isGet && forSale);
  if (NameText) NameText->SetText(d.item ? TableText(d.item->Name) : std::string());
  if (GetDesc) GetDesc->SetText(TableText(d.Desc));
  if (buyCoin && forSale && !d.isGet) {
    const std::string currency =
        d.shopItemData->Currency ? TableText(d.shopItemData->Currency->Name) : "";
    // Number and currency name are joined without a space: 300 and "Coin" would read "300Coin".
    buyCoin->SetText(std::to_string(d.Amount) + currency);
  }
  // Stopped for every frame before its state is read, or the previous frame's ticks would go on
  // over this one's text. Only a frame with limited time starts a new countdown.
  StopCountdown();
  switch (model->GetState(d.ID)) {
    case shop::AvatarFrameStateType::Time:
      if (userTime) userTime->SetText(framework::TimeUtil::MMFormatTime(d.time));
      StartCountdown();
      break;
    case shop::AvatarFrameStateType::Node:
      if (userTime) userTime->SetText(LocalizedUtil::t("UI_CHANGEAVATARDIALOG_GETFRAMEDATASTATE"));
      break;
    case shop::AvatarFrameStateType::Permanent:
      if (userTime)
        userTime->SetText(LocalizedUtil::t("UI_CHANGEAVATARDIALOG_GETFRAMEDATASTATE_1"));
      break;
  }
}

// One countdown for the frame shown; a newly shown frame replaces it.
void ChangeAvatarDialog::StartCountdown() {
  // Ticks once a second in unscaled time, so a changed game speed does not bend it. The handle is
  // overwritten, so a running countdown has to be stopped before this call.
  countdown_ = runtime::FrameLoop::Ins().Every(
      1.0,
      [this] {
        if (!_frameData) return StopCountdown();
        // Counts in the frame data itself. From 2, the ticks show 1 and then 0; the third sets -1,
        // which ends the countdown and asks for a refresh.
        if (_frameData->time > 0)
          _frameData->time--;
        else
          _frameData->time = -1;
        if (_frameData->time >= 0) {
          if (userTime) userTime->SetText(framework::TimeUtil::MMFormatTime(_frameData->time));
          return;
        }
        // The id is copied first, since the refresh may replace _frameData. The stop comes before
        // the event because its handler may start a new countdown, which a later stop would
        // cancel.
        const int id = _frameData->ID;
        StopCountdown();
        EventManager::AvatarFrame_RefreshEvent.Trigger({id});
      },
      Token(), /*unscaled=*/true);
}

void ChangeAvatarDialog::StopCountdown() {
  // 0 means none is running, so stopping twice does no harm.
  if (countdown_) runtime::FrameLoop::Ins().Cancel(countdown_);
  countdown_ = 0;
}

void ChangeAvatarDialog::OnBuyAvatarFrameClick() {
  if (!_frameData || !_frameData->shopItemData) return;
  runtime::Ref<ChangeAvatarDialog> self(this);
  _frameData->shopItemData->Buy([self](bool ok) {
    if (!ok || !self) return;
    // The query comes before the redraw, so that the pane is drawn from the model's state after
    // the purchase. If the purchase failed or the dialog is gone, nothing is done here.
    if (shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins()) model->OnQuery();
    self->SetData();
  });
}

void ChangeAvatarDialog::UserAvatarFrame() {
  auto me = Me();
  // Nothing is sent without a frame, player info or an item to use, or when the frame is already
  // worn.
  if (!_frameData || !me || me->Ring == _frameData->ID || !_frameData->item) return;
  // Copied, as another frame may be on show by the time the answer comes.
  const int id = _frameData->ID;
  runtime::Ref<ChangeAvatarDialog> self(this);
  _frameData->item->OnUse(1, {}, [self, id](bool ok) {
    if (!ok) return;
    // Set before SetData, which compares the worn ring with the shown frame to grey the use
    // button. The ring and the event do not depend on the dialog still being there.
    if (auto m = Me()) m->Ring = id;
    shop::AvatarFrameModel* model = shop::AvatarFrameModel::Ins();
    if (self) self->SetData();
    EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
    if (model) model->OnQuery();
  });
}

void ChangeAvatarDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("content", SlotFor(content));
  v.Reference("template", SlotFor(template_));
  v.Reference("templates", SlotFor(templates));
  // The two arrays are listed slot by slot, each under its own numbered name; a longer array would
  // need further lines here.
  v.Reference("tab0", SlotFor(tabs[0]));
  v.Reference("tab1", SlotFor(tabs[1]));
  v.Reference("text0", SlotFor(texts[0]));
  v.Reference("text1", SlotFor(texts[1]));
  v.Reference("text2", SlotFor(texts[2]));
  v.Reference("text3", SlotFor(texts[3]));
  v.Reference("framePanel", SlotFor(framePanel));
  v.Reference("AvaterFrames", SlotFor(AvaterFrames));
  v.Reference("frameTemplate", SlotFor(frameTemplate));
  v.Reference("ring", SlotFor(ring));
  v.Reference("avatar", SlotFor(avatar));
  v.Reference("NameText", SlotFor(NameText));
  v.Reference("userTime", SlotFor(userTime));
  v.Reference("GetDesc", SlotFor(GetDesc));
  v.Reference("buyCoin", SlotFor(buyCoin));
  v.Reference("userBtn", SlotFor(userBtn));
  v.Reference("buyBtn", SlotFor(buyBtn));
  v.Reference("confirmBtn", SlotFor(confirmBtn));
  v.Reference("closeBtn", SlotFor(closeBtn));
}

void ChangeAvatarDialog::RemapRefs(const runtime::CloneMap& m) {
  ComponentOf::RemapRefs(m);
  // The copy constructor takes over tabs and texts as they are, still pointing at the source's
  // widgets. Without this step a cloned dialog would go on using the buttons and texts of the one
  // it was copied from.
  for (auto& t : tabs) m.Remap(t);
  for (auto& t : texts) m.Remap(t);
}

}  // namespace xq::lobby
