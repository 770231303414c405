#pragma once

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The game's help page: its text is the layout's; it only closes.
class IntroDialog final : public runtime::ComponentOf<IntroDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "IntroDialog";

  runtime::Ref<runtime::Button> closeBtn;

  IntroDialog() = default;
  IntroDialog(const IntroDialog& o) : ComponentOf(o) {}

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
