#pragma once

#include <optional>

#include "core/links/BaseModel.h"

namespace xq::core {

// What the client core calls on the new-year sign-in feature's module (the
// client's module 31, "NewYearSign").
class INewYearSignModel : public BaseModel {
 public:
  // Vo.Info.changeSkin: none until the feature's query has answered.
  virtual std::optional<bool> InfoChangeSkin() const = 0;
};

}  // namespace xq::core
