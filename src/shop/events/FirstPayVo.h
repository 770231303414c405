#pragma once

#include <cstdint>
#include <string>

#include "core/links/IFirstPayVo.h"

namespace xq::shop {

// The first-purchase feature's state: how often the server granted the pack.
class FirstPayVo : public core::IFirstPayVo {
 public:
  using BaseVO::DispatchReq;
  // "Business.BuyFirstPay" runs OnBuyFirstPay; other actions are ignored.
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;
  // Fires FirstPay_OnDataChangeEvent after a successful grant only.
  void OnDataChangeEvent() override;

  // Times = "firstPayTimes" (absent 0).
  void InitFromLogin(const json::JToken& loginResult) override;
  // A granted pack: each of "rewards" sets its item's owned total, then
  // Times = "firstPayTimes". A failed reply changes nothing.
  void OnBuyFirstPay(const framework::RPCResp& resp);

  int32_t Times = 0;

 private:
  bool granted_ = false;
};

}  // namespace xq::shop
