#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class LuckyTurnVo;

// The lucky-wheel feature's requests.
class LuckyTrunProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "Turn.Query";

  explicit LuckyTrunProxy(LuckyTurnVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Awaited after every login.
  runtime::Task<void> LoginQuery() override;

 private:
  LuckyTurnVo* vo_;
};

}  // namespace xq::shop
