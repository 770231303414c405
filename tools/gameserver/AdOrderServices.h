#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace xq::gameserver {

class HttpServices;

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
// or at once when payOnCreate is set.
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
  // Marks a created order paid; false when there is no such unpaid order.
  bool Pay(const std::string& orderId);
  void SetPayOnCreate(bool on);
  // The ids of the orders created so far, oldest first.
  std::vector<std::string> Orders() const;

 private:
  struct PayOrder {
    std::string id;
    std::string uid;
    int productId = 0;
    int count = 1;
    bool paid = false;
    bool reported = false;
  };

  std::string answerAd(const std::string& udid) const;
  std::string answerReward(const std::string& udid, int advId);
  std::string answerOrder(const std::string& action, const std::string& paramsJson);

  HttpServices& http_;
  mutable std::mutex mutex_;
  std::optional<HouseAd> ad_;
  std::set<std::pair<std::string, int>> rewarded_;
  std::string products_ = "[]";
  std::vector<PayOrder> orders_;
  bool payOnCreate_ = false;
  int nextOrder_ = 1;
};

}  // namespace xq::gameserver
