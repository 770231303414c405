/*
 * Runs the first-purchase offer along two routes, chosen by Iap(): a store payment, or a watched
 * video followed by a request to the server. The button stays hidden until the product list or the
 * model says there is an offer. The dialog fills Rewards each time it is shown; a payment then
 * ends in the callbacks of startPay, a video in OnBuyFirstPayEvent through the data-change event.
 * Both routes open the reward dialog and hide the button through FirstPayButton::ins.
 */
#include "shop/store/FirstPayDialog.h"

#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/EventManager.h"
#include "core/links/PlayerLinks.h"
#include "core/network/ConnectDialog.h"
#include "core/shop/IAPModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "shop/activity/CommonItemIcon.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/activity/ScreensByName.h"
#include "shop/events/FirstPayModel.h"
#include "shop/store/StoreShow.h"

namespace xq::shop {

using framework::LocalizedUtil;

namespace {

core::Client* C() { return core::Client::Ins(); }
// A missing client or config counts as no support, here and in the two checks below; the dialog
// then takes its video branch.
bool Iap() { return C() && C()->Config && C()->Config->SupportIAP; }
bool Iaa() { return C() && C()->Config && C()->Config->SupportIAA; }
bool Tavona() { return C() && C()->Config && C()->Config->IsTavona; }
void Tip(const std::string& t) { core::PlayerLinks::ShowTip(t); }

// Null when there is no client, no FirstPay object or one of another type, so callers test the
// result.
FirstPayModel* Model() {
  core::Client* c = C();
  return c ? dynamic_cast<FirstPayModel*>(c->FirstPay) : nullptr;
}

}  // namespace

// --- FirstPayButton

void FirstPayButton::Awake() {
  ins = this;
  // Hidden first, because the answer comes later in a callback. With neither store purchases nor
  // videos supported, nothing shows it again.
  gameObject().SetActive(false);
  // The callbacks below may run after the button is destroyed; the token is tested before this is
  // used.
  runtime::OwnerToken alive = gameObject().Token();
  core::Client* c = C();
  if (Iap()) {
    if (labTitle) labTitle->SetText(LocalizedUtil::t("UI_FirstPayButton_Awake_1"));
    if (c && c->IAP) {
      c->IAP->UpdateProducts([this, alive] {
        core::Client* c = C();
        if (!alive.expired()) SetActive(c && c->IAP && c->IAP->firstPayIAP);
      });
    }
  } else if (Iaa()) {
    if (labTitle) labTitle->SetText(LocalizedUtil::t("UI_FirstPayButton_Awake_2"));
    core::ConnectDialog::Show([this, alive] {
      FirstPayModel* m = Model();
      if (!alive.expired()) SetActive(m && m->CanShow());
    });
  }
}

void FirstPayButton::OnDestroy() {
  // A newer button may already have put itself in ins, and destroying the older one must not clear
  // it.
  if (ins == this) ins = nullptr;
}

void FirstPayButton::SetActive(bool canShow) { gameObject().SetActive(canShow); }

void FirstPayButton::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("labTitle", runtime::SlotFor(labTitle));
}

// --- FirstPayDialog

void FirstPayDialog::Register() {
  // The type_identity tag carries the type into the lambda without building a component. The Has
  // test lets Register run more than once.
  auto add = [](auto tag) {
    using T = typename decltype(tag)::type;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  add(std::type_identity<FirstPayDialog>{});
  add(std::type_identity<FirstPayButton>{});
  GetItemDialog::Register();
  framework::RegisterLocalisationComponents();
  ScreensByName::Add("FirstPayDialog", [] { Show(); });
}

void FirstPayDialog::Show() { ShowAfterProductUpdate(UINames); }

void FirstPayDialog::Awake() {
  const runtime::OwnerToken t = gameObject().Token();
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnBuyClick(); }, t);
  // Both buttons share one handler: the route depends on Iap(), not on which button was pressed.
  if (btnVideo) btnVideo->onClick.AddListener([this] { OnBuyClick(); }, t);
  if (btnClose) btnClose->onClick.AddListener([this] { Close(); }, t);
}

// Looks at direct children only and skips those without an ItemIconInfo. Child order is kept, and
// SetData pairs icons with rewards by that order.
std::vector<ItemIconInfo*> FirstPayDialog::icons() const {
  std::vector<ItemIconInfo*> out;
  if (!iconsRoot) return out;
  runtime::RectTransform& t = iconsRoot->transform();
  for (int i = 0; i < t.childCount(); i++) {
    if (auto* icon = t.GetChild(i)->gameObject().GetComponent<ItemIconInfo>()) out.push_back(icon);
  }
  return out;
}

void FirstPayDialog::OnUIShow(const framework::UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  // Showing again without a close in between must not register a second listener, which would open
  // the reward dialog twice for one event.
  if (!listener_) {
    listener_ = core::EventManager::FirstPay_OnDataChangeEvent.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { OnBuyFirstPayEvent(); },
        gameObject().Token());
  }
  core::Client* c = C();
  if (Iap()) {
    if (objTitle) objTitle->SetActive(!Tavona());
    if (objAd) objAd->SetActive(false);
    if (objNormal) objNormal->SetActive(true);
    if (labTitle) labTitle->SetText(LocalizedUtil::t("UI_FirstPayDialog_OnUIShow_2"));
    firstPay = c && c->IAP ? c->IAP->firstPayIAP : nullptr;
    // Rewards survives from an earlier showing, so without this the list would grow each time.
    Rewards.clear();
    // The rewards sit in the second entry of Goods, so at least two entries are needed; with
    // fewer, Rewards stays empty and all icons are hidden.
    json::JArrayPtr list = firstPay && firstPay->Goods && firstPay->Goods->Count() > 1
                               ? firstPay->Goods->Item(1)->Item("rewards")->GetArray()
                               : nullptr;
    if (list) {
      for (int i = 0; i < list->Count(); i++)
        Rewards.push_back(std::make_shared<core::ItemInfo>(*list->Item(i)));
    }
    // Without a first-purchase product there is nothing to buy.
    if (btnBuy) framework::UiGrey::SetBtnDisableGrey(btnBuy.get(), firstPay != nullptr);
  } else {
    if (objNormal) objNormal->SetActive(false);
    if (objAd) objAd->SetActive(true);
    if (objTitle) objTitle->SetActive(false);
    if (labTitle) labTitle->SetText(LocalizedUtil::t("UI_FirstPayDialog_OnUIShow_4"));
    FirstPayModel* m = Model();
    Rewards = m ? m->VideoRewards() : RewardList();
  }
  SetData();
  if (c && c->Ads) c->Ads->ShowBanner("", nullptr, nullptr, false);
}

void FirstPayDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  if (listener_) core::EventManager::FirstPay_OnDataChangeEvent.Remove(listener_);
  // Back to 0 so that the next OnUIShow registers again.
  listener_ = 0;
}

void FirstPayDialog::SetData() {
  // A pack may hold fewer rewards than the layout has icons: those beyond stay hidden.
  std::vector<ItemIconInfo*> all = icons();
  // With 2 rewards and 4 icons, icons 0 and 1 are filled and 2 and 3 hidden. With 5 rewards the
  // fifth has no icon and is not shown, though it stays in Rewards.
  for (size_t i = 0; i < all.size(); i++) {
    const bool shown = i < Rewards.size();
    all[i]->gameObject().SetActive(shown);
    if (shown) all[i]->SetData(Rewards[i]);
  }
}

void FirstPayDialog::OnBuyClick() {
  if (Iap()) {
    if (!firstPay) {
      runtime::Log::Warning("FirstPayDialog: no first-purchase product to buy");
      return;
    }
    if (Tavona()) {
      // The player may answer the confirmation after this dialog is gone, so startPay runs only
      // while the token is alive.
      runtime::OwnerToken alive = gameObject().Token();
      framework::CommonDialog::Confirm(
          LocalizedUtil::t("UI_FIRSTPAYDIALOG_SHOW_BUY_COMMON", {firstPay->LocalPrice()}),
          [this, alive] {
            if (!alive.expired()) startPay();
          },
          nullptr, true);
      return;
    }
    startPay();
    return;
  }
  core::AdService* ads = core::AdService::Ins();
  if (!ads) {
    Tip(LocalizedUtil::t("No_Video_See"));
    return;
  }
  // Captures nothing of the dialog, so it may run after the dialog is destroyed. It only sends the
  // request; the rewards appear when the data-change event reaches OnBuyFirstPayEvent.
  ads->ShowVideo(true, [] {
    FirstPayModel* m = Model();
    if (m) runtime::Spawn(m->Proxy().BuyFirstPayReq(1));
  });
}

// Needs a non-null firstPay, which OnBuyClick has tested. The product and the rewards are copied,
// so a later OnUIShow that refills the members does not change what this payment uses and shows.
void FirstPayDialog::startPay() {
  std::shared_ptr<core::IAPProduct> product = firstPay;
  RewardList pack = Rewards;
  runtime::OwnerToken alive = gameObject().Token();
  framework::WaitTip::Show();
  product->Consumable(
      [this, alive, pack](json::JArrayPtr result) {
        // Comes before every return, so the wait tip also goes away after a failed payment.
        framework::WaitTip::Hide();
        if (!result) {
          Tip(LocalizedUtil::t("PayFailure"));
          return;
        }
        core::Client* c = C();
        if (!c || !c->IAP) return;
        // A store result alone does not count as success: only granted leads on to the rewards.
        // Otherwise the player gets the order-state tip and the dialog stays open.
        c->IAP->UpdateResults(
            [this, alive, pack](bool granted) {
              if (!granted) {
                Tip(LocalizedUtil::t("OrderStateError"));
                return;
              }
              Tip(LocalizedUtil::t("PaySuccessed"));
              // Close goes back a step on the UI stack, so it runs before the reward dialog opens.
              // Only Close needs this dialog alive; the rewards come from the captured pack and
              // are shown even when it is gone.
              if (!alive.expired()) Close();
              GetItemDialog::Show(LocalizedUtil::ToLocalized("UI_FIRSTPAYDIALOG_ONBUYCLICK"), pack,
                                  nullptr);
              if (FirstPayButton::ins) FirstPayButton::ins->SetActive(false);
              if (Tavona()) core::StatEvent::首充礼包_购买.Trigger();
            },
            false);
      },
      true);
}

// Takes the rewards from the model, not from Rewards. Unlike in startPay, the reward dialog opens
// first and this one closes in its callback; the token guards only Close, so the button is hidden
// even if this dialog no longer exists.
void FirstPayDialog::OnBuyFirstPayEvent() {
  FirstPayModel* m = Model();
  runtime::OwnerToken alive = gameObject().Token();
  GetItemDialog::Show(LocalizedUtil::t("UI_CommonTip_Get"), m ? m->VideoRewards() : RewardList(),
                      [this, alive] {
                        if (!alive.expired()) Close();
                        if (FirstPayButton::ins) FirstPayButton::ins->SetActive(false);
                      });
}

void FirstPayDialog::Close() {
  // Does nothing while the dialog has no group or the group has no stack.
  if (framework::UIGroup* g = Group(); g && g->Stack) g->Stack->Back(true);
}

void FirstPayDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("iconsRoot", runtime::SlotFor(iconsRoot));
  v.Reference("objTitle", runtime::SlotFor(objTitle));
  v.Reference("objAd", runtime::SlotFor(objAd));
  v.Reference("objNormal", runtime::SlotFor(objNormal));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("btnBuy", runtime::SlotFor(btnBuy));
  v.Reference("btnVideo", runtime::SlotFor(btnVideo));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::shop
