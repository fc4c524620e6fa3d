#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vn {

/// A moment broken down in the device's time zone (the TZ rules of the C library).
class LocalTime {
 public:
  int year = 1970;
  int month = 1;    ///< 1..12
  int day = 1;      ///< 1..31
  int hour = 0;     ///< 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  ///< 0 = Sunday .. 6 = Saturday
  int yearDay = 0;  ///< 0..365

  static LocalTime FromTimePoint(std::chrono::system_clock::time_point t);
  /// Fields out of range are carried over (day 32 is the 1st of next month, hour 24 the next day), so
  /// "tomorrow at 19:00" is: t.day += 1; t.hour = 19; t.minute = 0; t.ToTimePoint().
  std::chrono::system_clock::time_point ToTimePoint() const;

  /// strftime pattern, e.g. "%m/%d" gives "03/03" on 3 March.
  std::string Format(const std::string& pattern) const;
  /// strptime pattern; the whole text must match. Weekday and year day are filled in.
  static std::optional<LocalTime> Parse(const std::string& text, const std::string& pattern);

  /// Days since 1970-01-01 of the calendar date (time of day ignored): the difference of two of these
  /// counts calendar days, which is what a daily reward wants, across daylight-saving changes too.
  int64_t DayNumber() const;
};

}  // namespace vn
