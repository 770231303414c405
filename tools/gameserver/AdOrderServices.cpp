/*
 * Answers house-ad, picture and order requests through three routes on an HttpServices, and gives
 * a GameServer the goods of paid orders. A created order goes into a shared book, is marked paid
 * at creation or later by Pay, and is then collected separately by the pay-result query and by the
 * grant handler, each with its own flag. The ad, the rewards and the product list are guarded by
 * the object's mutex, the orders by the book's; code that needs both takes the object's first. The
 * book has shared ownership because the grant handler may outlive the service.
 */
#include "gameserver/AdOrderServices.h"

#include <optional>

#include "gameserver/HttpServices.h"
#include "json/JToken.h"
#include "runtime/crypto/Deflate.h"

namespace xq::gameserver {

using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

// A 2 x 2 picture, enough for the client to decode and show.
constexpr char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x02\x08\x02\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\x60"
    "\x60\x00\x44\x0c\x10\x0a\x00\x21\xce\x04\x81\x53\xec\x53\xeb\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82";

constexpr size_t kMaxParams = 64 * 1024;

// A null data still writes the "data" key, as JSON null, so answers have the same three keys on
// success and failure.
std::string AdAnswer(int code, const JTokenPtr& data, const std::string& msg) {
  JObjectPtr a = JObject::New();
  a->Add("code", code);
  a->Put("data", data ? data : JTokenPtr(json::JNull::New()));
  a->Add("msg", msg);
  return a->ToString();
}

std::string PlatformOk(const JTokenPtr& result) {
  JObjectPtr a = JObject::New();
  a->Put("P", result);
  return a->ToString();
}

std::string PlatformError(const std::string& text) {
  JObjectPtr a = JObject::New();
  a->Add("E", text);
  return a->ToString();
}

// The integer of a form value; none for anything else.
std::optional<int> FormInt(const std::string& text) {
  // Nine digits are at most 999999999, which fits an int, so std::stoi can't throw. Signs and
  // spaces are refused, so "-1" gives none.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(text);
}

}  // namespace

AdOrderServices::AdOrderServices(HttpServices& http) : http_(http) {
  // An ad is on offer from the start, the default one with id 1, until SetAd changes or removes
  // it.
  ad_ = HouseAd{};
  http_.Route(kAdPath, [this](const HttpServiceRequest& req) {
    const std::string appId = req.Form("app_id"), udid = req.Form("udid");
    // Checked before the path, so an unknown path without these fields gets the parameter error
    // and not the 404.
    if (req.method != "POST" || appId.empty() || udid.empty())
      return HttpServiceReply::Json(AdAnswer(0, nullptr, "参数错误"));
    if (req.path == std::string(kAdPath) + "/get_adv")
      return HttpServiceReply::Json(answerAd(udid));
    if (req.path == std::string(kAdPath) + "/get_adv_reward") {
      auto advId = FormInt(req.Form("adv_id"));
      if (!advId) return HttpServiceReply::Json(AdAnswer(0, nullptr, "参数错误"));
      return HttpServiceReply::Json(answerReward(udid, *advId));
    }
    return HttpServiceReply::Json(AdAnswer(0, nullptr, "接口不存在"), 404);
  });
  http_.Route(kImagePath, [](const HttpServiceRequest&) {
    // The length is explicit because the picture contains zero bytes; the 1 taken off is the
    // literal's terminating null. Any path under the prefix gets this same picture.
    return HttpServiceReply{200, "image/png", std::string(kPicture, sizeof(kPicture) - 1)};
  });
  http_.Route(kOrderPath, [this](const HttpServiceRequest& req) {
    auto text = runtime::RawInflate(req.body, kMaxParams);
    if (req.method != "POST" || !text)
      return HttpServiceReply::Json(PlatformError("请求无效"), 400);
    // The action keeps its leading slash: "/api/order/getlist" becomes "/getlist", which is the
    // form answerOrder compares with.
    const std::string action = req.path.substr(std::string(kOrderPath).size());
    return HttpServiceReply::Json(answerOrder(action, *text));
  });
}

// Closes the book first, so a grant handler that already holds a reference to it finds it closed
// and hands out nothing. The lock is released before the routes go, since an order request still
// running may need it. The routes must go because their handlers use this object.
AdOrderServices::~AdOrderServices() {
  {
    std::lock_guard lock(book_->mutex);
    book_->open = false;
  }
  http_.Unroute(kAdPath);
  http_.Unroute(kImagePath);
  http_.Unroute(kOrderPath);
}

// Rewards already given are kept, so a device rewarded for ad 1 stays rewarded when an ad with id
// 1 is set again.
void AdOrderServices::SetAd(std::optional<HouseAd> ad) {
  std::lock_guard lock(mutex_);
  ad_ = std::move(ad);
}

// The text is kept as given and parsed on each order request; text that can't be parsed as an
// array then counts as an empty list.
void AdOrderServices::SetProducts(std::string productsJson) {
  std::lock_guard lock(mutex_);
  products_ = std::move(productsJson);
}

// Not in effect by itself: the product list starts empty until this text is passed to SetProducts.
// The "payload" of a product is what a paid order hands to the game server.
const char* AdOrderServices::ShopProducts() {
  return R"([
  {"id":1,"name":"bamboo60","payload":[{"bamboo":60}],
   "info":{"name":"60竹","img":"bamboo_1","bamboo":60,"type":0},
   "usPrice":0.99,"cnPrice":6,"order":1,"googlePlayID":"bamboo60"},
  {"id":2,"name":"bamboo330","payload":[{"bamboo":330}],
   "info":{"name":"330竹","img":"bamboo_2","bamboo":330,"firstPay":true,"type":0},
   "usPrice":4.99,"cnPrice":30,"order":2,"googlePlayID":"bamboo330"},
  {"id":3,"name":"bamboo780","payload":[{"bamboo":780}],
   "info":{"name":"780竹","img":"bamboo_3","bamboo":780,"type":0},
   "usPrice":9.99,"cnPrice":68,"order":3,"googlePlayID":"bamboo780"},
  {"id":10,"name":"vip","payload":[{"bamboo":0},{"vip":1,"vipSeconds":2592000,
     "rewards":[{"id":10,"amount":3000},{"id":20,"amount":5},{"id":21,"amount":5}]}],
   "info":{"name":"VIP","img":"vip","type":0},
   "usPrice":2.99,"cnPrice":18,"order":10,"googlePlayID":"vip30"},
  {"id":11,"name":"firstPay","payload":[{"bamboo":0},{"firstPay":1,
     "rewards":[{"id":10,"amount":2000},{"id":20,"amount":3},{"id":21,"amount":3}]}],
   "info":{"name":"首充礼包","img":"first_pay","type":0},
   "usPrice":0.99,"cnPrice":6,"order":11,"googlePlayID":"firstpay"},
  {"id":12,"name":"flashSales","payload":[{"bamboo":0},{"flashSales":1,
     "rewards":[{"id":10,"amount":5000},{"id":22,"amount":2}]}],
   "info":{"name":"限时特惠","img":"flash_sale","type":0},
   "usPrice":1.99,"cnPrice":12,"order":12,"googlePlayID":"flashsale"}
])";
}

// Read when an order is created, so orders already in the book don't change.
void AdOrderServices::SetPayOnCreate(bool on) {
  std::lock_guard lock(mutex_);
  payOnCreate_ = on;
}

bool AdOrderServices::Pay(const std::string& orderId) {
  std::lock_guard lock(book_->mutex);
  for (PayOrder& o : book_->orders) {
    // The assignment is also the result, true. A second call for the same order finds it paid and
    // returns false.
    if (o.id == orderId && !o.paid) return o.paid = true;
  }
  return false;
}

std::vector<std::string> AdOrderServices::Orders() const {
  std::lock_guard lock(book_->mutex);
  std::vector<std::string> ids;
  for (const PayOrder& o : book_->orders) ids.push_back(o.id);
  return ids;
}

void AdOrderServices::GrantOn(GameServer& server) {
  // A weak pointer, so the handler left on the server doesn't keep the book alive; once the book
  // is gone it returns no goods.
  std::weak_ptr<OrderBook> weak = book_;
  server.On("COrder.GetPayOrderResult", PayOrderResult([weak](int64_t playerId) {
              std::vector<PaidGoods> goods;
              auto book = weak.lock();
              if (!book) return goods;
              std::lock_guard lock(book->mutex);
              if (!book->open) return goods;
              // Orders carry the player as text, so player 42 matches only an order whose uid is
              // exactly "42".
              const std::string uid = std::to_string(playerId);
              for (PayOrder& o : book->orders) {
                if (o.uid != uid || !o.paid || o.granted) continue;
                // Set under the same lock that selects the order, so two requests at once can't
                // both take it. The flag is separate from reported, so the platform's query
                // neither blocks a grant nor is blocked by one.
                o.granted = true;
                goods.push_back({o.payloadJson, o.count});
              }
              return goods;
            }));
}

std::string AdOrderServices::answerAd(const std::string& udid) const {
  std::lock_guard lock(mutex_);
  if (!ad_) return AdAnswer(0, nullptr, "暂无广告");
  JObjectPtr ad = JObject::New();
  ad->Add("id", ad_->id);
  ad->Add("type", ad_->type);
  ad->Add("url", ad_->url);
  ad->Add("img", ad_->img.empty()
                     ? http_.Url(std::string(kImagePath) + "/" + std::to_string(ad_->id) + ".png")
                     : ad_->img);
  ad->Add("rewarded", rewarded_.count({udid, ad_->id}) > 0);
  return AdAnswer(1, ad, "");
}

std::string AdOrderServices::answerReward(const std::string& udid, int advId) {
  std::lock_guard lock(mutex_);
  if (!ad_ || ad_->id != advId) return AdAnswer(0, nullptr, "广告不存在");
  JObjectPtr data = JObject::New();
  // The insert succeeds only the first time for a device and ad, so the first call answers true
  // and repeats answer false, still with code 1.
  data->Add("reward", rewarded_.insert({udid, advId}).second);
  return AdAnswer(1, data, "");
}

// Expects {"P": {...}}; without an object under "P" even "/getlist" is refused.
std::string AdOrderServices::answerOrder(const std::string& action, const std::string& paramsJson) {
  JObjectPtr wrapper = JObject::OptParse(paramsJson, JObjectPtr());
  JObjectPtr params = wrapper ? wrapper->Item("P")->GetObject() : JObjectPtr();
  if (!params) return PlatformError("请求无效");
  // Held for the whole request, and the book's mutex is taken inside it further down. Code that
  // takes both must keep this order or risk a deadlock.
  std::lock_guard lock(mutex_);
  JArrayPtr products = JArray::OptParse(products_, JArray::New());
  if (action == "/getlist") return PlatformOk(products);
  if (action == "/createorder") {
    const int id = params->Item("id")->OptInt(0);
    JObjectPtr product;
    for (const JTokenPtr& p : *products) {
      // The two defaults differ, so a request without an id (0) doesn't match a product without
      // one (-1). If several products share an id, the last one wins.
      if (p->IsObject() && p->Item("id")->OptInt(-1) == id) product = p->AsObject();
    }
    if (!product) return PlatformError("商品不存在");
    const int count = params->Item("count")->OptInt(1);
    if (count < 1 || count > 99) return PlatformError("数量无效");
    PayOrder o;
    o.id = "order-" + std::to_string(nextOrder_++);
    o.uid = params->Item("uid")->OptString();
    o.productId = id;
    o.count = count;
    o.paid = payOnCreate_;
    // The goods are fixed here, so a later SetProducts doesn't change what the game server grants
    // for this order.
    o.payloadJson = product->Item("payload")->OptArray(JArray::New())->ToString();
    {
      std::lock_guard bookLock(book_->mutex);
      book_->orders.push_back(o);
    }
    JObjectPtr r = JObject::New();
    r->Add("orderId", o.id);
    // The price is for the whole order: three of a product with cnPrice 6 answer 18.
    r->Add("usPrice", product->Item("usPrice")->OptDouble(0) * count);
    r->Add("cnPrice", product->Item("cnPrice")->OptDouble(0) * count);
    return PlatformOk(r);
  }
  if (action == "/getpayresult") {
    const std::string uid = params->Item("uid")->OptString();
    JArrayPtr result = JArray::New();
    std::lock_guard bookLock(book_->mutex);
    for (PayOrder& o : book_->orders) {
      if (o.uid != uid || !o.paid || o.reported) continue;
      // The payload comes from the current product list, unlike the grant handler, which uses the
      // text stored with the order.
      for (const JTokenPtr& p : *products) {
        if (!p->IsObject() || p->Item("id")->OptInt(-1) != o.productId) continue;
        JObjectPtr e = JObject::New();
        e->Put("payload", p->Item("payload")->OptArray(JArray::New()));
        e->Add("count", o.count);
        result->Add(e);
      }
      // Keeps the order out of later pay-result answers; the game server can still grant it.
      o.reported = true;
    }
    return PlatformOk(result);
  }
  return PlatformError("接口不存在");
}

}  // namespace xq::gameserver
