#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"

namespace xq::gameserver {

class HttpServices;

// The goods of one paid order ("payload", a JSON array text) and how many
// were bought.
struct PaidGoods {
  std::string payloadJson;
  int count = 1;
};
// Hands out, once each, the goods of the player's paid orders that the game
// server has not granted yet (any thread).
using TakePaidGoods = std::function<std::vector<PaidGoods>(int64_t playerId)>;
// "COrder.GetPayOrderResult": grants the goods that takePaid hands out to the
// player who asks and answers them as "rewards"; without takePaid there is
// never anything to grant (PlayerActions.cpp).
Handler PayOrderResult(TakePaidGoods takePaid);

// Two outside services the client reaches over HTTP, as routes of the game
// server's HTTP side, for running the app and for tests.
//
// House ads (form posts; answers {"code", "data", "msg"}, code 1 success):
//   /api/Adv/get_adv         app_id, udid -> the current ad {"id", "type",
//                            "url", "img", "rewarded"}
//   /api/Adv/get_adv_reward  app_id, udid, adv_id -> {"reward": bool}; each
//                            device is rewarded once per ad
//   /ads/img/<id>.png        the ad's picture (a small built-in PNG)
//
// Orders of the partner platform (raw-deflated JSON {"P": params}; answers
// {"P": result} or {"E": text}):
//   /api/order/getlist       the product list
//   /api/order/createorder   {"id", "count", "uid"} -> {"orderId", "usPrice", "cnPrice"}
//   /api/order/getpayresult  {"uid"} -> [{"payload", "count"}] of the player's
//                            paid orders not reported yet
// No money changes hands here: an order is paid when Pay is called for it,
// or at once when payOnCreate is set. The platform's uid of an order is the
// game server's player id, so GrantOn lets the game server grant what the
// player paid for.
class AdOrderServices {
 public:
  static constexpr const char* kAdPath = "/api/Adv";
  static constexpr const char* kOrderPath = "/api/order";
  static constexpr const char* kImagePath = "/ads/img";

  struct HouseAd {
    int id = 1;
    int type = 1;  // 1 install, 2 view
    std::string url = "https://example.com/app";
    // Empty: the built-in picture of this server.
    std::string img;
  };

  // Registers the routes on http; they stay until this object goes.
  explicit AdOrderServices(HttpServices& http);
  ~AdOrderServices();
  AdOrderServices(const AdOrderServices&) = delete;
  AdOrderServices& operator=(const AdOrderServices&) = delete;

  // The current ad; none answers code 0 "暂无广告".
  void SetAd(std::optional<HouseAd> ad);
  // The product list as a JSON array text of platform orders.
  void SetProducts(std::string productsJson);
  // The list the local server offers the app: bamboo packs (one with a
  // first-purchase bonus), the VIP product, the first-purchase pack and a
  // flash sale.
  static const char* ShopProducts();
  // Marks a created order paid; false when there is no such unpaid order.
  bool Pay(const std::string& orderId);
  void SetPayOnCreate(bool on);
  // The ids of the orders created so far, oldest first.
  std::vector<std::string> Orders() const;
  // Makes the server's "COrder.GetPayOrderResult" grant the paid orders of
  // this service; it stays safe to call after this object is gone (it then
  // grants nothing).
  void GrantOn(GameServer& server);

 private:
  struct PayOrder {
    std::string id;
    std::string uid;
    int productId = 0;
    int count = 1;
    bool paid = false;
    bool reported = false;  // to the platform's pay-result query
    bool granted = false;   // by the game server
    std::string payloadJson = "[]";
  };
  // The orders, shared with the game server's grant handler, which may
  // outlive this object.
  struct OrderBook {
    std::mutex mutex;
    std::vector<PayOrder> orders;
    bool open = true;
  };

  std::string answerAd(const std::string& udid) const;
  std::string answerReward(const std::string& udid, int advId);
  std::string answerOrder(const std::string& action, const std::string& paramsJson);

  HttpServices& http_;
  mutable std::mutex mutex_;
  std::optional<HouseAd> ad_;
  std::set<std::pair<std::string, int>> rewarded_;
  std::string products_ = "[]";
  std::shared_ptr<OrderBook> book_ = std::make_shared<OrderBook>();
  bool payOnCreate_ = false;
  int nextOrder_ = 1;
};

}  // namespace xq::gameserver
