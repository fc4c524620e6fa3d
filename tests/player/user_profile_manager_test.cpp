/*
 * Checks how the profile manager moves progress between the JSON file in the persistent folder and
 * the player state in the cache. A test that needs a stored profile writes it before Start,
 * because the manager reads it while starting, and then compares the cache with the file's text.
 * Loading, saving on pause and quit, setting a broken file aside and loading again are covered in
 * turn.
 */
#include "player/user_profile_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/m_cache.h"
#include "platform/core/log_capture.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/atomic_file.h"
#include "player/user_data.h"
#include "player/user_profile.h"
#include "player/profile_manager_fixture.h"

namespace {

using vntest::UserProfileManagerTest;
namespace fs = std::filesystem;

TEST_F(UserProfileManagerTest, AFirstStartCreatesTheProfileFileAndANewPlayerWithEverythingOwnedFromTheStart) {
  // Capturing begins before Start, since the expected line is logged while the manager starts.
  vn::LogCapture log;
  UserProfileManager* manager = Start();
  EXPECT_TRUE(log.Contains("TempFilePath ==> " + ProfilePath()));
  EXPECT_TRUE(manager->DoneInit);
  ASSERT_FALSE(OwnedFromStart().empty()) << "the packaged shop has skins owned from the start";
  ExpectNewPlayer();
}

TEST_F(UserProfileManagerTest, AProfileOnTheDeviceIsReadIntoThePlayerStateAndLeftAsItWas) {
  const std::string stored =
      R"({"SkinUnlockedId":["1","9"],"LevelsUnlockId":["1","2"],"LevelsCompleteId":["1","1","2"],"TotalStar":7,)"
      R"("NumberHint":2,"WorldAds":["2,3"],"IsRated":true})"
      "\n";
  WriteProfile(stored);
  Start();
  const UserData& data = cache->userData;
  EXPECT_EQ(data.StarNumber(), 7);
  EXPECT_EQ(data.HintSkillNumber(), 2);
  // The file lists level 1 twice: "1","1","2" must load as {1, 2}.
  EXPECT_EQ(data.IdLevelsComplete(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(data.IdLevelsUnlocked().size(), 200u) << "every level is unlocked whatever the file says";
  // The text "2,3" becomes an entry with key 2 and value 3.
  EXPECT_EQ(data.WolrdAds().at(2), 3);
  EXPECT_TRUE(data.IsRated());
  // The repeated level id is still in the file, so loading did not write the tidied state back.
  EXPECT_EQ(File(ProfilePath()), stored);
}

struct BrokenCase {
  std::string text;
  const char* why;
};

TEST_F(UserProfileManagerTest, AProfileThatDoesNotLoadIsSetAsideWholeAndANewPlayerStarts) {
  const BrokenCase cases[] = {
      {"{\"TotalStar\":7,", "cut short"},
      {R"({"TotalStar":"many"})", "a number field holding text"},
      {R"({"LevelsCompleteId":["3","x"]})", "an id that is not a number would leave the state half loaded"},
      {R"({"WorldAds":["2,1","2,4"]})", "a world given twice"},
      {std::string(500, '[') + std::string(500, ']'), "nested deeper than any profile"},
  };
  // Files set aside by earlier cases stay in the folder, so the expected count grows by exactly
  // one per case.
  size_t aside = 0;
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.why);
    WriteProfile(c.text + "\n");
    vn::LogCapture log;
    UserProfileManager* manager = Start();
    ASSERT_EQ(SetAside().size(), ++aside);
    bool kept = false;
    for (const std::string& name : SetAside()) kept = kept || File(Path(name)) == c.text + "\n";
    EXPECT_TRUE(kept) << "the broken profile was not kept";
    EXPECT_TRUE(log.Contains("does not parse"));
    ExpectNewPlayer();
    // Both objects go before the next case, so its Start builds a fresh manager and cache in the
    // same folder.
    scene.DestroyImmediate(manager->gameObject());
    scene.DestroyImmediate(cache->gameObject());
  }
}

TEST_F(UserProfileManagerTest, APauseWritesThePlayerStateWholeAndAResumeWritesNothing) {
  UserProfileManager* manager = Start();
  UserData& data = cache->userData;
  data.SetStarNumber(12);
  data.IdLevelsComplete().push_back(5);
  data.IdLevelsComplete().push_back(5);  // repeats are removed on save

  manager->OnApplicationPause(true);
  // Filled from the same state through the record's own conversion, so the comparison covers the
  // whole text and not a few chosen fields.
  UserProfile expected;
  expected.ToUserProfile(data);
  const std::string saved = File(ProfilePath());
  EXPECT_EQ(saved, expected.ToJson() + "\n");
  EXPECT_EQ(manager->userProfileLocal, expected);
  for (const std::string& name : persistent.folder.List())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file was left: " << name;

  // Changed between the pause and the resume, so a write on resume would show up as 13 in the
  // file. The quit afterwards has to store it.
  data.SetStarNumber(13);
  manager->OnApplicationPause(false);
  EXPECT_EQ(File(ProfilePath()), saved);
  manager->OnApplicationQuit();
  EXPECT_NE(File(ProfilePath()).find("\"TotalStar\":13"), std::string::npos);

  // Saving again gives the same file: every list is emptied before it is filled.
  const std::string once = File(ProfilePath());
  manager->SaveData();
  EXPECT_EQ(File(ProfilePath()), once);
}

TEST_F(UserProfileManagerTest, WithoutAPlayerStateToLoadIntoAPauseLeavesTheFileAlone) {
  const std::string stored = R"({"TotalStar":9})" "\n";
  WriteProfile(stored);
  vn::LogCapture log;
  // With nothing loaded, DoneInit stays false and the pause must not save, or the nine stars on
  // disk would be lost.
  UserProfileManager* manager = Start(false);
  EXPECT_FALSE(manager->DoneInit);
  manager->OnApplicationPause(true);
  EXPECT_EQ(File(ProfilePath()), stored) << "an unloaded state overwrote the player's progress";
  EXPECT_GE(log.Count(vn::LogLevel::Error), 1);
}

TEST_F(UserProfileManagerTest, ReInitLoadsTheFileAgain) {
  UserProfileManager* manager = Start();
  // The file changes behind a running manager, so the three stars can reach the cache only by
  // reading it again.
  WriteProfile(R"({"TotalStar":3})" "\n");
  manager->ReInit();
  EXPECT_TRUE(manager->DoneInit);
  EXPECT_EQ(cache->userData.StarNumber(), 3);
}

}  // namespace
