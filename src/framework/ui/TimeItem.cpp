/*
 * Writes Unix times to labels as local time: TimeItem a given date, TimeLabel the running clock.
 * Both add the device's UTC offset to the seconds and then split the sum into calendar fields.
 */
#include "framework/ui/TimeItem.h"

#include <cstdio>
#include <string>

#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::FrameLoop;

DateTime TimeItem::GetDateTime(int64_t timeStamp) {
  // With an offset of 28800 seconds, stamp 0 becomes 1970-01-01 08:00.
  return DateTimeExt::FromEpochSeconds(timeStamp + FrameLoop::Ins().clock().UtcOffsetSeconds());
}

void TimeItem::SetData(int64_t stamp) {
  DateTime d = GetDateTime(stamp);
  if (date)
    date->SetText(std::to_string(d.year) + "/" + std::to_string(d.month) + "/" +
                  std::to_string(d.day));
}

void TimeItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("date", runtime::SlotFor(date));
}

void TimeLabel::OnEnable() {
  timeLabel = runtime::Ref<runtime::Text>(GetComponent<runtime::Text>());
  if (!timeLabel) {
    runtime::Log::Error(kNoLabel);
    gameObject().SetActive(false);
    return;
  }
  // Fills the label at once instead of leaving the old text until the timer fires.
  Tick();
  timer_ = FrameLoop::Ins().Every(
      1.0, [this] { Tick(); }, Token());
}

void TimeLabel::OnDisable() {
  // OnEnable starts no timer when the label is missing, so timer_ can be 0 here.
  if (timer_) FrameLoop::Ins().Cancel(timer_);
  timer_ = 0;
}

void TimeLabel::Tick() {
  if (!timeLabel) return;
  const auto& clock = FrameLoop::Ins().clock();
  DateTime d = DateTimeExt::FromEpochSeconds(clock.UnixSeconds() + clock.UtcOffsetSeconds());
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", d.hour, d.minute);
  timeLabel->SetText(buf);
}

}  // namespace xq::framework
