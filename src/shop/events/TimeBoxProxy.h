#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class TimeBoxVo;

// The time-box feature's requests.
class TimeBoxProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "TimeBox.Query";

  explicit TimeBoxProxy(TimeBoxVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Awaited after every login.
  runtime::Task<void> LoginQuery() override;

 private:
  TimeBoxVo* vo_;
};

}  // namespace xq::shop
