/*
 * Declares a notice that carries no action back to its caller: Show takes only the two strings,
 * and closing is the whole answer.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "framework/ui/dialogs/DialogButtons.h"

namespace xq::framework {

// A one-button notice.
class NoticeDialog final : public runtime::ComponentOf<NoticeDialog, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "NoticeDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/NoticeDialog"};

  runtime::Ref<runtime::Text> TitleText, ContentText;
  runtime::Ref<runtime::Button> BtnConfirm;

  NoticeDialog();
  NoticeDialog(const NoticeDialog& o);

  static void Show(const std::string& title, const std::string& content);
  // Its parameters must match what Show packs, in number and order.
  void OnUIShowArgs(std::string title, std::string content);

  void OnUIClose() override;
  void Fields(runtime::FieldVisitor& v) override;

 private:
  // True while the showing is unanswered; the button's listener holds it only weakly.
  std::shared_ptr<bool> open_;
};

}  // namespace xq::framework
