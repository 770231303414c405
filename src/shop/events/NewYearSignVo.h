#pragma once

#include <optional>
#include <string>

#include "core/links/BaseVO.h"
#include "shop/events/NewYearSignInfo.h"

namespace xq::shop {

// The new-year sign-in feature's state.
class NewYearSignVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  // A successful query reply replaces Info; every query reply is announced
  // (newYearSign_RefreshNewYearsSign).
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // None until the query has answered successfully.
  std::optional<NewYearSignInfo> Info;
};

}  // namespace xq::shop
