#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class OnlineGiftVo;

// The online-gift feature's requests.
class OnlineGiftProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "OnlineGift.Query";

  explicit OnlineGiftProxy(OnlineGiftVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Started after every login, not awaited.
  runtime::Task<void> OpenQuery() override;

 private:
  OnlineGiftVo* vo_;
};

}  // namespace xq::shop
