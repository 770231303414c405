/*
 * Shows and sells one pack in the pay page's list. UpdateCell finds out which of two row types it
 * was given, keeps it in Data or _bambooInfo, has FaceOf turn it into a PayCellFace and lets apply
 * put that on the widgets. The clicks follow whichever member is set: a shop row buys itself,
 * while a store product goes through an order and a check of its result. Update runs the free
 * pack's countdown and releases the focus claimed by the first row. Purchases of a shop row hold
 * their own copy of it, because the cell can be given another row before the answer comes.
 */
#include "shop/mall/MallPayItem.h"

#include <cmath>
#include <sstream>

#include "core/ads/AdService.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/SystemModule.h"
#include "core/items/IconModule.h"
#include "core/links/PlayerLinks.h"
#include "core/shop/IAPModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/widgets/Widgets.h"
#include "shop/mall/MallPages.h"

namespace xq::shop {

using framework::LocalizedUtil;
using runtime::Log;

namespace {

// Stream formatting drops needless zeros, which std::to_string would keep: 60.0 prints as "60" and
// 12.5 as "12.5", within the default six significant digits.
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string X(const std::string& n) { return "x" + n; }

core::Client* C() { return core::Client::Ins(); }

// Falls back to the key itself when the client or its system module is not there.
std::string Title(const std::string& key) {
  core::Client* c = C();
  return c && c->System ? c->System->GetLocalization(key) : key;
}

void Show(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Set(const runtime::Ref<runtime::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}

void Tip(const std::string& text) { core::PlayerLinks::ShowTip(text); }

}  // namespace

// 3725 seconds are 62 full minutes, of which 62 % 60 = 2 are shown, and 5 seconds, giving "02:05".
// Negative input is raised to 0 and gives "00:00".
std::string MallPayItem::MinutesSeconds(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const int64_t m = (seconds / 60) % 60;
  const int64_t s = seconds % 60;
  std::string out = (m < 10 ? "0" : "") + std::to_string(m) + ":";
  out += (s < 10 ? "0" : "") + std::to_string(s);
  return out;
}

PayCellFace MallPayItem::FaceOf(const core::IAPProduct& p) {
  PayCellFace f;
  f.orderGroup = true;
  // Only the first goods entry counts; a product without goods is worth 0 bamboo.
  const double bamboo =
      p.Goods && p.Goods->Count() > 0 ? p.Goods->Item(0)->Item("bamboo")->OptDouble(0) : 0;
  // A price of zero or less makes the product free. Its face leaves runUpdate off, so it gets no
  // countdown.
  if (p.CNPrice <= 0) {
    f.free = true;
    f.title = LocalizedUtil::t("UI_FREEBAMBOO_MALLBOARD");
    f.amount = X(Number(bamboo));
    return f;
  }
  f.pay = true;
  f.orderAmount = p.LocalPrice();
  const bool firstPay =
      p.PayOrder && p.PayOrder->Info && (*p.PayOrder->Info)["firstPay"]->OptBool(false);
  // The base is ten bamboo for each unit of CNPrice, and what the product gives beyond that is the
  // bonus. With a price of 6 and 66 bamboo the base is 60 and the bonus 6, so the cell shows "x60"
  // with a bonus text of 6. With only 50 bamboo the bonus is -10 and the cell shows "x50" without
  // a badge.
  const double base = static_cast<double>(p.CNPrice) * 10;
  const double bonus = bamboo - base;
  // A product worth less than its price has no bonus to show.
  f.bonus = bonus > 0 || firstPay;
  f.title = LocalizedUtil::t("UI_BAMBOO_MALLBOARD_BUY", {Number(base)});
  // The first-payment text takes precedence over a numeric bonus, and the amount is then the base
  // whatever the goods hold.
  if (firstPay) {
    f.bonusText = LocalizedUtil::t("UI_MALLPAYITEM_UPDATECELL_1");
    f.amount = X(Number(base));
  } else if (bonus > 0) {
    f.bonusText = LocalizedUtil::t("UI_MALLPAYITEM_UPDATECELL_2", {Number(bonus)});
    f.amount = X(Number(bamboo - bonus));
  } else {
    f.amount = X(Number(bamboo));
  }
  return f;
}

PayCellFace MallPayItem::FaceOf(const core::ShopItemData& r) {
  PayCellFace f;
  f.currencyGroup = true;
  f.amount = X(std::to_string(r.ItemAmount));
  f.currencyAmount = X(std::to_string(r.CurrencyAmount));
  f.title = Title(r.Title);
  const bool ad = r.IsAdBuy();
  // The base rate is 100 items for each unit of currency: 600 items for 5 units leave a bonus of
  // 600 - 500 = 100, shown as "x500" plus the bonus text. Rows paid by video skip this, and
  // widening before the multiplication keeps the product in 64 bits.
  const int64_t bonus =
      ad ? 0 : static_cast<int64_t>(r.ItemAmount) - static_cast<int64_t>(r.CurrencyAmount) * 100;
  if (bonus > 0) {
    f.bonus = true;
    f.bonusText = LocalizedUtil::t("UI_MALLBAMBOOITEM_UPDATECELL", {bonus});
    f.amount = X(std::to_string(r.ItemAmount - bonus));
  }
  core::Client* c = C();
  f.free = ad;
  f.pay = !ad;
  f.adIcon = ad && c && c->Config && c->Config->SupportIAA;
  f.runUpdate = ad;
  if (ad && c && c->Shop) {
    // Coin and bamboo packs have separate timers, so the row's kind picks which one is asked.
    const bool coin = r.ShopType == core::ShopType::Coin;
    const bool due = coin ? c->Shop->CanFreeCoin() : c->Shop->CanBamboo();
    const int64_t left =
        coin ? c->Shop->GetRemainFreeCoinTime() : c->Shop->GetRemainFreeBamboonTime();
    // This is only the text at fill time; while the pack is not due, Update replaces it with a
    // running "mm:ss".
    f.freeTime = due ? LocalizedUtil::t("Free_Tips") : framework::TimeUtil::FormatTimeMin(left);
  }
  return f;
}

void MallPayItem::Awake() {
  // The buttons are the pay and free groups' own buttons.
  if (auto* b = objPay ? objPay->GetComponent<runtime::Button>() : nullptr) {
    b->onClick.AddListener([this] { OnBuyClick(); }, gameObject().Token());
  }
  if (auto* b = objFreePay ? objFreePay->GetComponent<runtime::Button>() : nullptr) {
    // OnFreeClick is a coroutine, so it is spawned rather than simply called, and the token ties
    // it to this object.
    b->onClick.AddListener([this] { runtime::Spawn(OnFreeClick(), gameObject().Token()); },
                           gameObject().Token());
  }
}

void MallPayItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // Cells are filled again with other rows, so the old state goes first. A row of neither type
  // then leaves both members null and nothing can be bought.
  runUpdate = false;
  Data = nullptr;
  _bambooInfo = nullptr;
  // The pointer form of any_cast gives null for another type instead of throwing, which lets the
  // two row types be tried in turn.
  if (auto* p = std::any_cast<std::shared_ptr<core::IAPProduct>>(&row); p && *p) {
    _bambooInfo = *p;
    payType = PayEnum::Bamboo;
    apply(FaceOf(**p));
    if (sprIcon) sprIcon->SetSprite("art/Store", (*p)->ImgName);
    return;
  }
  auto* r = std::any_cast<core::ShopItemDataPtr>(&row);
  if (!r || !*r) return;
  Data = *r;
  if (Data->ShopType != core::ShopType::Coin && Data->ShopType != core::ShopType::Bamboo) return;
  payType = Data->ShopType == core::ShopType::Coin ? PayEnum::Coin : PayEnum::Bamboo;
  const PayCellFace face = FaceOf(*Data);
  apply(face);
  runUpdate = face.runUpdate;
  if (sprIcon && Data->Sprite.IsValid) {
    sprIcon->SetSprite(Data->Sprite.AtlasName, Data->Sprite.SpriteName);
  }
  core::Client* c = C();
  if (sprCurrencyIcon && Data->Currency && c && c->Icon) {
    const core::SpriteData& currency = c->Icon->Item(Data->Currency->SpriteID);
    const bool has = !currency.AtlasName.empty();
    // Only a bamboo row switches the icon on or off by whether an atlas is named; a coin row
    // leaves its visibility alone.
    if (payType == PayEnum::Bamboo) sprCurrencyIcon->gameObject().SetActive(has);
    if (has) sprCurrencyIcon->SetSprite(currency.AtlasName, currency.SpriteName);
  }
}

void MallPayItem::apply(const PayCellFace& f) {
  // The first row's button takes the focus when the list is filled (remote
  // keys), and keeps no claim on it after that frame.
  for (const auto* o : {&objPay, &objFreePay}) {
    if (auto* item = *o ? (*o)->GetComponent<framework::FocusItem>() : nullptr) {
      item->FirstFocus = rowIndex() == 0;
      item->ForceFirstFocus = rowIndex() == 0;
      // Filling row 0 again restarts the count, so each fill gets the full number of frames to win
      // the focus.
      if (rowIndex() == 0) {
        claimsFocus_ = true;
        claimFrames_ = 0;
      }
    }
  }
  Show(objPay, f.pay);
  Show(objFreePay, f.free);
  Show(objFirstPay, f.bonus);
  Show(objPropText, f.currencyGroup);
  Show(objOrderText, f.orderGroup);
  Show(objAdIcon, f.adIcon);
  Set(labAmount, f.amount);
  Set(labTitle, f.title);
  Set(labCurrencyAmount, f.currencyAmount);
  Set(labOrderAmount, f.orderAmount);
  if (f.bonus) Set(labFirstPayAmount, f.bonusText);
  Set(labFreeAdDownTime, f.freeTime);
}

// With no shop or row to ask, the pack counts as due, so Update ends the countdown instead of
// running it without a timer.
bool MallPayItem::freeDue() const {
  core::Client* c = C();
  if (!c || !c->Shop || !Data) return true;
  return Data->ShopType == core::ShopType::Coin ? c->Shop->CanFreeCoin() : c->Shop->CanBamboo();
}

int64_t MallPayItem::freeLeft() const {
  core::Client* c = C();
  if (!c || !c->Shop || !Data) return 0;
  return Data->ShopType == core::ShopType::Coin ? c->Shop->GetRemainFreeCoinTime()
                                                : c->Shop->GetRemainFreeBamboonTime();
}

void MallPayItem::Update() {
  // The count starts at 0 and is raised before the test, so the eleventh Update after a fill gives
  // the claim up even if neither button got the focus.
  if (claimsFocus_) {
    // Given up once taken, or after a few frames when the screen put it elsewhere.
    bool taken = ++claimFrames_ > 10;
    for (const auto* o : {&objPay, &objFreePay}) {
      auto* item = *o ? (*o)->GetComponent<framework::FocusItem>() : nullptr;
      taken = taken || (item && framework::FocusManager::Ins().CurrentFocusItem.get() == item);
    }
    if (taken) {
      claimsFocus_ = false;
      // Only ForceFirstFocus is dropped; FirstFocus stays as apply set it.
      for (const auto* o : {&objPay, &objFreePay}) {
        if (auto* item = *o ? (*o)->GetComponent<framework::FocusItem>() : nullptr)
          item->ForceFirstFocus = false;
      }
    }
  }
  if (!runUpdate || !Data || !Data->IsAdBuy()) return;
  if (!freeDue()) {
    Set(labFreeAdDownTime, MinutesSeconds(freeLeft()));
    return;
  }
  // Once the pack is due the label is written a single time and the countdown stops. OnFreeClick
  // switches it on again after a successful claim.
  runUpdate = false;
  Set(labFreeAdDownTime, LocalizedUtil::t("Free_Tips"));
}

void MallPayItem::OnBuyClick() {
  // A cell holding a shop row always buys through the row; only store
  // products take the money road.
  if (Data) {
    core::ShopItemDataPtr row = Data;
    row->Buy([row](bool ok) {
      if (ok) Tip(LocalizedUtil::t("UI_MALLPAYITEM_ONFREECLICK_1", {row->ItemAmount}));
    });
    return;
  }
  if (!_bambooInfo) return;
  core::Client* c = C();
  // With this setting the player confirms price and amount first, and the token is checked because
  // the cell may be gone by the time of the answer.
  if (c && c->Config && c->Config->IsTavona) {
    const double bamboo = _bambooInfo->Goods && _bambooInfo->Goods->Count() > 0
                              ? _bambooInfo->Goods->Item(0)->Item("bamboo")->OptDouble(0)
                              : 0;
    runtime::OwnerToken alive = gameObject().Token();
    framework::CommonDialog::Confirm(
        LocalizedUtil::t("UI_MALLPAYITEM_SHOW_BUY_COMMON",
                         {_bambooInfo->LocalPrice(), Number(bamboo)}),
        [this, alive] {
          if (!alive.expired()) startPay();
        },
        nullptr, true);
    return;
  }
  startPay();
}

void MallPayItem::startPay() {
  std::shared_ptr<core::IAPProduct> product = _bambooInfo;
  if (!product) return;
  core::Client* c = C();
  const bool tavona = c && c->Config && c->Config->IsTavona;
  // The wait tip must come down on every outcome, so the callback hides it before looking at the
  // result.
  framework::WaitTip::Show();
  // A payment counts only after two steps: a non-null result from the order, then UpdateResults
  // reporting it as granted. The callbacks capture a flag but not the cell, so they can run after
  // the cell is gone.
  product->Consumable(
      [tavona](json::JArrayPtr result) {
        framework::WaitTip::Hide();
        if (!result) {
          Tip(LocalizedUtil::t("PayFailure"));
          return;
        }
        core::Client* c = C();
        if (!c || !c->IAP) return;
        c->IAP->UpdateResults(
            [tavona](bool granted) {
              if (!granted) {
                Tip(LocalizedUtil::t("OrderStateError"));
                return;
              }
              // The page may have been closed during the payment, in which case there is no list
              // to refill.
              if (PayPage::instance) PayPage::instance->RefreshBamboo();
              if (!tavona) core::StatEvent::商店_竹子购买.Trigger();
              Tip(LocalizedUtil::t("PaySuccessed"));
            },
            false);
      },
      true);
}

runtime::Task<void> MallPayItem::OnFreeClick() {
  core::Client* c = C();
  core::ShopItemDataPtr row = Data;
  if (!row) {
    // A free store product has nothing to take.
    Log::Info("Mall: a free store product has no free pack");
    co_return;
  }
  if (!c || !c->Shop || !c->Config) co_return;
  runtime::OwnerToken alive = gameObject().Token();
  const bool coin = row->ShopType == core::ShopType::Coin;
  // The button can be pressed during the cool-down, so the timer is asked here as well as in the
  // countdown.
  if (coin ? !c->Shop->CanFreeCoin() : !c->Shop->CanBamboo()) {
    Tip(LocalizedUtil::t("UI_MALLPAYITEM_ONFREECLICK"));
    co_return;
  }
  // A bamboo pack always needs a video; a coin pack needs one only where SupportIAA is set and is
  // otherwise given straight away.
  const bool video = !coin || c->Config->SupportIAA;
  if (video) {
    if (coin) core::StatEvent::商店_免费铜币.Trigger();
    core::AdService* ads = core::AdService::Ins();
    if (!ads) {
      Tip(LocalizedUtil::t("No_Video_See"));
      co_return;
    }
    const int watched = co_await ads->ShowVideoAsync(true);
    // Any result other than 1 ends the claim with nothing bought and the timer untouched.
    if (watched != 1 || alive.expired()) co_return;
  }
  // Turns Buy's callback into a value the coroutine can wait for.
  runtime::Completion<bool> bought;
  row->Buy([bought](bool success) { bought.Resolve(success); });
  const bool ok = co_await bought;
  // The client is fetched again because it may have changed or gone during the waits. The timers
  // below are set only after a successful buy, so a failed one costs the player no cool-down.
  c = C();
  if (!ok || !c || !c->Shop) co_return;
  if (coin) {
    Tip(LocalizedUtil::t("UI_MALLPAYITEM_ONFREECLICK_1", {row->ItemAmount}));
    c->Shop->SetFreeCoinTime();
    if (video) {
      core::StatEvent::商店_免费铜币_成功.Trigger();
    } else {
      // A coin pack taken without a video is recorded here by time and count, and the coin list is
      // filled again.
      c->Shop->FreeAdClickTime = framework::TimeUtil::Timestamp();
      c->Shop->FreeAdClickTimes++;
      if (PayPage::instance) PayPage::instance->Refresh();
    }
  } else {
    Tip(LocalizedUtil::t("LuckyTurn_GetBamboo"));
    c->Shop->SetFreeBambooTime();
  }
  if (!alive.expired()) runUpdate = true;
}

// Data, _bambooInfo and runUpdate are not visited, since UpdateCell sets them for each row.
void MallPayItem::Fields(runtime::FieldVisitor& v) {
  SimpleCellView::Fields(v);
  v.Reference("labAmount", runtime::SlotFor(labAmount));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("labCurrencyAmount", runtime::SlotFor(labCurrencyAmount));
  v.Reference("labOrderAmount", runtime::SlotFor(labOrderAmount));
  v.Reference("labFirstPayAmount", runtime::SlotFor(labFirstPayAmount));
  v.Reference("labFreeAdDownTime", runtime::SlotFor(labFreeAdDownTime));
  v.Reference("objFirstPay", runtime::SlotFor(objFirstPay));
  v.Reference("objPay", runtime::SlotFor(objPay));
  v.Reference("objFreePay", runtime::SlotFor(objFreePay));
  v.Reference("objPropText", runtime::SlotFor(objPropText));
  v.Reference("objOrderText", runtime::SlotFor(objOrderText));
  v.Reference("objAdIcon", runtime::SlotFor(objAdIcon));
  v.Reference("sprIcon", runtime::SlotFor(sprIcon));
  v.Reference("sprCurrencyIcon", runtime::SlotFor(sprCurrencyIcon));
}

}  // namespace xq::shop
