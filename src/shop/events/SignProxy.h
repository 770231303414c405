#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class SignVo;

// The daily sign-in feature's requests.
class SignProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "SignIn.GetState";

  explicit SignProxy(SignVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;
  // Awaited after every login.
  runtime::Task<void> LoginQuery() override;

 private:
  SignVo* vo_;
};

}  // namespace xq::shop
