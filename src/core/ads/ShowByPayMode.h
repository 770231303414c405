#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::core {

// A marker that layouts carry on elements tied to the payment mode; it keeps
// its setting and does nothing with it.
class ShowByPayMode final : public runtime::ComponentOf<ShowByPayMode> {
 public:
  static constexpr const char* kTypeName = "ShowByPayMode";
  static void RegisterType();

  bool oppose = false;

  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::core
