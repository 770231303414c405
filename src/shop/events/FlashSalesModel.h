/*
 * Gives typed access to the flash-sale state, requests and table that the constructor creates and
 * registers.
 */
#pragma once

#include "core/links/BaseModel.h"
#include "shop/events/FlashSalesConfig.h"
#include "shop/events/FlashSalesProxy.h"
#include "shop/events/FlashSalesVo.h"

namespace xq::shop {

// The flash-sale feature's module (the client's "FlashSales").
class FlashSalesModel : public core::BaseModel {
 public:
  FlashSalesModel();

  FlashSalesVo& Vo() { return *vo_; }
  FlashSalesProxy& Proxy() { return *proxy_; }
  FlashSalesConfig& Config() { return *config_; }

 private:
  // Non-owning pointers, set once in the constructor; the accessors dereference them without a
  // check.
  FlashSalesVo* vo_;
  FlashSalesProxy* proxy_;
  FlashSalesConfig* config_;
};

}  // namespace xq::shop
