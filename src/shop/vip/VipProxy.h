#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class VipVo;

// The VIP feature's requests; no login or open query.
class VipProxy : public core::BaseProxy {
 public:
  explicit VipProxy(VipVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

 private:
  VipVo* vo_;
};

}  // namespace xq::shop
