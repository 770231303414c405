/*
 * Converts between Unix seconds and calendar values by pure arithmetic, without the device's time
 * zone. The server-day methods add the fixed offset before splitting seconds into date and time,
 * and subtract it after joining them; the epoch methods apply no offset.
 */
#include "framework/util/DateTimeExt.h"

namespace xq::framework {

namespace {

// Rounds towards negative infinity, where plain division truncates towards zero. Second -1 thus
// falls on day -1 with 86399 seconds left, which is 23:59:59 on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous one and the leap
  // day comes last. For 1970-01-01, yoe is 369 and doy 306, and the result is 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

DateTime DateTimeExt::FromEpochSeconds(int64_t s) {
  DateTime dt;
  const int64_t days = FloorDiv(s, 86400);
  const int64_t rest = s - days * 86400;
  CivilFromDays(days, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(rest / 3600);
  dt.minute = static_cast<int>(rest / 60 % 60);
  dt.second = static_cast<int>(rest % 60);
  return dt;
}

int64_t DateTimeExt::ToEpochSeconds(const DateTime& d) {
  return DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) *
             86400 +
         d.hour * 3600 + d.minute * 60 + d.second;
}

DateTime DateTimeExt::ToDateTime(int64_t timeStamp) {
  return FromEpochSeconds(timeStamp + kServerOffsetSeconds);
}

int64_t DateTimeExt::ToTimeStamp(const DateTime& dateTime) {
  return ToEpochSeconds(dateTime) - kServerOffsetSeconds;
}

int64_t DateTimeExt::GetTodayStart(int64_t timestamp) {
  DateTime d = ToDateTime(timestamp);
  // Midnight is cut in server time: timestamp 0 is 08:00 there, so the result is -28800.
  d.hour = d.minute = d.second = 0;
  return ToTimeStamp(d);
}

int64_t DateTimeExt::GetTimeFormat(int64_t seconds, TimeUnit unit) {
  // Gives whole units of the total, dropping the remainder: 3725 seconds are 1 hour or 62 minutes.
  switch (unit) {
    case TimeUnit::Hour:
      return seconds / 3600;
    case TimeUnit::Minute:
      return seconds / 60;
    case TimeUnit::Second:
      return seconds;
  }
  return seconds;
}

}  // namespace xq::framework
