#pragma once

#include <functional>
#include <string>
#include <vector>

#include "json/JToken.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JToken;

// Hands an order to the store: the pay data and the callback the store answers.
using NativePayFunc = std::function<void(JObjectPtr payData, std::function<void(JObjectPtr)> cb)>;

// One product of the partner platform service, with its order calls.
class OrrinPayOrder {
 public:
  int ID = 0;
  std::string Name;
  JArrayPtr Payload = JArray::New();
  JObjectPtr Info = JObject::New();
  float UsPrice = 0;
  float CnPrice = 0;
  int OrderIndex = 0;
  std::string StoreID;
  bool isOffine = false;

  // Reads the members "id", "name", "payload", "info", "usPrice", "cnPrice",
  // "order" and "googlePlayID"; missing or mistyped members keep their defaults.
  static OrrinPayOrder FromJson(const JToken& j, bool offline);

  // The product list: from offineIAP when it is a non-empty JSON array text
  // (at once), else from the service (empty on any error).
  static void GetOrderList(std::function<void(std::vector<OrrinPayOrder>)> cb,
                           const std::string& offineIAP);
  // Creates the order (online products) and hands it to the store.
  void StartPay(int count, JObjectPtr otherInfo, NativePayFunc nativePayFunc,
                std::function<void(JObjectPtr)> cb) const;
  // The payloads of delivered purchases, each repeated by its count; an empty
  // handle on any error.
  static void GetPayResult(std::function<void(JArrayPtr)> cb);

  JObjectPtr ToJson() const;
};

}  // namespace xq::framework
