#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class FirstPayVo;

// The first-purchase feature's one request; no login or open query.
class FirstPayProxy : public core::BaseProxy {
 public:
  static constexpr const char* BuyFirstPay = "Business.BuyFirstPay";

  explicit FirstPayProxy(FirstPayVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

  // Asks the server to grant first-purchase row `id` (blocking).
  runtime::Task<framework::RPCResp> BuyFirstPayReq(int id);

 private:
  FirstPayVo* vo_;
};

}  // namespace xq::shop
