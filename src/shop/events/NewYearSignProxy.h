#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class NewYearSignVo;

// The new-year sign-in feature's requests.
class NewYearSignProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "NewYearsSign.Query";

  explicit NewYearSignProxy(NewYearSignVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Awaited after every login.
  runtime::Task<void> LoginQuery() override;

 private:
  NewYearSignVo* vo_;
};

}  // namespace xq::shop
