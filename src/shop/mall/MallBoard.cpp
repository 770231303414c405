#include "shop/mall/MallBoard.h"

#include <utility>

#include "core/ads/AdService.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerCounter.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusItem.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/mall/SkinListener.h"

namespace xq::shop {

using runtime::GameObject;
using runtime::Log;

namespace {

template <class T>
T* Part(GameObject& root, const char* path) {
  runtime::RectTransform* t = root.transform().Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

std::string Localized(const std::string& key) {
  core::Client* client = core::Client::Ins();
  return client && client->System ? client->System->GetLocalization(key) : key;
}

}  // namespace

MallBoard::MallBoard() { SetShowArgsHandler(&MallBoard::OnUIShowArgs); }

MallBoard::MallBoard(const MallBoard& o) : ComponentOf(o) {}

void MallBoard::Show(int index, int childIndex) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the mall on");
    return;
  }
  menu->Cover(UINames, false, framework::MakeArgs(index, childIndex));
}

void MallBoard::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<MallBoard>();
  core::PlayerCounter::Register();
  // The top panel's labels come from the text tables.
  framework::RegisterLocalisationComponents();
  RegisterSkinListener();
  core::PlayerLinks::Ins().OpenMallCoinPage = [] { Show(kCoinTab, 0); };
}

void MallBoard::OnUIShowArgs(int index, int childIndex) {
  index_ = index;
  childIndex_ = childIndex;
  if (index != kCoinTab)
    Log::Warning("Mall: tab " + std::to_string(index) + " opens the coin page");
  if (TitleText) TitleText->SetText(Localized("Item_Coin"));
  fillCoinPage();
  refreshTopPanel();
}

void MallBoard::OnUIClose() {
  for (auto& row : rows_) {
    if (!row) continue;
    row->SetActive(false);  // gone from the page now, destroyed after the frame
    GameObject::Destroy(row.get());
  }
  rows_.clear();
  offers_.clear();
}

void MallBoard::fillCoinPage() {
  OnUIClose();
  core::Client* client = core::Client::Ins();
  if (!client || !client->Shop || !List || !Cell) return;
  offers_ = client->Shop->GetCoinShopDataList();
  for (size_t i = 0; i < offers_.size(); i++) {
    const core::ShopItemData& offer = *offers_[i];
    GameObject* row = GameObject::Instantiate(*Cell, List.get());
    row->SetName("Row" + std::to_string(i));
    row->SetActive(true);
    if (auto* title = Part<runtime::Text>(*row, "Title")) title->SetText(Localized(offer.Title));
    if (auto* amount = Part<runtime::Text>(*row, "Amount")) {
      amount->SetText(std::to_string(offer.ItemAmount));
    }
    if (auto* price = Part<runtime::Text>(*row, "BtnBuy/Price")) {
      const std::string currency = offer.Currency ? offer.Currency->Name : std::string();
      price->SetText(offer.IsAdBuy() ? currency
                                     : std::to_string(offer.CurrencyAmount) + " " + currency);
    }
    if (auto* button = Part<runtime::Button>(*row, "BtnBuy")) {
      button->onClick.AddListener([this, i] { BuyRow(i); }, gameObject().Token());
      // Reachable by remote; the first row takes the first focus.
      GameObject& buy = button->gameObject();
      auto* item = buy.GetComponent<framework::FocusItem>();
      if (!item) item = buy.AddComponent<framework::FocusItem>();
      if (i == 0) item->FirstFocus = true;
    }
    rows_.emplace_back(row);
  }
}

void MallBoard::BuyRow(size_t row) {
  if (row >= offers_.size()) return;
  core::ShopItemDataPtr offer = offers_[row];
  runtime::OwnerToken alive = gameObject().Token();
  const bool ad = offer->IsAdBuy();
  if (ad) {
    // A free offer is paid by watching a video to its end: no video ready,
    // or one closed early, gives the service's tip and no reward.
    core::AdService* ads = core::AdService::Ins();
    if (!ads) {
      core::PlayerLinks::ShowTip(framework::LocalizedUtil::t("No_Video_See"));
      return;
    }
    ads->ShowVideo(false, [this, alive, offer] {
      if (!alive.expired()) BuyOffer(offer);
    });
    return;
  }
  BuyOffer(offer);
}

void MallBoard::BuyOffer(const core::ShopItemDataPtr& offer) {
  runtime::OwnerToken alive = gameObject().Token();
  const bool ad = offer->IsAdBuy();
  offer->Buy([this, alive, ad](bool ok) {
    if (alive.expired()) return;
    core::Client* client = core::Client::Ins();
    if (ok && ad && client && client->Shop) {
      // One free claim more today; the next waits its interval.
      client->Shop->FreeAdClickTime = framework::TimeUtil::Timestamp();
      client->Shop->FreeAdClickTimes++;
      client->Shop->SetFreeCoinTime();
    }
    if (ok) fillCoinPage();
    refreshTopPanel();
  });
}

void MallBoard::refreshTopPanel() {
  framework::UIGroup* group = Group();
  core::Client* client = core::Client::Ins();
  if (!group || group->items.size() < 2 || !group->items[1].Instance || !client ||
      !client->Player || !client->Player->Me()) {
    return;
  }
  GameObject& top = *group->items[1].Instance;
  const core::MeInfo& me = *client->Player->Me();
  if (auto* coins = Part<runtime::Text>(top, "Coin/Value")) {
    coins->SetText(std::to_string(me.Coin ? me.Coin->Amount() : 0));
  }
  if (auto* bamboo = Part<runtime::Text>(top, "Bamboo/Value")) {
    bamboo->SetText(std::to_string(me.Bamboo ? me.Bamboo->Amount() : 0));
  }
}

void MallBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("TitleText", runtime::SlotFor(TitleText));
  v.Reference("List", runtime::SlotFor(List));
  v.Reference("Cell", runtime::SlotFor(Cell));
}

}  // namespace xq::shop
