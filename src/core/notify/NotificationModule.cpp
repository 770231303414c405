/*
 * Hands local notifications to the native host, working out each firing time only at the moment of
 * scheduling. Initialisation withdraws whatever was scheduled before; the daily list stays in
 * memory and can be registered again after a Clean.
 */
#include "core/notify/NotificationModule.h"

#include <algorithm>
#include <utility>

#include "core/native/NativeModule.h"

namespace xq::core {

void NotificationModule::Init(const framework::JsonLiteDB&, Done done) {
  Clean();
  if (done) done();
}

void NotificationModule::AddRepeat(std::shared_ptr<NotificationInfo> info) {
  if (!info) return;
  if (std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) != RepeatDayMessage.end())
    return;
  RepeatDayMessage.push_back(std::move(info));
}

void NotificationModule::Register() {
  for (const auto& info : RepeatDayMessage) Schedule(info->Title, info->Message, info->Time, true);
}

// The info is taken non-const because ToTimeMillis writes unset fields back: an Hour of -1 sent at
// 14:20 stays 14 for later sends.
void NotificationModule::Send(NotificationInfo& info) {
  Schedule(info.Title, info.Message, info.Time, false);
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
  NativeModule::LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::Clean() { NativeModule::CleanNotification(); }

}  // namespace xq::core
