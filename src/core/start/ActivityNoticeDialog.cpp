#include "core/start/ActivityNoticeDialog.h"

#include <utility>

#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"

namespace xq::core {

void ActivityNoticeDialog::Show(const std::string& title, const std::string& content,
                                Action confirmAction, Action /*closeAction*/) {
  framework::CommonDialog::Show(
      title, content, framework::LocalizedUtil::t("COMMON_DIALOG"), "",
      [confirm = std::move(confirmAction)] {
        if (confirm) confirm();
      },
      nullptr, false);
}

}  // namespace xq::core
