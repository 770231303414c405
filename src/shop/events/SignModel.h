#pragma once

#include "core/links/BaseModel.h"
#include "runtime/core/Lifetime.h"
#include "shop/events/SignProxy.h"
#include "shop/events/SignVo.h"

namespace xq::shop {

// The daily sign-in feature's module (the client's "Sign").
class SignModel : public core::BaseModel {
 public:
  SignModel();

  // Registers SignRed as the badge test of Sign.
  void RedSysRegister() override;
  // Whether the badge shows. The state that lights it comes with the
  // feature's screens; until then nothing waits for the player.
  bool SignRed() const { return false; }

  SignVo& Vo() { return *vo_; }
  SignProxy& Proxy() { return *proxy_; }

 private:
  SignVo* vo_;
  SignProxy* proxy_;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
