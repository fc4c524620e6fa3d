/*
 * Converts between time points, broken-down local time and text, with std::tm as the go-between
 * for the C library's zone rules. FromTm and ToTm hold the offset conventions in one place.
 * DayNumber stands apart: it works from year, month and day alone, with no time zone.
 */
#include "platform/device/local_time.h"

#include <ctime>

namespace vn {
namespace {

LocalTime FromTm(const std::tm& tm, int millisecond) {
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = millisecond;
  t.weekday = tm.tm_wday;
  t.yearDay = tm.tm_yday;
  return t;
}

std::tm ToTm(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_wday = t.weekday;
  tm.tm_yday = t.yearDay;
  tm.tm_isdst = -1;  // let the library decide from the zone rules
  return tm;
}

}  // namespace

LocalTime LocalTime::FromTimePoint(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // Floor, not truncation, keeps milliseconds at 0..999 before 1970 too: -0.25 s splits into
  // second -1 and 750 ms.
  auto secs = floor<seconds>(t);
  int ms = static_cast<int>(duration_cast<milliseconds>(t - secs).count());
  std::time_t tt = system_clock::to_time_t(time_point_cast<system_clock::duration>(secs));
  std::tm tm{};
  localtime_r(&tt, &tm);
  return FromTm(tm, ms);
}

std::chrono::system_clock::time_point LocalTime::ToTimePoint() const {
  // mktime normalizes this copy, so the object keeps its out-of-range fields. It ignores weekday
  // and yearDay on input.
  std::tm tm = ToTm(*this);
  std::time_t tt = std::mktime(&tm);
  return std::chrono::system_clock::from_time_t(tt) + std::chrono::milliseconds(millisecond);
}

std::string LocalTime::Format(const std::string& pattern) const {
  std::tm tm = ToTm(*this);
  char buf[256];
  // Fields print as they stand, without carrying. A result that does not fit the buffer gives
  // length 0 and so an empty string.
  size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &tm);
  return std::string(buf, n);
}

std::optional<LocalTime> LocalTime::Parse(const std::string& text, const std::string& pattern) {
  std::tm tm{};
  // Day 0 would mean the last day of the month before, so a pattern without a day starts at the
  // 1st: "2024-03" with "%Y-%m" is 1 March.
  tm.tm_mday = 1;
  const char* end = strptime(text.c_str(), pattern.c_str(), &tm);
  if (!end || *end != '\0') return std::nullopt;
  tm.tm_isdst = -1;
  std::tm normal = tm;
  if (std::mktime(&normal) == static_cast<std::time_t>(-1)) return std::nullopt;
  return FromTm(normal, 0);
}

int64_t LocalTime::DayNumber() const {
  // Days from civil (H. Hinnant's algorithm), proleptic Gregorian calendar.
  int64_t y = year - (month <= 2 ? 1 : 0);
  // Eras are 400-year blocks; subtracting 399 makes the division round down for negative years.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Counting months from March puts the leap day last, and (153 * mp + 2) / 5 gives the days
  // before each month: 0 for March, 31 for April, 61 for May.
  int64_t mp = (month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant shifts day 0 to 1970-01-01: that date has era 4 and doe 135080, and 584388 +
  // 135080 - 719468 is 0.
  return era * 146097 + doe - 719468;
}

}  // namespace vn
