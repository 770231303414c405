#pragma once

#include <optional>

#include "core/links/INewYearSignModel.h"
#include "runtime/core/Lifetime.h"
#include "shop/events/NewYearSignProxy.h"
#include "shop/events/NewYearSignVo.h"

namespace xq::shop {

// The new-year sign-in feature's module (the client's "NewYearSign"); it
// reads no table.
class NewYearSignModel : public core::INewYearSignModel {
 public:
  NewYearSignModel();

  std::optional<bool> InfoChangeSkin() const override;

  // Registers redPoint as the badge test of NewYearSign.
  void RedSysRegister() override;
  // Whether the badge shows. The state that lights it comes with the
  // feature's screens; until then nothing waits for the player.
  bool redPoint() const { return false; }

  NewYearSignVo& Vo() { return *vo_; }
  NewYearSignProxy& Proxy() { return *proxy_; }

 private:
  NewYearSignVo* vo_;
  NewYearSignProxy* proxy_;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
