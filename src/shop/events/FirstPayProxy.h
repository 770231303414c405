#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class FirstPayVo;

// The first-purchase feature's requests; no login or open query.
class FirstPayProxy : public core::BaseProxy {
 public:
  explicit FirstPayProxy(FirstPayVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

 private:
  FirstPayVo* vo_;
};

}  // namespace xq::shop
