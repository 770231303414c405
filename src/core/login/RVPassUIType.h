#pragma once

namespace xq::core {

// The panel of the account screen; UserAgreement shows none of them.
enum class RVPassUIType {
  UserAgreement = 0,
  Login = 1,
  Register = 2,
  FindPassword = 3,
  BindCard = 4,
  About = 5
};

}  // namespace xq::core
