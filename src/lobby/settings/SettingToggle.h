#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/widgets/Toggle.h"

namespace xq::lobby {

// The on and off looks of one settings switch.
class SettingToggle final : public runtime::ComponentOf<SettingToggle> {
 public:
  static constexpr const char* kTypeName = "SettingToggle";

  runtime::Ref<runtime::GameObject> onNode;
  runtime::Ref<runtime::GameObject> offNode;
  runtime::Ref<runtime::Toggle> toggle;

  // Shows onNode while the toggle is on and offNode while it is off;
  // nothing without a toggle.
  void Refresh();

  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::lobby
