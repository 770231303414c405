/*
 * Declares a dialog that Show overlays, OnUIShow resets and OnConfirmClick submits; the buttons
 * reach their handlers only after Awake has added the listeners.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/InputField.h"

namespace xq::lobby {

// Free-text feedback from the player to the server ("User.Feedback").
class ReportDialog final : public runtime::ComponentOf<ReportDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ReportDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/ReportDialog"};

  // Fields offers these to a visitor by name. Each may be null, and the methods test for that
  // before use.
  runtime::Ref<runtime::InputField> editBox;
  runtime::Ref<runtime::Button> confirmBtn, closeBtn;

  ReportDialog() = default;
  ReportDialog(const ReportDialog& o) : ComponentOf(o) {}

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnConfirmClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
