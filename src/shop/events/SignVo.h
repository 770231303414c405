#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The daily sign-in feature's state. Its replies are applied by the feature's
// screens when they come; here every reply passes through unchanged.
class SignVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
  // Fires Sign_DataChange and the Sign badges' update after every reply.
  void OnDataChangeEvent() override;
  // Today's reward is taken (the activity board then opens no sign-in dialog
  // by itself); set from the sign-in replies once they are applied.
  bool TodaySigned = false;
};

}  // namespace xq::shop
