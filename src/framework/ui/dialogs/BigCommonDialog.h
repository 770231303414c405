#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "framework/ui/dialogs/DialogButtons.h"

namespace xq::framework {

// A large one-button explanation with a long and a short panel, whose texts
// are fixed.
class BigCommonDialog final : public runtime::ComponentOf<BigCommonDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "BigCommonDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/BigCommonDialog"};

  runtime::Ref<runtime::GameObject> LongContent, ShortContent;
  bool isLong = false;
  DialogAction onDone;
  runtime::Ref<runtime::Button> BtnConfirm;

  BigCommonDialog();
  BigCommonDialog(const BigCommonDialog& o);

  static void Show(bool isLong, DialogAction onDone);
  void OnUIShowArgs(bool isLong, DialogAction onDone);
  // Closes the dialog, then runs onDone.
  void OnClick();

  // Leaving without the button (the group removed) still runs onDone.
  void OnUIClose() override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::framework
