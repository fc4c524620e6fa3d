/*
 * Covers the stored device id, the reachability setting and local calendar time. The id tests
 * redirect the persistent folder, then compare what the call returns with what a new run reads or
 * what lies on disk. The time tests fix both the zone and, where needed, the clock, so results do
 * not depend on the machine; they convert between UTC time points and local fields in both
 * directions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/log_capture.h"
#include "platform/device/device.h"
#include "platform/device/local_time.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage_test_support.h"

namespace {

using namespace std::chrono;
using vn::Device;
using vn::LocalTime;

TEST(DeviceTest, UniqueIdIsMadeOnceAndReadBackInLaterRuns) {
  vntest::ScopedPersistentFolder persistent;
  std::string id = Device::UniqueId();
  // The pattern of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9,
  // a or b.
  EXPECT_TRUE(testing::internal::RE::FullMatch(
      id, testing::internal::RE("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  Device::ResetForTests();  // a new run
  EXPECT_EQ(Device::UniqueId(), id);

  // Opened while the first folder is still in scope: the id remembered from there must not leak
  // into this empty one.
  vntest::ScopedPersistentFolder otherInstall;
  EXPECT_NE(Device::UniqueId(), id);
}

TEST(DeviceTest, BrokenIdFileIsSetAsideAndReplaced) {
  vntest::ScopedPersistentFolder persistent;
  vn::AtomicFile::WriteAtomic(persistent.folder / "device_id", "not-an-id");
  vn::LogCapture log;
  std::string id = Device::UniqueId();
  EXPECT_EQ(id.size(), 36u);
  std::string stored;
  vn::AtomicFile::ReadFile(persistent.folder / "device_id", stored);
  // The file holds the 36 characters and a line feed, so the replacement was written and not just
  // returned.
  EXPECT_EQ(stored, id + "\n");
  EXPECT_TRUE(log.Contains("device_id.broken-"));
}

TEST(DeviceTest, ReachabilityComesFromTheSetting) {
  vntest::ScopedPersistentFolder persistent;  // clears the overrides afterwards
  // The setting may be a name or a number, as the "2" row shows.
  struct Case {
    const char* value;
    vn::ENetworkReachability expected;
  } cases[] = {
      {"NotReachable", vn::ENetworkReachability::NotReachable},
      {"ViaCarrier", vn::ENetworkReachability::ViaCarrier},
      {"2", vn::ENetworkReachability::ViaLocalArea},
      {"offline", vn::ENetworkReachability::ViaLocalArea},  // unknown: warned, reported as connected
  };
  for (const auto& c : cases) {
    vn::Settings::Instance().SetOverride("INTERNET_REACHABILITY", c.value);
    EXPECT_EQ(Device::InternetReachability(), c.expected) << c.value;
  }
}

class LocalTimeTest : public ::testing::Test {
 protected:
  // Central European rules written out, so that no time-zone database is needed; clocks go forward on
  // 31 March 2024.
  std::optional<vntest::ScopedEnv> tz;
  void SetUp() override {
    // POSIX writes the offset with its sign reversed: CET-1 is one hour ahead of UTC.
    tz.emplace("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
  }
  void TearDown() override {
    Device::SetClockForTests(nullptr);
    // The old TZ has to be back before tzset, which reads the variable.
    tz.reset();
    tzset();
  }
  static system_clock::time_point Utc(int y, int mo, int d, int h, int mi) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi};
  }
};

TEST_F(LocalTimeTest, InjectedClockIsBrokenDownInTheLocalZone) {
  // 22:30 UTC is 23:30 in winter time, still on the same date.
  Device::SetClockForTests([] { return Utc(2024, 3, 3, 22, 30) + milliseconds(250); });
  LocalTime t = Device::LocalNow();
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-03-03 23:30:00");
  EXPECT_EQ(t.millisecond, 250);
  EXPECT_EQ(t.weekday, 0) << "3 March 2024 is a Sunday";
  EXPECT_EQ(t.Format("%m/%d"), "03/03");
  // Milliseconds must survive the way back for this to be equal.
  EXPECT_EQ(t.ToTimePoint(), Device::Now());
}

TEST_F(LocalTimeTest, CarriedFieldsAndDayNumbersAcrossTheDaylightSavingChange) {
  LocalTime t = LocalTime::FromTimePoint(Utc(2024, 3, 30, 18, 0));  // 19:00 local, the day before the change
  // Leaves day at 32 on purpose; ToTimePoint does the carrying.
  t.day += 2;                                                        // "two days later at the same time"
  t.hour = 19;
  LocalTime later = LocalTime::FromTimePoint(t.ToTimePoint());
  EXPECT_EQ(later.Format("%m/%d %H:%M"), "04/01 19:00") << "31 + 1 carried into April, local hour kept";
  // 19:00 summer time on 1 April is 17:00 UTC, hence 47 hours and not 48.
  EXPECT_EQ(t.ToTimePoint() - Utc(2024, 3, 30, 18, 0), hours(47)) << "the night of the change is an hour short";
  // Days are counted on the local calendar: 47 hours divided by 24 would give 1.
  EXPECT_EQ(later.DayNumber() - LocalTime::FromTimePoint(Utc(2024, 3, 30, 18, 0)).DayNumber(), 2);
  EXPECT_EQ(LocalTime::FromTimePoint(Utc(1970, 1, 1, 12, 0)).DayNumber(), 0);
}

TEST_F(LocalTimeTest, ParseReadsBackWhatFormatWrote) {
  LocalTime t = LocalTime::FromTimePoint(Utc(2024, 7, 14, 8, 5));
  const std::string pattern = "%m/%d/%Y %H:%M:%S";
  auto back = LocalTime::Parse(t.Format(pattern), pattern);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ToTimePoint(), t.ToTimePoint());
  EXPECT_EQ(back->weekday, t.weekday);
  EXPECT_FALSE(LocalTime::Parse("07/14/2024 junk", pattern).has_value());
  EXPECT_FALSE(LocalTime::Parse("", pattern).has_value());
}

}  // namespace
