#pragma once

#include <functional>
#include <string>

namespace xq::core {

// The live events' notice dialog in its least form, as the core's real-name
// rules use it: a title, a content text and two optional actions. It shows
// the shared confirm dialog with its confirm button only, which the back key
// also presses; closeAction is for the full dialog's close button and is not
// run by this form.
struct ActivityNoticeDialog {
  using Action = std::function<void()>;
  static void Show(const std::string& title, const std::string& content, Action confirmAction,
                   Action closeAction);
};

}  // namespace xq::core
