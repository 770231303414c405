#pragma once

#include <string>

#include "core/notify/NotificationTime.h"

namespace xq::core {

// One local notification: its texts and when it fires.
struct NotificationInfo {
  std::string Title;
  std::string Message;
  NotificationTime Time;
};

}  // namespace xq::core
