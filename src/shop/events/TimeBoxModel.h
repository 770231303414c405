#pragma once

#include "core/links/BaseModel.h"
#include "runtime/core/Lifetime.h"
#include "shop/events/TimeBoxConfig.h"
#include "shop/events/TimeBoxProxy.h"
#include "shop/events/TimeBoxVo.h"

namespace xq::shop {

// The time-box feature's module (the client's "TimeBox").
class TimeBoxModel : public core::BaseModel {
 public:
  TimeBoxModel();

  // Registers TimeBoxRed as the badge test of TimeGift.
  void RedSysRegister() override;
  // Whether the badge shows. The state that lights it comes with the
  // feature's screens; until then nothing waits for the player.
  bool TimeBoxRed() const { return false; }

  TimeBoxVo& Vo() { return *vo_; }
  TimeBoxProxy& Proxy() { return *proxy_; }
  TimeBoxConfig& Config() { return *config_; }

 private:
  TimeBoxVo* vo_;
  TimeBoxProxy* proxy_;
  TimeBoxConfig* config_;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
