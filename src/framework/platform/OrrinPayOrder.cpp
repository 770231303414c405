/*
 * Turns product data into OrrinPayOrder values and carries a purchase up to the store call.
 * GetOrderList builds the products from local text or from the service and marks each with
 * isOffine, which StartPay reads to decide whether the service must create an order first. Both
 * routes hand a pay object to nativePayFunc. GetPayResult is a separate query that flattens the
 * service's results into one item list. Service replies arrive in callbacks, so the lambdas
 * capture copies of what they need.
 */
#include "framework/platform/OrrinPayOrder.h"

#include <memory>
#include <optional>

#include "framework/platform/OrrinCenter.h"
#include "runtime/core/Log.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JNull;
using json::JObject;
using json::JObjectPtr;
using json::JString;
using json::JToken;
using json::JTokenPtr;

using runtime::Log;

namespace {

// An optional text member of otherInfo, or JSON null.
JTokenPtr OptionalText(const JObjectPtr& otherInfo, const char* name) {
  if (otherInfo) {
    if (auto s = otherInfo[name]->GetString()) return JString::New(*s);
  }
  return JNull::New();
}

int ProductType(const JObjectPtr& otherInfo) {
  return otherInfo ? otherInfo["productType"]->OptInt(0) : 0;
}

}  // namespace

OrrinPayOrder OrrinPayOrder::FromJson(const JToken& j, bool offline) {
  OrrinPayOrder o;
  o.ID = j["id"]->OptInt(0);
  o.Name = j["name"]->OptString();
  // Assigned only when the member is an array, and info below only when it is an object, so the
  // empty defaults stay and neither handle becomes null.
  if (JArrayPtr a = j["payload"]->GetArray()) o.Payload = a;
  if (JObjectPtr info = j["info"]->GetObject()) o.Info = info;
  o.UsPrice = j["usPrice"]->OptFloat(0);
  o.CnPrice = j["cnPrice"]->OptFloat(0);
  o.OrderIndex = j["order"]->OptInt(0);
  o.StoreID = j["googlePlayID"]->OptString();
  o.isOffine = offline;
  return o;
}

// Not the inverse of FromJson: the store id is read from "googlePlayID" but written as "storeID",
// and payload, info and order are left out. The uid is the current user's, not part of the
// product.
JObjectPtr OrrinPayOrder::ToJson() const {
  JObjectPtr j = JObject::New();
  j->Add("id", ID);
  j->Add("name", Name);
  j->Add("storeID", StoreID);
  j->Add("uid", OrrinCenter::CurUid);
  j->Add("usPrice", UsPrice);
  j->Add("cnPrice", CnPrice);
  return j;
}

void OrrinPayOrder::GetOrderList(std::function<void(std::vector<OrrinPayOrder>)> cb,
                                 const std::string& offineIAP) {
  JArrayPtr offline = offineIAP.empty() ? JArrayPtr() : JArray::OptParse(offineIAP, JArrayPtr());
  // Text that does not parse as an array, or an empty array "[]", sends the call on to the
  // service.
  if (offline && offline->Count() > 0) {
    std::vector<OrrinPayOrder> list;
    for (const JTokenPtr& e : *offline) {
      // The source is already chosen when entries are filtered: "[1, 2]" has a count of 2 but no
      // objects, so cb gets an empty list and the service is not asked.
      if (e->IsObject()) list.push_back(FromJson(*e, true));
    }
    if (cb) cb(std::move(list));
    return;
  }
  JObjectPtr p = JObject::New();
  OrrinCenter::AddAppIds(p);
  p->Add("pkgVersion", OrrinCenter::AppValue(&OrrinConfig::PkgVersion));
  OrrinCenter::RequestAPI("Order.GetList", p,
                          [cb](const std::optional<std::string>& netErr,
                               const std::optional<std::string>& err, const JTokenPtr& ret) {
                            std::vector<OrrinPayOrder> list;
                            // A network error, a service error and a reply that is not an array
                            // all become a null handle, so cb cannot tell them from an empty
                            // product list.
                            JArrayPtr items =
                                (!netErr && !err && ret) ? ret->GetArray() : JArrayPtr();
                            if (items) {
                              for (const JTokenPtr& e : *items) {
                                if (e->IsObject()) {
                                  list.push_back(FromJson(*e, false));
                                } else {
                                  Log::Warning("[OrrinCenter] product list entry is not an object");
                                }
                              }
                            }
                            if (cb) cb(std::move(list));
                          });
}

void OrrinPayOrder::StartPay(int count, JObjectPtr otherInfo, NativePayFunc nativePayFunc,
                             std::function<void(JObjectPtr)> cb) const {
  if (isOffine) {
    // An offline product needs no order from the service: the prices are its own, and the pay
    // object carries no orderId, ext or openid.
    JObjectPtr pay = JObject::New();
    pay->Add("id", ID);
    pay->Add("name", Name);
    pay->Add("storeID", StoreID);
    pay->Add("uid", OrrinCenter::CurUid);
    pay->Add("usPrice", UsPrice);
    pay->Add("cnPrice", CnPrice);
    pay->Add("count", count);
    pay->Put("desc", OptionalText(otherInfo, "desc"));
    pay->Add("type", ProductType(otherInfo));
    if (nativePayFunc) nativePayFunc(pay, cb);
    return;
  }
  JObjectPtr p = JObject::New();
  OrrinCenter::AddAppIds(p);
  p->Add("id", ID);
  p->Add("count", count);
  p->Put("payType", OptionalText(otherInfo, "payType"));
  // The lambda works on a copy because the product StartPay was called on may be gone when the
  // reply comes.
  OrrinPayOrder self = *this;
  OrrinCenter::RequestAPI("Order.CreateOrder", p,
                          [self, count, otherInfo, nativePayFunc, cb](
                              const std::optional<std::string>&, const std::optional<std::string>&,
                              const JTokenPtr& ret) {
                            // The error arguments are not looked at. Failure is recognised by a
                            // reply that is not an object, and cb then gets a null handle without
                            // the store being called.
                            JObjectPtr reply = ret ? ret->GetObject() : JObjectPtr();
                            if (!reply) {
                              if (cb) cb(JObjectPtr());
                              return;
                            }
                            JObjectPtr pay = JObject::New();
                            pay->Add("id", self.ID);
                            pay->Add("name", self.Name);
                            pay->Add("storeID", self.StoreID);
                            pay->Add("uid", OrrinCenter::CurUid);
                            // Online prices come from the created order, not from the product, and
                            // are 0 when the reply lacks them.
                            pay->Add("usPrice", reply["usPrice"]->OptFloat(0));
                            pay->Add("cnPrice", reply["cnPrice"]->OptFloat(0));
                            pay->Add("orderId", reply["orderId"]->OptString());
                            pay->Add("count", count);
                            pay->Put("desc", OptionalText(otherInfo, "desc"));
                            pay->Add("type", ProductType(otherInfo));
                            // Without an object here the "ext" key is absent, whereas a missing
                            // desc or openid is still present as JSON null.
                            if (JObjectPtr ext = reply["ext"]->GetObject()) pay->Put("ext", ext);
                            pay->Put("openid", OptionalText(otherInfo, "openid"));
                            if (nativePayFunc) nativePayFunc(pay, cb);
                          });
}

void OrrinPayOrder::GetPayResult(std::function<void(JArrayPtr)> cb) {
  JObjectPtr p = JObject::New();
  OrrinCenter::AddAppIds(p);
  OrrinCenter::RequestAPI("Order.GetPayResult", p,
                          [cb](const std::optional<std::string>&, const std::optional<std::string>&,
                               const JTokenPtr& ret) {
                            JArrayPtr items = ret ? ret->GetArray() : JArrayPtr();
                            if (!items) {
                              if (cb) cb(JArrayPtr());
                              return;
                            }
                            // From here on cb gets a real array, possibly empty; a null handle is
                            // kept for replies that are not an array.
                            JArrayPtr result = JArray::New();
                            for (const JTokenPtr& e : *items) {
                              JArrayPtr payload =
                                  e->IsObject() ? e["payload"]->GetArray() : JArrayPtr();
                              if (!payload) continue;
                              int times = e["count"]->OptInt(0);
                              // A payload [a, b] with a count of 2 gives a, b, a, b. A missing,
                              // zero or negative count adds nothing.
                              for (int i = 0; i < times; i++) {
                                for (const JTokenPtr& item : *payload) result->Append(item);
                              }
                            }
                            if (cb) cb(result);
                          });
}

}  // namespace xq::framework
