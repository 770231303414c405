#pragma once

#include <string>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/widgets/Button.h"
#include "runtime/widgets/InputField.h"

namespace xq::lobby {

// The nickname dialog, opened with the current name filled in. A new account
// must choose its name here: the dialog then blocks and has no close button.
class ChangeNickDialog final
    : public runtime::ComponentOf<ChangeNickDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChangeNickDialog";
  static constexpr const char* kUIName = "UI/ChangeNickDialog";

  runtime::Ref<runtime::InputField> editBox;
  runtime::Ref<runtime::Text> title;
  runtime::Ref<runtime::GameObject> closeBtn;
  runtime::Ref<runtime::Button> btnConfirm, btnClose;

  ChangeNickDialog();
  ChangeNickDialog(const ChangeNickDialog& o);

  static void Show(const std::string& originNick);

  void OnUIShowArgs(std::string originNick);
  void OnConfirmClick();
  void OnCloseClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  bool newAccount_ = false;
};

}  // namespace xq::lobby
