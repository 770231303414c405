/*
 * Gives typed access to the vo, proxy and config of the flash-sale module.
 */
#pragma once

#include "core/BaseModel.h"
#include "shop/FlashSalesConfig.h"
#include "shop/FlashSalesProxy.h"
#include "shop/FlashSalesVo.h"

namespace xq::shop {

// The flash-sale feature's module (the client's "FlashSales").
class FlashSalesModel : public core::BaseModel {
 public:
  FlashSalesModel();

  FlashSalesVo& Vo() { return *vo_; }
  FlashSalesProxy& Proxy() { return *proxy_; }
  FlashSalesConfig& Config() { return *config_; }

 private:
  // No initial values here: the constructor must set all three before an accessor dereferences
  // them.
  FlashSalesVo* vo_;
  FlashSalesProxy* proxy_;
  FlashSalesConfig* config_;
};

}  // namespace xq::shop
