#pragma once

#include <cstdint>

#include "core/links/IVipModel.h"
#include "shop/vip/VipConfig.h"
#include "shop/vip/VipProxy.h"
#include "shop/vip/VipVo.h"

namespace xq::shop {

// The VIP feature's module (the client's "VIP").
class VipModel : public core::IVipModel {
 public:
  VipModel();

  bool IsVip() const override { return DurationTime() > 0; }
  int64_t DurationTime() const override { return vo_->GetCurTime(); }
  core::IVipVo& VipVo() override { return *vo_; }

  shop::VipVo& Vo() { return *vo_; }
  VipProxy& Proxy() { return *proxy_; }
  VipConfig& Config() { return *config_; }

 private:
  shop::VipVo* vo_;
  VipProxy* proxy_;
  VipConfig* config_;
};

}  // namespace xq::shop
