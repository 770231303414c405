#pragma once

#include "core/links/IFirstPayModel.h"
#include "shop/events/FirstPayConfig.h"
#include "shop/events/FirstPayProxy.h"
#include "shop/events/FirstPayVo.h"

namespace xq::shop {

// The first-purchase feature's module (the client's "FirstPay").
class FirstPayModel : public core::IFirstPayModel {
 public:
  FirstPayModel();

  // The offer shows while the server has granted no pack.
  bool CanShow() const { return vo_->Times <= 0; }
  // The rewards of row 1, the pack claimed by video (empty when missing).
  const RewardList& VideoRewards() const;

  core::IFirstPayVo& FirstPayVo() override { return *vo_; }

  shop::FirstPayVo& Vo() { return *vo_; }
  FirstPayProxy& Proxy() { return *proxy_; }
  FirstPayConfig& Config() { return *config_; }
  const FirstPayConfig& Config() const { return *config_; }

 private:
  shop::FirstPayVo* vo_;
  FirstPayProxy* proxy_;
  FirstPayConfig* config_;
};

}  // namespace xq::shop
