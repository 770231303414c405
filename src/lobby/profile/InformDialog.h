#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/InputField.h"
#include "runtime/scene/widgets/ToggleGroup.h"

namespace xq::lobby {

// Reports a player to the server ("User.Black") with a reason, the object
// name of the chosen reason toggle, and an optional text.
class InformDialog final : public runtime::ComponentOf<InformDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "InformDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/InformDialog"};

  runtime::Ref<runtime::ToggleGroup> toggleGroup;
  runtime::Ref<runtime::InputField> informInputField;
  runtime::Ref<runtime::Button> confirmBtn, closeBtn;
  int playerID = 0;

  InformDialog();
  InformDialog(const InformDialog& o);

  static void Show(int playerID);

  void OnUIShowArgs(int id);
  void OnConformClick();
  // The reason code of the first reason toggle that is on, or -1.
  int Reason() const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
