#pragma once

#include "core/links/BaseModel.h"
#include "runtime/core/Lifetime.h"
#include "shop/events/OnlineGiftProxy.h"
#include "shop/events/OnlineGiftVo.h"

namespace xq::shop {

// The online-gift feature's module (the client's "OnlineGift").
class OnlineGiftModel : public core::BaseModel {
 public:
  OnlineGiftModel();

  // Registers OnlineRed as the badge test of OnlineGift.
  void RedSysRegister() override;
  // Whether the badge shows. The state that lights it comes with the
  // feature's screens; until then nothing waits for the player.
  bool OnlineRed() const { return false; }

  OnlineGiftVo& Vo() { return *vo_; }
  OnlineGiftProxy& Proxy() { return *proxy_; }

 private:
  OnlineGiftVo* vo_;
  OnlineGiftProxy* proxy_;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
