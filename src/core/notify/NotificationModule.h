#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/links/BaseModule.h"
#include "core/notify/NotificationInfo.h"

namespace xq::core {

// The device's local notifications, scheduled through the host. The daily
// reminders registered here are handed to the host when the app goes to the
// background and withdrawn when it comes back, so they fire only while the
// player is away.
class NotificationModule : public BaseModule {
 public:
  // Withdraws every scheduled notification, then done.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // Adds a daily notification unless that same object is already listed.
  void AddRepeat(std::shared_ptr<NotificationInfo> info);
  // Schedules every listed daily notification, in list order.
  void Register();
  // Schedules one notification that does not repeat.
  void Send(NotificationInfo& info);
  void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                bool isRepeatDay);
  // Withdraws all of the app's scheduled notifications.
  void Clean();

  std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;
};

}  // namespace xq::core
