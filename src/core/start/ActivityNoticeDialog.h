#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::core {

// The notice dialog of the activity banners, also used for plain notices
// (the real-name rules): a title ("公告" when none is given), a content text
// (hidden when empty) and a confirm button. The confirm closes the dialog
// and then runs confirmAction; however the dialog closes, closeAction runs
// once as it goes, so on confirm it runs first. The texts may come from the
// server and are shown as they are, without markup.
class ActivityNoticeDialog final
    : public runtime::ComponentOf<ActivityNoticeDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ActivityNoticeDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/ActivityNoticeDialog"};
  static constexpr const char* kDefaultTitle = "公告";
  using Action = std::function<void()>;

  runtime::Ref<runtime::Text> TitleText, ContentText;
  runtime::Ref<runtime::Button> BtnConfirm;
  Action CloseAction;

  ActivityNoticeDialog();
  ActivityNoticeDialog(const ActivityNoticeDialog& o);

  static void Register();
  static void Show(const std::string& title, const std::string& content, Action confirmAction,
                   Action closeAction);

  void OnUIShowArgs(std::string title, std::string content, Action confirmAction,
                    Action closeAction);
  void OnUIClose() override;
  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::core
