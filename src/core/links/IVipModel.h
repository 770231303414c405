#pragma once

#include <cstdint>

#include "core/links/BaseModel.h"
#include "core/links/IVipVo.h"

namespace xq::core {

// What the client core calls on the VIP feature's module (the client's
// module 27, "VIP").
class IVipModel : public BaseModel {
 public:
  // True while the VIP seconds left are above 0; never fails.
  virtual bool IsVip() const = 0;
  // The VIP seconds left now (refresh time + duration - now), never below 0.
  virtual int64_t DurationTime() const = 0;
  // The feature's value object; never null once constructed.
  virtual IVipVo& VipVo() = 0;
};

}  // namespace xq::core
