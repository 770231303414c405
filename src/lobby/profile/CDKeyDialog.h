#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/InputField.h"

namespace xq::lobby {

// Redeems a gift code ("Redeem.Use") for items or VIP time and tells what
// it brought in one tip.
class CDKeyDialog final : public runtime::ComponentOf<CDKeyDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "CDKeyDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/CDKeyDialog"};

  runtime::Ref<runtime::InputField> inputField;
  runtime::Ref<runtime::Button> enterBtn, closeBtn;

  CDKeyDialog() = default;
  CDKeyDialog(const CDKeyDialog& o) : ComponentOf(o) {}

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnEnterClick();
  // Applies a "Redeem.Use" result to the bag and the VIP time and returns
  // the summary (" name*amount" per known item).
  static std::string ApplyResult(const json::JTokenPtr& result);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
