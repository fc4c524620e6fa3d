/*
 * Checks what the saved settings return when nothing is stored, how switches are written and how a
 * date is turned into text. The tests go through the manager and then look at the same keys in the
 * preferences directly, or the other way round. The preferences are one shared instance, so each
 * test opens a temporary file and clears the values before and after.
 */
#include "player/save_data_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/config_variables.h"
#include "platform/device/device.h"
#include "platform/device/local_time.h"
#include "platform/storage/preferences.h"

namespace {

// A preferences file of its own, as a fresh installation has it.
class SaveDataManagerTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side from using the same file.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vornelle_prefs_test_" + std::to_string(::getpid()) + ".json");
  vn::Preferences& prefs = vn::Preferences::Instance();

  void SetUp() override {
    // Removed before opening, so values left by an interrupted run are not loaded.
    std::filesystem::remove(file);
    prefs.Open(file.string());
    prefs.DeleteAll();
  }
  void TearDown() override {
    // Takes away the fixed clock a test may have set, so that it does not reach the tests after
    // it.
    vn::Device::SetClockForTests(nullptr);
    prefs.DeleteAll();
    std::filesystem::remove(file);
  }
};

TEST_F(SaveDataManagerTest, FreshInstallationReadsTheDefaults) {
  using C = ConfigVariables;
  for (const char* on : {C::SETTING_SOUND, C::SETTING_MUSIC, C::SETTING_VIBRATION, C::SETTING_NOTIFICATION})
    EXPECT_TRUE(SaveDataManager::GetBool(on)) << on;
  for (const char* off : {C::IS_RATE_CANCEL, C::USER_OLD, SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE})
    EXPECT_FALSE(SaveDataManager::GetBool(off)) << off;
  EXPECT_TRUE(SaveDataManager::Instance().isCloudSave());
  EXPECT_TRUE(SaveDataManager::Instance().PushNotification());
  EXPECT_EQ(SaveDataManager::GetInt(C::ID_SKIN_SELECTED), 1);
  EXPECT_EQ(SaveDataManager::GetFloat(C::POS_SKIN_SELECTED), 0.0f);
  // The key was read through isCloudSave above, yet it must still be absent: a default is
  // returned, not stored.
  EXPECT_FALSE(prefs.HasKey(SaveDataManager::kCloudSave)) << "reading writes nothing";
}

TEST_F(SaveDataManagerTest, PushNotificationIsOnOnlyForExactlyOne) {
  struct Case {
    int stored;
    bool on;
  };
  // The values 2 and -1 matter most, because a plain non-zero test would count them as on.
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
    prefs.SetInt(SaveDataManager::kPushNotifi, c.stored);
    EXPECT_EQ(SaveDataManager::Instance().PushNotification(), c.on) << "stored " << c.stored;
  }
}

TEST_F(SaveDataManagerTest, SwitchesAreStoredAsOneOrZeroAndAnotherTypeReadsTheDefault) {
  SaveDataManager::Instance().SetIsCloudSave(false);
  // The fallback 7 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs.GetInt(SaveDataManager::kCloudSave, 7), 0);
  EXPECT_FALSE(SaveDataManager::Instance().isCloudSave());
  SaveDataManager::Instance().SetIsCloudSave(true);
  EXPECT_EQ(prefs.GetInt(SaveDataManager::kCloudSave, 7), 1);

  prefs.SetString(ConfigVariables::SETTING_SOUND, "0");
  // The default here is true, while a converted "0" would read as false, so true shows that the
  // string was ignored.
  EXPECT_TRUE(SaveDataManager::GetBool(ConfigVariables::SETTING_SOUND)) << "a string under an int key is not read";
}

TEST_F(SaveDataManagerTest, DayRateCancelIsMonthSlashDay) {
  vn::LocalTime thirdOfMarch;
  thirdOfMarch.year = 2025;
  thirdOfMarch.month = 3;
  thirdOfMarch.day = 3;
  thirdOfMarch.hour = 12;
  // The time point is captured by value, so the clock does not depend on the local variable and
  // stands still.
  vn::Device::SetClockForTests([t = thirdOfMarch.ToTimePoint()] { return t; });
  EXPECT_EQ(SaveDataManager::GetDayRateCancel(), "03/03") << "absent: today";
  // Asking for the day gives today's text without saving it; only SetDayRateCancelToday writes the
  // key.
  EXPECT_FALSE(prefs.HasKey(ConfigVariables::DAY_RATE_CANCEL));
  SaveDataManager::SetDayRateCancelToday();
  EXPECT_EQ(prefs.GetString(ConfigVariables::DAY_RATE_CANCEL), "03/03");
  // 03/03 reads the same either way round; 12 and 25 show that the month comes first.
  EXPECT_EQ(SaveDataManager::MonthDayText(12, 25), "12/25");
}

}  // namespace
