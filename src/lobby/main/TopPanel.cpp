/*
 * Fills the lobby's currency bar and keeps its numbers current. Loading the "UI/TopPanel" template
 * attaches the component and finds its widgets by path. From then on an amount reaches the screen
 * by three routes: a full refill on enable, the items' change callbacks, and a comparison in every
 * Update of the shown text with the amount held. The last two end in changed(), which writes the
 * text and pulses it if the number differed. Panels sit in one shared list from Awake until
 * destruction, because the item callbacks walk that list instead of holding a panel.
 */
#include "lobby/main/TopPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/items/ItemData.h"
#include "core/items/ItemInfo.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIStack.h"
#include "lobby/main/MainBoard.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/tween/Tweens.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby {

using runtime::Text;

namespace {

// The live panels: an item's amount change reaches every one of them (the
// item holds one change callback, and several boards may carry a panel).
std::vector<TopPanel*>& Live() {
  // Raw pointers that own nothing: a panel enters in Awake and has to leave before its memory
  // goes.
  static std::vector<TopPanel*> live;
  return live;
}

// Null without a client, a player module or player info, so callers test it. The raw pointer keeps
// nothing alive; it is fetched anew for each use and not stored.
const core::MeInfo* Me() {
  core::Client* c = core::Client::Ins();
  return c && c->Player ? c->Player->Me().get() : nullptr;
}

// A missing item counts as 0, so the bar shows "0" and not an empty text.
int Amount(const core::ItemInfoPtr& item) { return item ? item->Amount() : 0; }

// Puts the panels' callbacks on the coin and bamboo items.
void HookItems() {
  // The callbacks are assigned, not added, so hooking the same item again only replaces an equal
  // callback. They capture no panel; the list is read when an amount changes.
  const core::MeInfo* me = Me();
  if (!me) return;
  if (me->Coin && me->Coin->Data) {
    me->Coin->Data->OnAmountChange = [] {
      // The loop runs over a copy, so a panel that joins or leaves the list meanwhile does not
      // invalidate the iteration.
      for (TopPanel* p : std::vector<TopPanel*>(Live())) p->OnCoinChanged();
    };
  }
  if (me->Bamboo && me->Bamboo->Data) {
    me->Bamboo->Data->OnAmountChange = [] {
      for (TopPanel* p : std::vector<TopPanel*>(Live())) p->OnBambooChanged();
    };
  }
}

// An open mall turns to the asked pay page instead of opening a second one.
void OpenOrSwitchMall(int childIndex) {
  // Both add buttons lead to the same mall tab; childIndex picks the page, 0 from the coin button
  // and 1 from the bamboo button.
  shop::MallBoard::ShowOrSwitch(shop::MallBoard::kCoinTab, childIndex);
}

}  // namespace

// Repeats the removal done in OnDestroy for a panel deleted without that call. Removing a pointer
// that is no longer listed does nothing, so both may run.
TopPanel::~TopPanel() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TopPanel::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName)) runtime::ComponentRegistry::Register<TopPanel>();
  framework::UITemplates::AddSource(
      [](const std::string& name, runtime::GameObject& holder) -> runtime::GameObject* {
        // Other names get null, and so does a layout that fails to load; Attach therefore needs no
        // check of its root.
        if (name != "UI/TopPanel") return nullptr;
        runtime::LayoutResult r = runtime::LayoutLoader::Load(name, &holder);
        if (!r.ok()) return nullptr;
        Attach(*r.root);
        return r.root;
      });
}

TopPanel* TopPanel::Attach(runtime::GameObject& root) {
  // A second call on the same root returns the panel already there, so the plate and the click
  // sounds are not added twice.
  if (auto* shown = root.GetComponent<TopPanel>()) return shown;
  // A path that is not found gives null and no error. The code that uses these widgets tests them,
  // so a layout may leave some out.
  auto find = [&root](const char* path) -> runtime::GameObject* {
    runtime::RectTransform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  auto text = [&find](const char* path) -> Text* {
    runtime::GameObject* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  auto* panel = root.AddComponent<TopPanel>();
  if (runtime::GameObject* plate = find("Player")) {
    auto* icon = plate->AddComponent<game::PlayerIconItem>();
    icon->nickname = text("Player/Name");
    if (runtime::GameObject* avatar = find("Player/Avatar"))
      icon->avatar = avatar->GetComponent<runtime::Image>();
    panel->player = icon;
  }
  panel->coinCountText = text("Coin/Value");
  panel->bambooCountText = text("Bamboo/Value");
  panel->redPoint = find("Player/Red");
  for (auto [path, slot] : {std::pair{"Coin/BtnAddCoin", &panel->addCoinBtn},
                            std::pair{"Bamboo/BtnAddBamboo", &panel->addBambooBtn}}) {
    runtime::GameObject* o = find(path);
    if (!o) continue;
    *slot = o->GetComponent<runtime::Button>();
    // The click sound is created by its registered name; if that yields nothing, the button still
    // works without it.
    if (auto click = runtime::ComponentRegistry::Create("AutoAudioBtn"))
      o->AddComponent(std::move(click));
  }
  return panel;
}

void TopPanel::Awake() {
  ComponentOf::Awake();
  if (addCoinBtn) addCoinBtn->onClick.AddListener([this] { OnAddCoinClick(); }, Token());
  if (addBambooBtn) addBambooBtn->onClick.AddListener([this] { OnBambooClick(); }, Token());
  // The panel stays listed while it is hidden: an amount change then still updates its text, only
  // without a pulse.
  Live().push_back(this);
}

void TopPanel::OnDestroy() {
  listen(false);
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  ComponentOf::OnDestroy();
}

void TopPanel::OnEnable() {
  ComponentOf::OnEnable();
  listen(true);
  HookItems();
  Refresh();
  // The refill writes the texts directly and not through changed(), so amounts that moved while
  // the bar was hidden do not pulse when it returns.
  SetData();
}

void TopPanel::OnDisable() {
  stopPulses();
  ComponentOf::OnDisable();
}

void TopPanel::Update() {
  if (redPoint && redPoint->activeSelf() != MainBoard::showFeedbackPoint)
    SetFeedBackPoint(MainBoard::showFeedbackPoint);
  // Amounts stored without the item's change callback (a login, a plain
  // reply) are followed too.
  if (const core::MeInfo* me = Me()) {
    // Ends by itself: OnCoinChanged writes the new number, so the texts match again in the next
    // frame.
    if (coinCountText && coinCountText->text() != std::to_string(Amount(me->Coin))) OnCoinChanged();
    if (bambooCountText && bambooCountText->text() != std::to_string(Amount(me->Bamboo)))
      OnBambooChanged();
  }
}

void TopPanel::listen(bool on) {
  // A repeated call with the same state does nothing, so enabling again cannot register a second
  // handler.
  if (on == listening_) return;
  listening_ = on;
  if (on) {
    onMine_ = core::PlayerModule::EventMineInfoChanged.Register(
        [this](auto&, auto&) {
          // New player info may hold other item objects, so the callbacks are put on again before
          // the plate is refilled.
          HookItems();
          Refresh();
        },
        Token());
  } else if (onMine_) {
    core::PlayerModule::EventMineInfoChanged.Remove(onMine_);
    onMine_ = 0;
  }
}

void TopPanel::Refresh() {
  const core::MeInfo* me = Me();
  if (player && me) player->SetData(*me);
}

void TopPanel::SetData() {
  const core::MeInfo* me = Me();
  // Without player info the texts keep their last numbers; the pulses and the badge are still set.
  if (me) {
    if (bambooCountText) bambooCountText->SetText(std::to_string(Amount(me->Bamboo)));
    if (coinCountText) coinCountText->SetText(std::to_string(Amount(me->Coin)));
  }
  stopPulses();
  SetFeedBackPoint(MainBoard::showFeedbackPoint);
}

void TopPanel::SetFeedBackPoint(bool active) {
  if (redPoint) redPoint->SetActive(active);
}

void TopPanel::OnAddCoinClick() { OpenOrSwitchMall(0); }

void TopPanel::OnBambooClick() { OpenOrSwitchMall(1); }

void TopPanel::OnCoinChanged() {
  const core::MeInfo* me = Me();
  if (me) changed(coinCountText.get(), Amount(me->Coin));
}

void TopPanel::OnBambooChanged() {
  const core::MeInfo* me = Me();
  if (me) changed(bambooCountText.get(), Amount(me->Bamboo));
}

void TopPanel::changed(Text* text, int amount) {
  if (!text) return;
  const std::string shown = std::to_string(amount);
  // Must be decided before SetText, or the texts would always match. With "100" shown in a visible
  // bar, an amount of 150 writes "150" and pulses; a second call with 150 does not.
  const bool animate = gameObject().activeInHierarchy() && text->text() != shown;
  text->SetText(shown);
  if (animate) pulse(*text, text == coinCountText.get() ? coinPulse_ : bambooPulse_);
}

void TopPanel::pulse(Text& text, runtime::TweenPtr& slot) {
  if (slot) slot->Kill();
  runtime::RectTransform& t = text.transform();
  // A pulse cut short leaves the text partly enlarged; back at 1, the next one starts from normal
  // size.
  t.SetLocalScale({1, 1, 1});
  runtime::OwnerToken alive = Token();
  runtime::TweenPtr* where = &slot;
  slot = runtime::TweenScale(t, runtime::Vector3{kPulseScale, kPulseScale, 1}, kPulseStep);
  // The text grows to 1.3 in 0.1 s, then waits 0.1 s and shrinks for 0.1 s. The same slot takes
  // the second tween, so stopPulses can end either half. The slot is a member of the panel, hence
  // the test of the token before it is written.
  slot->OnComplete([this, alive, where, &t] {
    if (alive.expired()) return;
    *where = runtime::TweenScale(t, runtime::Vector3{1, 1, 1}, kPulseStep);
    (*where)->SetDelay(kPulseStep);
  });
}

bool TopPanel::Pulsing(const Text* text) const {
  const runtime::TweenPtr& slot = text == coinCountText.get() ? coinPulse_ : bambooPulse_;
  return slot && slot->IsActive() && !slot->IsComplete();
}

void TopPanel::stopPulses() {
  for (auto* slot : {&coinPulse_, &bambooPulse_}) {
    if (*slot) (*slot)->Kill();
    slot->reset();
  }
  // Killing a tween leaves the scale it had reached, so both texts are set back to normal size.
  for (Text* text : {coinCountText.get(), bambooCountText.get()})
    if (text) text->transform().SetLocalScale({1, 1, 1});
}

void TopPanel::Fields(runtime::FieldVisitor& v) {
  v.Reference("player", runtime::SlotFor(player));
  v.Reference("coinCountText", runtime::SlotFor(coinCountText));
  v.Reference("bambooCountText", runtime::SlotFor(bambooCountText));
  v.Reference("redPoint", runtime::SlotFor(redPoint));
  v.Reference("addCoinBtn", runtime::SlotFor(addCoinBtn));
  v.Reference("addBambooBtn", runtime::SlotFor(addBambooBtn));
}

}  // namespace xq::lobby
