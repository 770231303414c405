#pragma once

#include "core/links/BaseModel.h"
#include "core/links/IFirstPayVo.h"

namespace xq::core {

// What the client core calls on the first-purchase feature's module (the
// client's module 26, "FirstPay").
class IFirstPayModel : public BaseModel {
 public:
  virtual IFirstPayVo& FirstPayVo() = 0;
};

}  // namespace xq::core
