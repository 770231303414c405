#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class VipVo;

// The VIP feature's one request; no login or open query.
class VipProxy : public core::BaseProxy {
 public:
  static constexpr const char* GetReward = "Business.BuyVipPay";

  explicit VipProxy(VipVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

  // Asks the server to grant VIP row `id` (blocking).
  runtime::Task<framework::RPCResp> OnGetReward(int id);

 private:
  VipVo* vo_;
};

}  // namespace xq::shop
