#pragma once

#include "core/links/BaseVO.h"
#include "json/JToken.h"

namespace xq::core {

// What the client core calls on the first-purchase feature's value object.
class IFirstPayVo : public BaseVO {
 public:
  // Reads "firstPayTimes" (absent 0) from the login result.
  virtual void InitFromLogin(const json::JToken& loginResult) = 0;
};

}  // namespace xq::core
