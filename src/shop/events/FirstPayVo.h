#pragma once

#include <string>

#include "core/links/IFirstPayVo.h"

namespace xq::shop {

// The first-purchase feature's state.
class FirstPayVo : public core::IFirstPayVo {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
  // Fires FirstPay_OnDataChangeEvent after every reply.
  void OnDataChangeEvent() override;

  // Reads "firstPayTimes" (absent 0) and keeps nothing: the login leaves the
  // offer as it is.
  void InitFromLogin(const json::JToken& loginResult) override;
};

}  // namespace xq::shop
