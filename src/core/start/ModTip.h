#pragma once

#include "framework/ui/UIMod.h"

namespace xq::core {

// The second, independent stack on which tips are spawned.
class ModTip final : public runtime::ComponentOf<ModTip, framework::UIMod<ModTip>> {
 public:
  static constexpr const char* kTypeName = "ModTip";

 protected:
  void Awake() override;
};

}  // namespace xq::core
