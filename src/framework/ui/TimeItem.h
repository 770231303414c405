#pragma once

#include <cstdint>

#include "framework/util/DateTimeExt.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Text.h"

namespace xq::framework {

// Shows a Unix time (seconds) as the device's local date "year/month/day".
class TimeItem final : public runtime::ComponentOf<TimeItem> {
 public:
  static constexpr const char* kTypeName = "TimeItem";
  runtime::Ref<runtime::Text> date;

  void SetData(int64_t stamp);
  // The device's local calendar time of 1970-01-01 00:00 UTC plus timeStamp seconds.
  static DateTime GetDateTime(int64_t timeStamp);

  void Fields(runtime::FieldVisitor& v) override;
};

// Keeps the label on its own object at the device clock's "HH:MM", checked
// every second while enabled.
class TimeLabel final : public runtime::ComponentOf<TimeLabel> {
 public:
  static constexpr const char* kTypeName = "TimeLabel";
  static constexpr const char* kNoLabel = "TimeLabel组件必须挂在在Text上";
  runtime::Ref<runtime::Text> timeLabel;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tick();
  runtime::TimerId timer_ = 0;
};

}  // namespace xq::framework
