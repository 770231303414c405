/*
 * Fetches the products for sale, splits them into a bamboo list and three special offers, and
 * merges store prices into the client configuration. UpdateProducts requests the list and
 * OnProductList sorts the reply; the first non-empty list also triggers a price request. Prices
 * arrive through the native IAP.Update event, while IAP.Result leads through UpdateResults to the
 * player module, which applies what was paid for. Callbacks that use the module hold a token from
 * life_, which Destroy resets.
 */
#include "core/shop/IAPModule.h"

#include <algorithm>
#include <utility>

#include "core/client/Client.h"
#include "core/links/PlayerLinks.h"
#include "core/native/NativeModule.h"
#include "core/network/ConnectDialog.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::core {

using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

const ClientEvent IAPModule::EvtFirstPay{"IAPModule.EvtFirstPay"};

namespace {

// A number member of a goods entry; absent or not a number reads 0.
double GoodsValue(const JArrayPtr& goods, int index, const char* name) {
  JTokenPtr entry = (*goods)[index];
  JTokenPtr v = entry ? entry[name] : JTokenPtr();
  return v && v->IsNumber() ? v->AsDouble() : 0;
}

}  // namespace

void IAPModule::Init(const framework::JsonLiteDB&, Done done) {
  Client* c = Client::Ins();
  if (c && c->Native) {
    updateEvent_ =
        c->Native->RegisterEvent("IAP.Update", [this, alive = life_.Token()](JObjectPtr prices) {
          if (!alive.expired()) OnPriceUpdate(prices);
        });
    resultEvent_ =
        c->Native->RegisterEvent("IAP.Result", [this, alive = life_.Token()](JObjectPtr) {
          if (alive.expired()) return;
          ConnectDialog::Show([this, alive] {
            // Tested a second time because the module may end while the connect dialog is still
            // waiting.
            if (!alive.expired()) UpdateResults(nullptr, true);
          });
        });
  }
  if (done) done();
}

void IAPModule::Destroy() {
  Client* c = Client::Ins();
  if (c && c->Native) {
    if (updateEvent_) c->Native->RemoveEvent("IAP.Update", updateEvent_);
    if (resultEvent_) c->Native->RemoveEvent("IAP.Result", resultEvent_);
  }
  updateEvent_ = resultEvent_ = 0;
  // Expires the tokens held by replies still on their way, which removing the two events does not
  // reach.
  life_.Reset();
}

void IAPModule::UpdateProducts(std::function<void()> cb) {
  auto offline = runtime::ResManager::Ins().Load(kOfflineResource, runtime::AssetType::Text);
  const std::string offlineText = offline ? std::string(offline->text()) : std::string();
  framework::OrrinPayOrder::GetOrderList(
      [this, alive = life_.Token(),
       cb = std::move(cb)](std::vector<framework::OrrinPayOrder> list) {
        if (alive.expired()) return;
        OnProductList(std::move(list), cb);
      },
      offlineText);
}

void IAPModule::OnProductList(std::vector<framework::OrrinPayOrder> list,
                              const std::function<void()>& cb) {
  Products.clear();
  JObjectPtr storeIDs = JObject::New();
  // Products is already empty here, but the special offers keep their values and hasUpdatePrice is
  // untouched, so a later non-empty list can still ask for prices.
  if (list.empty()) {
    if (cb) cb();
    return;
  }
  for (framework::OrrinPayOrder& order : list) {
    auto product = std::make_shared<IAPProduct>(std::move(order));
    // Recorded before the goods are examined, so prices are also asked for products that end up in
    // no list.
    storeIDs->Set(product->StoreID, static_cast<int>(product->Type));
    const JArrayPtr& goods = product->Goods;
    if (goods->Count() == 0) {
      // Nothing to give: it cannot be sold, but its price is still asked.
      runtime::Log::Warning("[IAP] product " + std::to_string(product->ID) +
                            " has no goods; left out of the list");
      continue;
    }
    // A single goods entry is a plain pack, listed only if it gives bamboo. With two or more, the
    // second entry carries the offer marks and the product never enters Products.
    if (goods->Count() < 2) {
      if (GoodsValue(goods, 0, "bamboo") >= 1) Products[product->ID] = product;
      continue;
    }
    // Independent of the marks below: flashSales with vip fills both slots, whereas firstPay with
    // vip fills only firstPayIAP.
    if (GoodsValue(goods, 1, "flashSales") >= 1) flashSalesIAP = product;
    if (GoodsValue(goods, 1, "firstPay") >= 1) {
      firstPayIAP = product;
      // Triggered inside the loop, when products further down the list are not stored yet.
      EvtFirstPay.Trigger();
    } else if (GoodsValue(goods, 1, "vip") >= 1) {
      vipIAP = product;
    }
  }
  if (!hasUpdatePrice) {
    hasUpdatePrice = true;
    UpdatePrice(storeIDs);
  }
  if (cb) cb();
}

std::vector<std::shared_ptr<IAPProduct>> IAPModule::GetProductList() const {
  std::vector<std::shared_ptr<IAPProduct>> list;
  list.reserve(Products.size());
  for (const auto& [id, product] : Products) list.push_back(product);
  // A stable sort keeps products with equal OrderIndex in the order Products yields them.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->OrderIndex < b->OrderIndex; });
  return list;
}

void IAPModule::UpdateResults(std::function<void(bool)> cb, bool isRestore) {
  ConnectDialog::Show([alive = life_.Token(), cb = std::move(cb), isRestore] {
    Client* c = Client::Ins();
    // Unlike the other guarded callbacks here, an expired token still answers the caller, with
    // false.
    if (alive.expired() || !c || !c->Player) {
      if (cb) cb(false);
      return;
    }
    c->Player->GetPayResult([cb, isRestore](bool granted) {
      if (cb) cb(granted);
      if (isRestore && granted) PlayerLinks::ShowTip(framework::LocalizedUtil::t("OrderReSend"));
    });
  });
}

void IAPModule::QueryResults(std::function<void(JArrayPtr)> callback) {
  framework::OrrinPayOrder::GetPayResult([callback = std::move(callback)](JArrayPtr results) {
    if (callback) callback(std::move(results));
  });
}

void IAPModule::UpdatePrice(const JObjectPtr& storeIDs) { NativeModule::UpdatePrice(storeIDs); }

void IAPModule::ClearProducts() {
  Products.clear();
  // Lets the next non-empty list ask for prices again.
  hasUpdatePrice = false;
  firstPayIAP = nullptr;
  vipIAP = nullptr;
  flashSalesIAP = nullptr;
}

void IAPModule::OnPriceUpdate(const JObjectPtr& prices) {
  Client* c = Client::Ins();
  if (!c || !c->Config) return;
  // Merged into a new object, current prices first, so new ones win and unmentioned ones stay: {a:
  // 1, b: 2} updated with {b: 3} gives {a: 1, b: 3}.
  JObjectPtr merged = JObject::New();
  if (JObjectPtr current = (*c->Config)["IAPPrice"]->GetObject()) {
    for (const JTokenPtr& member : *current) merged->Set(member->Name(), member);
  }
  if (prices) {
    for (const JTokenPtr& member : *prices) merged->Set(member->Name(), member);
  }
  JObjectPtr layer = JObject::New();
  layer->Add("IAPPrice", merged);
  c->Config->UpdateNativeConfig(layer);
}

}  // namespace xq::core
