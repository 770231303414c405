#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "core/native/NativeDelegate.h"
#include "core/shop/IAPProduct.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The paid products: the ordinary ones (bamboo packs) by id and the special
// first-pay, VIP and flash-sale products, rebuilt from the platform's pay
// orders; their store prices, asked of the host once per list; and the
// server's grant of paid orders.
class IAPModule : public BaseModule {
 public:
  // The resource that, when it holds a product list, replaces the service's.
  static constexpr const char* kOfflineResource = "OfflineIAP";

  // A first-pay product was found in a new list.
  static const ClientEvent EvtFirstPay;

  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  void UpdateProducts(std::function<void()> cb = nullptr);
  // Ordinary products by OrderIndex, equal indices in id order.
  std::vector<std::shared_ptr<IAPProduct>> GetProductList() const;
  std::vector<std::shared_ptr<IAPProduct>> GetProductArray() const { return GetProductList(); }
  // Asks the server which paid orders it granted; cb(granted).
  void UpdateResults(std::function<void(bool)> cb, bool isRestore);
  void QueryResults(std::function<void(json::JArrayPtr)> callback);
  static void UpdatePrice(const json::JObjectPtr& storeIDs);
  void ClearProducts();

  std::map<int, std::shared_ptr<IAPProduct>> Products;
  bool hasUpdatePrice = false;
  std::shared_ptr<IAPProduct> firstPayIAP;
  std::shared_ptr<IAPProduct> vipIAP;
  std::shared_ptr<IAPProduct> flashSalesIAP;

 private:
  void OnProductList(std::vector<framework::OrrinPayOrder> list, const std::function<void()>& cb);
  void OnPriceUpdate(const json::JObjectPtr& prices);

  NativeDelegate::EventHandlerId updateEvent_ = 0;
  NativeDelegate::EventHandlerId resultEvent_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
