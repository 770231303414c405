#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The age-rating notice of the start board; it only shows and closes.
class AgeReminderDialog final
    : public runtime::ComponentOf<AgeReminderDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "AgeReminderDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/AgeReminderDialog"};

  runtime::Ref<runtime::Button> btnClose;

  AgeReminderDialog() = default;
  AgeReminderDialog(const AgeReminderDialog& o) : ComponentOf(o) {}

  static void Show();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
