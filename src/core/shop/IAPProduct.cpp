/*
 * Turns one platform pay order into a product the shop can show and sell, and carries its
 * purchase, restore and subscription check through to a callback. The constructor copies the
 * display fields out of the order and keeps the order itself in PayOrder, which the three store
 * operations test before they do anything else. A purchase that needs the server's word goes on to
 * IAPModule, which is asked for the pay results and then for a new product list before the caller
 * hears back. Failures reach the callback as null or false.
 */
#include "core/shop/IAPProduct.h"

#include <sstream>
#include <utility>

#include "core/client/Client.h"
#include "core/login/LoginModule.h"
#include "core/native/NativeModule.h"
#include "core/shop/IAPModule.h"
#include "framework/localisation/Localization.h"
#include "runtime/core/Log.h"

namespace xq::core {

using json::JArray;
using json::JArrayPtr;
using json::JObjectPtr;

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros, so 6.0 gives
// "6" and the float 0.99, widened to double, still gives "0.99".
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The host's store step of a platform payment.
void NativeOrder(JObjectPtr payData, std::function<void(JObjectPtr)> cb) {
  // The client is looked up when the payment reaches this step, not when it starts. Without a
  // native module the step still answers, with null, so the payment is not left waiting.
  Client* c = Client::Ins();
  if (c && c->Native) {
    c->Native->Order(std::move(payData), std::move(cb));
    return;
  }
  runtime::Log::Error("[IAP] no native module for the payment");
  if (cb) cb(nullptr);
}

}  // namespace

IAPProduct::IAPProduct(framework::OrrinPayOrder order) {
  const json::JObject& info = *order.Info;
  ID = order.ID;
  Name = info["name"]->OptString();
  Desc = info["desc"]->OptString();
  ImgName = info["img"]->OptString();
  Type = static_cast<IAPProductType>(info["type"]->OptInt(0));
  // Goods stays non-null even for an order without a payload, so callers can walk it untested.
  Goods = order.Payload ? order.Payload : JArray::New();
  CNPrice = order.CnPrice;
  USPrice = order.UsPrice;
  OrderIndex = order.OrderIndex;
  StoreID = order.StoreID;
  Client* c = Client::Ins();
  OtherInfo->Add("productType", static_cast<int>(Type));
  OtherInfo->Add("desc", Desc);
  OtherInfo->Add("payType", c && c->Config ? c->Config->TypeName : std::string());
  // Moved last, because the lines above still read the order.
  PayOrder = std::move(order);
}

// Later rules overwrite earlier ones. With USPrice 0.99 and CNPrice 6 the text starts as "$0.99"
// and becomes "￥6" in zh; a store price under StoreID then replaces either, and IsTavona replaces
// even that with "600晶币".
std::string IAPProduct::LocalPrice() const {
  // Appended rather than "literal" + text: g++ 12 at -O3 warns falsely on the latter.
  std::string price = "$";
  price += Number(USPrice);
  if (framework::Localization::Language() == framework::LanguageEnum::zh) {
    price = "￥";
    price += Number(CNPrice);
  }
  Client* c = Client::Ins();
  if (c && c->Config) {
    json::JObjectPtr storePrices = (*c->Config)["IAPPrice"]->GetObject();
    if (storePrices && storePrices->Find(StoreID)) {
      json::JTokenPtr text = (*storePrices)[StoreID];
      price = text->IsString() ? text->AsString() : text->ToString();
    }
    if (c->Config->IsTavona) {
      price = Number(CNPrice * 100.0f);
      price += "晶币";
    }
  }
  return price;
}

void IAPProduct::Consumable(std::function<void(JArrayPtr)> callback, bool isOnline) {
  if (!PayOrder) {
    if (callback) callback(nullptr);
    return;
  }
  Client* c = Client::Ins();
  // Written at each purchase rather than in the constructor, so it carries the login of the
  // moment.
  OtherInfo->Set("openid", c && c->Login ? c->Login->OpenID : std::string());
  // Copied out so that the payment callback does not need this product, which a new list may have
  // dropped by then.
  const bool offline = PayOrder->isOffine;
  JArrayPtr goods = Goods;
  PayOrder->StartPay(1, OtherInfo, NativeOrder,
                     [offline, goods, isOnline, callback = std::move(callback)](JObjectPtr result) {
                       if (!callback) return;
                       if (!result) {
                         callback(nullptr);
                         return;
                       }
                       // Tested before isOnline: an offline order hands over its goods whichever
                       // way it was bought.
                       if (offline) {
                         callback(goods);
                         return;
                       }
                       if (isOnline) {
                         callback(JArray::New());
                         return;
                       }
                       Client* c = Client::Ins();
                       if (!c || !c->IAP) {
                         callback(nullptr);
                         return;
                       }
                       c->IAP->QueryResults([callback](JArrayPtr payResults) {
                         if (!payResults) {
                           callback(nullptr);
                           return;
                         }
                         Client* now = Client::Ins();
                         if (!now || !now->IAP) {
                           callback(payResults);
                           return;
                         }
                         // The results are held in the closure until the product list has been
                         // refreshed, so the caller sees the new list when it handles them.
                         now->IAP->UpdateProducts([callback, payResults] { callback(payResults); });
                       });
                     });
}

void IAPProduct::Restore(std::function<void(JArrayPtr)> callback) {
  if (!PayOrder) {
    if (callback) callback(nullptr);
    return;
  }
  if (Type == IAPProductType::Consumable) {
    runtime::Log::Info("This Product is Consumable, can not restore!");
    if (callback) callback(nullptr);
    return;
  }
  Client* c = Client::Ins();
  if (!c || !c->Native) {
    if (callback) callback(nullptr);
    return;
  }
  JArrayPtr goods = Goods;
  c->Native->Restore(PayOrder->ToJson(),
                     [goods, callback = std::move(callback)](JObjectPtr answer) {
                       // Only the presence of an answer counts; its content is not read, and the
                       // goods are those held when the restore began.
                       if (callback) callback(answer ? goods : nullptr);
                     });
}

void IAPProduct::CheckSubscription(std::function<void(bool)> callback) {
  if (!PayOrder || Type != IAPProductType::Subscription) {
    if (callback) callback(false);
    return;
  }
  Client* c = Client::Ins();
  if (!c || !c->Native) {
    if (callback) callback(false);
    return;
  }
  // The product may be dropped by a new list before the store answers.
  std::weak_ptr<IAPProduct> weak = weak_from_this();
  c->Native->CheckSubscription(PayOrder->ToJson(),
                               [weak, callback = std::move(callback)](JObjectPtr answer) {
                                 auto self = weak.lock();
                                 // IsAvailable changes only when the store answered and the
                                 // product still exists. The callback reports the answer alone, so
                                 // true can go with an inactive subscription.
                                 if (answer && self)
                                   self->IsAvailable = answer["IsAvailable"]->OptBool(false);
                                 if (callback) callback(answer != nullptr);
                               });
}

}  // namespace xq::core
