#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/platform/OrrinPayOrder.h"
#include "json/JToken.h"

namespace xq::core {

enum class IAPProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One paid product of the platform's pay orders: what it gives, its prices
// and its purchase through the platform service and the host's store.
class IAPProduct : public std::enable_shared_from_this<IAPProduct> {
 public:
  explicit IAPProduct(framework::OrrinPayOrder order);
  // A product without a pay order: it cannot be bought or restored.
  IAPProduct() = default;

  int ID = 0;
  std::string Name;
  std::string Desc;
  std::string ImgName;
  IAPProductType Type = IAPProductType::Consumable;
  json::JArrayPtr Goods = json::JArray::New();
  float CNPrice = 0;
  float USPrice = 0;
  int OrderIndex = 0;
  std::string StoreID;
  bool IsAvailable = false;
  std::optional<framework::OrrinPayOrder> PayOrder;
  json::JObjectPtr OtherInfo = json::JObject::New();

  // The price shown to the player: dollars; yuan in simplified Chinese; the
  // store's own text when "IAPPrice" has one; yuan x 100 "晶币" on the cloud
  // television platform.
  std::string LocalPrice() const;
  // Buys one unit; callback(null) on failure or cancel, else the goods of an
  // offline order, an empty array when isOnline (the server grants), or the
  // platform's pay results.
  void Consumable(std::function<void(json::JArrayPtr)> callback, bool isOnline);
  // Restores a non-consumable or subscription purchase: callback(Goods) or null.
  void Restore(std::function<void(json::JArrayPtr)> callback);
  // Asks the store whether a subscription is active; true when it answered.
  void CheckSubscription(std::function<void(bool)> callback);
};

}  // namespace xq::core
