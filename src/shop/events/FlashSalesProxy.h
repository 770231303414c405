#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class FlashSalesVo;

// The flash-sale feature's requests.
class FlashSalesProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "FlashSales.Query";

  explicit FlashSalesProxy(FlashSalesVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Started after every login, not awaited.
  runtime::Task<void> OpenQuery() override;

 private:
  FlashSalesVo* vo_;
};

}  // namespace xq::shop
