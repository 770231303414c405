#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class FlashSalesVo;

// The flash-sale feature's requests.
class FlashSalesProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "FlashSales.Query";
  static constexpr const char* kShow = "FlashSales.Show";

  explicit FlashSalesProxy(FlashSalesVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Started after every login, not awaited.
  runtime::Task<void> OpenQuery() override;
  // Tells the server an offer may be shown (after an online match won);
  // completes with the reply, failures included.
  runtime::Task<framework::RPCResp> OnShow();

 private:
  FlashSalesVo* vo_;
};

}  // namespace xq::shop
