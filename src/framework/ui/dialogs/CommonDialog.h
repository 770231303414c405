#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "framework/ui/dialogs/DialogButtons.h"

namespace xq::framework {

// The modal confirm or alert box.
class CommonDialog final : public runtime::ComponentOf<CommonDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "CommonDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/CommonDialog"};

  runtime::Ref<runtime::Text> TitleText, ContentText, ConfirmText, CancelText;
  runtime::Ref<runtime::Button> BtnConfirm, BtnCancel;
  runtime::Ref<runtime::GameObject> goCancelBtn;

  CommonDialog();
  CommonDialog(const CommonDialog& o);

  static void Show(const std::string& title, const std::string& content,
                   const std::string& confirmText, const std::string& cancelText,
                   DialogAction confirmAction, DialogAction cancelAction, bool isBtn = true);
  static void Alert(const std::string& content, DialogAction confirmAction = nullptr);
  static void Alert(const std::string& content, const std::string& confirmText,
                    DialogAction confirmAction);
  static void Confirm(const std::string& content, DialogAction confirmAction,
                      DialogAction cancelAction, bool isBtn = true);
  static void Confirm(const std::string& content, const std::string& confirmText,
                      const std::string& cancelText, DialogAction confirmAction,
                      DialogAction cancelAction, bool isBtn = true);
  static void Confirm(const std::string& title, const std::string& content,
                      DialogAction confirmAction, DialogAction cancelAction, bool isBtn = true);

  void OnUIShowArgs(std::string title, std::string content, std::string confirmText,
                    std::string cancelText, DialogAction confirmAction, DialogAction cancelAction,
                    bool isBtn);

  // Leaving without a button (the group removed from the stack) answers as
  // the cancel button would, or as the only button when there is no cancel.
  void OnUIClose() override;

  void Fields(runtime::FieldVisitor& v) override;

  // Content heights the panel grows between.
  static constexpr float kMinContent = 80, kMaxContent = 760;

 private:
  // Fits the panel to the shown parts and centres the shown buttons.
  void Arrange();
  std::shared_ptr<bool> open_;
  DialogAction dismiss_;
};

}  // namespace xq::framework
