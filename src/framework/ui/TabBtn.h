#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Event.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {

// Raised with (active, customArg) when a tab turns on or off.
using TabBtnEvent = runtime::Event<bool, const std::string&>;

// One tab of a row of sibling tabs. Switching its toggle on shows its active
// look and its contents and turns every other shown sibling tab off, whose
// change events are raised first.
class TabBtn final : public runtime::ComponentOf<TabBtn> {
 public:
  static constexpr const char* kTypeName = "TabBtn";

  runtime::Ref<runtime::Toggle> _toggle;
  runtime::Ref<runtime::GameObject> activeNode;
  runtime::Ref<runtime::GameObject> disactiveNode;
  std::vector<runtime::Ref<runtime::GameObject>> contents;
  TabBtnEvent onActiveChange;
  std::string customArg;
  bool isActived = false;

  // true switches the tab's toggle on; false does nothing.
  void SetActive(bool active);
  // The toggle's change handler.
  void OnToggleOn(bool active);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  void HandleData(bool active);
  runtime::ListenerId listener_ = 0;
};

}  // namespace xq::framework
