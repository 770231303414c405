/*
 * Runs a store screen with a scrolling product list, a bamboo counter and a button that plays a
 * rewarded video. Showing the board asks the purchase module to update its products and fills the
 * list from the callback. A click on a row goes through DoClick, which may stop for card binding
 * or a confirmation, to StartPay, where payment, result update and product update run as nested
 * callbacks and end in a refresh of the board. Callbacks that capture a component hold its owner
 * token and check it first. Register has to run before the board can be opened by name.
 */
#include "shop/store/StoreBoard.h"

#include <sstream>

#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/links/PlayerLinks.h"
#include "core/login/RVPassLogin.h"
#include "core/login/RVPassUI.h"
#include "core/network/ConnectDialog.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextFormat.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "runtime/tween/Tweens.h"
#include "shop/activity/ScreensByName.h"

namespace xq::shop {

using framework::LocalizedUtil;

namespace {

core::Client* C() { return core::Client::Ins(); }
void Tip(const std::string& t) { core::PlayerLinks::ShowTip(t); }

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// When formatting fails, the raw pattern is shown with its placeholders and the error text is
// dropped.
std::string Format(const std::string& pattern, const framework::FormatArgs& args) {
  std::string out, error;
  return framework::FormatText(pattern, args, out, error) ? out : pattern;
}

// A missing client, player or bamboo item counts as 0, so callers can print the result without
// checks.
int Bamboo() {
  core::Client* c = C();
  const auto& me = c && c->Player ? c->Player->Me() : nullptr;
  return me && me->Bamboo ? me->Bamboo->Amount() : 0;
}

}  // namespace

// --- StoreListItem

std::string StoreListItem::PriceText(float rmb, float us, bool tavona,
                                     framework::LanguageEnum lang) {
  // The tavona flag wins over the language: an rmb price of 6 is shown as "600晶币".
  if (tavona) return Number(static_cast<double>(rmb) * 100) + "晶币";
  // Only zh gets the yuan price; every other language falls through to the dollar price.
  if (lang == framework::LanguageEnum::zh) return "￥" + Number(rmb);
  return "$" + Number(us);
}

void StoreListItem::Awake() {
  if (btnBuy) btnBuy->onClick.AddListener([this] { DoClick(); }, gameObject().Token());
}

void StoreListItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast gives null for a row of another type instead of throwing, and the
  // cell then has no product to buy.
  auto* p = std::any_cast<std::shared_ptr<core::IAPProduct>>(&row);
  product = p ? *p : nullptr;
  if (!product) return;
  // An empty object stands in for missing order info, so the reads below need no null check on
  // info.
  json::JObjectPtr info =
      product->PayOrder && product->PayOrder->Info ? product->PayOrder->Info : json::JObject::New();
  if (goodsName) goodsName->SetText((*info)["name"]->OptString());
  bamboo = (*info)["bamboo"]->OptInt(0);
  // Both marks are set for false as well as true, so a cell that showed a marked product loses
  // them when it is given an unmarked one.
  const bool firstPay = (*info)["firstPay"]->OptBool(false);
  if (firstPayObj) firstPayObj->SetActive(firstPay);
  if (firstPayFlag) firstPayFlag->SetActive(firstPay);
  if (goodsDes) goodsDes->SetText("X" + std::to_string(bamboo));
  // The first purchase gives the same amount again.
  if (flagText) flagText->SetText(Format("首充额外送{0}君子竹", {bamboo}));
  // The prices stay in the cell because DoClick needs rmbPay again for its confirmation text.
  rmbPay = product->CNPrice;
  usPay = product->USPrice;
  core::Client* c = C();
  const bool tavona = c && c->Config && c->Config->IsTavona;
  if (goodsMoney) {
    goodsMoney->SetText(PriceText(rmbPay, usPay, tavona, framework::Localization::Language()));
  }
  if (goodsSprite) goodsSprite->SetSprite("art/Store", (*info)["img"]->OptString());
}

void StoreListItem::DoClick() {
  core::Client* c = C();
  if (!c || !c->Config || !product) return;
  // Card binding comes before any payment. The click ends with the binding screen, and the
  // purchase needs a new click afterwards.
  if (c->Config->UseRuvel && !core::RVPassLogin::isBindCard) {
    core::RVPassUI::Show(c->Config->RuvelAppID, nullptr, core::RVPassUIType::BindCard, nullptr);
    return;
  }
  if (c->Config->IsTavona) {
    // The dialog may outlast this cell, so the callback tests the token before it uses the
    // captured this.
    runtime::OwnerToken alive = gameObject().Token();
    // The name as displayed is preferred; the product's own name serves when the cell has no
    // label.
    const std::string name = goodsName ? goodsName->text() : product->Name;
    framework::CommonDialog::Confirm(
        Format("是否花费{0}晶币购买{1}", {Number(static_cast<double>(rmbPay) * 100), name}),
        [this, alive] {
          if (!alive.expired()) StartPay();
        },
        nullptr, true);
    return;
  }
  StartPay();
}

void StoreListItem::StartPay() {
  // The local copy keeps the product alive through the call even if UpdateCell gives the cell
  // another one.
  std::shared_ptr<core::IAPProduct> p = product;
  if (!p) return;
  // These callbacks capture nothing from the cell, so they need no token and still report the
  // outcome when the cell is gone.
  p->Consumable(
      [](json::JArrayPtr result) {
        // A null result means the payment failed. A non-null one is not yet success: UpdateResults
        // decides whether the order was granted.
        if (!result) {
          Tip(LocalizedUtil::t("PayFailure"));
          return;
        }
        core::Client* c = C();
        if (!c || !c->IAP) return;
        c->IAP->UpdateResults(
            [](bool granted) {
              if (!granted) {
                Tip(LocalizedUtil::t("OrderStateError"));
                return;
              }
              Tip(LocalizedUtil::t("PaySuccessed"));
              // The first-purchase marks change after a purchase.
              core::Client* c = C();
              if (!c || !c->IAP) return;
              c->IAP->UpdateProducts([] {
                // The board is looked up only now, since it may have gone while the purchase was
                // running.
                if (StoreBoard* board = StoreBoard::Ins()) board->RefreshList();
              });
            },
            false);
      },
      true);
}

void StoreListItem::Fields(runtime::FieldVisitor& v) {
  SimpleCellView::Fields(v);
  v.Reference("goodsName", runtime::SlotFor(goodsName));
  v.Reference("goodsDes", runtime::SlotFor(goodsDes));
  v.Reference("goodsMoney", runtime::SlotFor(goodsMoney));
  v.Reference("flagText", runtime::SlotFor(flagText));
  v.Reference("goodsSprite", runtime::SlotFor(goodsSprite));
  v.Reference("firstPayObj", runtime::SlotFor(firstPayObj));
  v.Reference("firstPayFlag", runtime::SlotFor(firstPayFlag));
  v.Reference("btnBuy", runtime::SlotFor(btnBuy));
}

// --- StoreBoard

void StoreBoard::Register() {
  // The lambda receives each type through a type_identity tag and skips those already registered,
  // so Register can be called again.
  auto add = [](auto tag) {
    using T = typename decltype(tag)::type;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  add(std::type_identity<StoreBoard>{});
  add(std::type_identity<StoreListItem>{});
  framework::RegisterLocalisationComponents();
  ScreensByName::Add("StoreBoard", [] { Show(); });
}

void StoreBoard::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show the store on");
    return;
  }
  menu->Cover(UINames, false, {});
}

void StoreBoard::Awake() {
  const runtime::OwnerToken t = gameObject().Token();
  if (btnVideo) btnVideo->onClick.AddListener([this] { OnAddCoinClick(); }, t);
  if (btnBack) {
    btnBack->onClick.AddListener(
        [this] {
          if (framework::UIGroup* g = Group(); g && g->Stack) g->Stack->Back(true);
        },
        t);
  }
}

void StoreBoard::OnUIShow(const framework::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  core::Client* c = C();
  if (c && c->IAP) {
    runtime::OwnerToken alive = gameObject().Token();
    // The list is filled from the callback, so that it is read after the product update has
    // reported back.
    c->IAP->UpdateProducts([this, alive] {
      if (!alive.expired()) RefreshList();
    });
  }
  if (bambooCountText) bambooCountText->SetText(std::to_string(Bamboo()));
  if (awardBambooText && c && c->Config) {
    awardBambooText->SetText("X" + std::to_string(c->Config->AdRewardBamboo));
  }
  // A non-zero handle means the listener is already in place. Without this test, a second show
  // with no close between would handle each change twice.
  if (!listener_) {
    listener_ = core::PlayerModule::EventBambooChanged.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { OnBambooChanged(); },
        gameObject().Token());
  }
}

void StoreBoard::OnUIClose() {
  SingleUiBehaviour::OnUIClose();
  if (listener_) core::PlayerModule::EventBambooChanged.Remove(listener_);
  // Zero lets the next OnUIShow register again.
  listener_ = 0;
}

void StoreBoard::RefreshList() {
  core::Client* c = C();
  if (!scroller || !c || !c->IAP) return;
  scroller->SetDatas(c->IAP->GetProductList());
}

void StoreBoard::OnBambooChanged() {
  if (!bambooCountText) return;
  const std::string now = std::to_string(Bamboo());
  // The comparison has to come before SetText, after which the old text is lost.
  const bool changed = bambooCountText->text() != now;
  bambooCountText->SetText(now);
  // The counter pulses only when its text really changed and the board is active.
  if (changed && gameObject().activeInHierarchy()) PlayTween(*bambooCountText);
}

// One pulse lasts 0.3 seconds: 0.1 growing to 1.3 times the size, 0.1 holding and 0.1 shrinking
// back to 1. The sequence is kept in tweens_ so that OnDisable can kill it.
void StoreBoard::PlayTween(runtime::Text& text) {
  pulses++;
  runtime::SequencePtr s = runtime::MakeSequence();
  s->Append(runtime::TweenScale(text.transform(), runtime::Vector3{1.3f, 1.3f, 1}, 0.1f));
  s->AppendInterval(0.1f);
  s->Append(runtime::TweenScale(text.transform(), runtime::Vector3{1, 1, 1}, 0.1f));
  tweens_.push_back(s);
}

void StoreBoard::OnDisable() {
  for (const runtime::TweenPtr& t : tweens_) t->Kill();
  tweens_.clear();
}

void StoreBoard::OnAddCoinClick() {
  runtime::OwnerToken alive = gameObject().Token();
  framework::CommonDialog::Confirm(
      LocalizedUtil::t("SeeVideoForBamBoo"),
      [this, alive] {
        core::Client* c = C();
        // Readiness is tested after the confirmation rather than at the click, because it can
        // change while the dialog is open.
        if (!c || !c->Ads || !c->Ads->IsVideoReady("")) {
          Tip(LocalizedUtil::t("No_Video_See"));
          return;
        }
        if (core::AdService* ads = core::AdService::Ins()) {
          // The token is tested a second time here, since the board may disappear while the video
          // plays.
          ads->ShowVideo(true, [this, alive] {
            if (!alive.expired()) VideoPlayFinish();
          });
        }
      },
      nullptr, true);
}

// Asks the player module for the bamboo from the connect dialog's callback. Nothing here writes
// the counter; that is left to OnBambooChanged.
void StoreBoard::VideoPlayFinish() {
  core::ConnectDialog::Show([] {
    core::Client* c = C();
    if (c && c->Player) c->Player->GetAdBamboo();
  });
}

void StoreBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scroller", runtime::SlotFor(scroller));
  v.Reference("bambooCountText", runtime::SlotFor(bambooCountText));
  v.Reference("awardBambooText", runtime::SlotFor(awardBambooText));
  v.Reference("btnVideo", runtime::SlotFor(btnVideo));
  v.Reference("btnBack", runtime::SlotFor(btnBack));
}

}  // namespace xq::shop
