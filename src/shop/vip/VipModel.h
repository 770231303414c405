#pragma once

#include <cstdint>
#include <string>

#include "core/links/IVipModel.h"
#include "shop/vip/VipConfig.h"
#include "shop/vip/VipProxy.h"
#include "shop/vip/VipVo.h"

namespace xq::shop {

// The VIP feature's module (the client's "VIP").
class VipModel : public core::IVipModel {
 public:
  VipModel();

  // The VIP seconds left now, never below 0.
  int64_t GetCurTime() const { return vo_->GetCurTime(); }
  bool IsVip() const override { return GetCurTime() > 0; }
  int64_t DurationTime() const override { return GetCurTime(); }
  // Videos still to watch for the grant: the misc "VipAdTimes" less those
  // watched, never below 1 (the last step is the claim itself).
  int RemainTimes() const;
  bool CanGetVip() const { return RemainTimes() == 1; }
  // The rewards of VIP row `index` as the table holds them; an empty list
  // (logged) for a row the table lacks.
  const RewardList& GerReward(int index) const;
  // Whole days of VIP left, as decimal text.
  std::string RemainDayTime() const;

  core::IVipVo& VipVo() override { return *vo_; }
  shop::VipVo& Vo() { return *vo_; }
  VipProxy& Proxy() { return *proxy_; }
  VipConfig& Config() { return *config_; }
  const VipConfig& Config() const { return *config_; }

 private:
  shop::VipVo* vo_;
  VipProxy* proxy_;
  VipConfig* config_;
};

}  // namespace xq::shop
