#pragma once

#include "core/links/BaseModel.h"
#include "runtime/core/Lifetime.h"
#include "shop/events/LuckyTrunProxy.h"
#include "shop/events/LuckyTurnConfig.h"
#include "shop/events/LuckyTurnVo.h"

namespace xq::shop {

// The lucky-wheel feature's module (the client's "LuckyTurn").
class LuckyTurnModel : public core::BaseModel {
 public:
  LuckyTurnModel();

  // Registers LuckTurnRed as the badge test of LuckyTurn.
  void RedSysRegister() override;
  // Whether the badge shows. The state that lights it comes with the
  // feature's screens; until then nothing waits for the player.
  bool LuckTurnRed() const { return false; }

  LuckyTurnVo& Vo() { return *vo_; }
  LuckyTrunProxy& Proxy() { return *proxy_; }
  LuckyTurnConfig& Config() { return *config_; }

 private:
  LuckyTurnVo* vo_;
  LuckyTrunProxy* proxy_;
  LuckyTurnConfig* config_;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
