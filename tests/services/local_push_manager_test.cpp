/*
 * Tests when LocalPushManager writes reminders to the notification schedule and when it removes
 * them. Two clocks matter: RunFor advances frame time, which brings on the initialization after
 * one second, while now is the device time that decides which reminders are still ahead. Pausing
 * schedules them and resuming cancels them. The results are read back from the schedule file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/services/local_notification_schedule.h"
#include "player/save_data_manager.h"
#include "services/local_push_manager.h"
#include "services/services_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

class LocalPushManagerTest : public vntest::ServicesTest {
 protected:
  // The device clock reads this member through the hook set in SetUp, so changing it moves the
  // time at once. A fixed start makes the expected fire times exact.
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1'800'000'000));
  LocalPushManager* push = nullptr;

  void SetUp() override {
    ServicesTest::SetUp();
    vn::Device::SetClockForTests([this] { return now; });
  }
  void TearDown() override {
    ServicesTest::TearDown();
    // The hook holds a pointer to this fixture and must be removed before the fixture is gone. The
    // scene is torn down first, so its objects still see the test's time.
    vn::Device::SetClockForTests(nullptr);
  }
  void Create() {
    push = Make<LocalPushManager>("LocalPushManager");
    // Filled in before the first frame. The entries aren't in order of time: the one-day reminder
    // is first, and the pause test expects it under id 0.
    push->listData = {{1, TimeType::Day, "Come back", "Vornelle"},
                      {10, TimeType::Second, "Too early", "Vornelle"},
                      {2, TimeType::Hour, "Two hours", "Vornelle"}};
    Frame();  // Start: the run's start time
  }
  // What the schedule file holds, by id -> fire time.
  std::map<int, Clock::time_point> Scheduled() const {
    std::map<int, Clock::time_point> out;
    // Opens the file anew on each call, so the checks see what was saved and not what the manager
    // holds in memory.
    const vn::LocalNotificationSchedule schedule(Path("LocalNotifications.json"));
    for (const auto& [id, n] : schedule.ScheduledById())
      out[id] = n.fireTime;
    return out;
  }
};

TEST_F(LocalPushManagerTest, InitOneSecondAfterStartRegistersTheChannelAndCancelsWhatAnEarlierRunLeft) {
  // Written before the manager exists, with a fire time still an hour ahead, so it disappears only
  // if the initialization cancels it.
  vn::LocalNotificationSchedule(Path("LocalNotifications.json"))
      .Schedule({5, "old", "left", "over", "", "", "", now + 1h, false});
  Create();
  RunFor(0.9);
  EXPECT_FALSE(push->Inited);
  EXPECT_EQ(Scheduled().size(), 1u);
  RunFor(0.2);
  EXPECT_TRUE(push->Inited);
  EXPECT_TRUE(Scheduled().empty());
  vn::LocalNotificationSchedule schedule(Path("LocalNotifications.json"));
  ASSERT_EQ(schedule.Channels().size(), 1u);
  EXPECT_EQ(schedule.Channels()[0].id, "quillmere_zefa01_channel");
}

TEST_F(LocalPushManagerTest, APauseSchedulesTheRemindersStillAheadOnceAndAResumeCancelsThem) {
  const Clock::time_point start = now;
  Create();
  RunFor(1.1);
  // Moves the device time alone; no frames run.
  now += 3h;  // three hours of play
  push->OnApplicationPause(true);
  // One day after the start, so 21 hours after the pause; the 10 s and 2 h reminders have passed.
  EXPECT_EQ(Scheduled(), (std::map<int, Clock::time_point>{{0, start + 24h}}));

  // Takes the entry out by hand. If it stayed, scheduling it again under the same id would look
  // the same as doing nothing.
  LocalNotification::CancelNotification(0);
  push->OnApplicationPause(true);  // a second pause without a resume schedules nothing again
  EXPECT_TRUE(Scheduled().empty());

  push->OnApplicationPause(false);
  push->OnApplicationPause(true);
  EXPECT_EQ(Scheduled().size(), 1u);
  push->OnApplicationPause(false);
  EXPECT_TRUE(Scheduled().empty());
}

TEST_F(LocalPushManagerTest, WithNotificationsOffNothingIsScheduledAndTheNextPauseTriesAgain) {
  Create();
  RunFor(1.1);
  SaveDataManager::Instance().SetPushNotification(false);
  push->OnApplicationPause(true);
  EXPECT_TRUE(Scheduled().empty());
  SaveDataManager::Instance().SetPushNotification(true);
  // There was no resume in between, so a pause that scheduled nothing must not count as the one
  // that did the work.
  push->OnApplicationPause(true);
  EXPECT_EQ(Scheduled().size(), 3u) << "no time has passed, so every reminder is still ahead";
}

}  // namespace
