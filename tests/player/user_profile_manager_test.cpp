/*
 * Runs a UserProfileManager and an MCache in a test scene and follows the player's progress
 * between UserProfile.data and cache->userData. Start creates the cache first, then the manager,
 * and runs one frame, in which the file is loaded or created. Pausing and quitting write the state
 * back, and ReInit reads the file again. The tests plant a file before Start or change the state
 * after it, then compare the exact file text with the state, covering missing, valid and broken
 * files and a scene without a cache.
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
#include "services/services_fixture.h"

namespace {

namespace fs = std::filesystem;

// A resource cache over the packaged data tables only, and the profile manager of the game scene.
class UserProfileManagerTest : public vntest::ServicesTest {
 protected:
  // The resource store is shared by the whole process, so its root is remembered here and put back
  // after each test.
  std::string previousRoot;
  MCache* cache = nullptr;

  void SetUp() override {
    ServicesTest::SetUp();
    previousRoot = vn::ResourceStore::Instance().Root();
    const fs::path resources = fs::path(persistent.folder.Path()) / "resources";
    fs::create_directories(resources);
    // The tables are copied into the temporary folder with their subfolders, which keeps the
    // test's resource root apart from the source tree.
    fs::copy(fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources" / "Datas", resources / "Datas",
             fs::copy_options::recursive);
    vn::ResourceStore::Instance().SetRoot(resources.string());
  }
  void TearDown() override {
    // The base class destroys the scene's objects first, while the store still points at this
    // test's tables; the old root returns after that.
    ServicesTest::TearDown();
    vn::ResourceStore::Instance().SetRoot(previousRoot);
  }

  // The cache has to exist before the manager's first frame, since the manager loads into its
  // userData. Passing false leaves cache null, so helpers that read it, such as ExpectNewPlayer,
  // can't be used then.
  UserProfileManager* Start(bool withCache = true) {
    if (withCache) cache = Make<MCache>("MCache");
    UserProfileManager* manager = Make<UserProfileManager>("UserProfileManager");
    Frame();
    return manager;
  }
  std::string ProfilePath() const { return Path("UserProfile.data"); }
  std::string File(const std::string& path) const {
    std::string text;
    vn::AtomicFile::ReadFile(path, text);
    return text;
  }
  void WriteProfile(const std::string& text) { vn::AtomicFile::WriteAtomic(ProfilePath(), text); }
  // Reads the shop rows from the loaded cache, so the expected skins follow the packaged table
  // instead of a list fixed in the test.
  std::vector<int32_t> OwnedFromStart() const {
    std::vector<int32_t> ids;
    for (const auto& [id, row] : cache->ItemsShopData())
      if (row->OWNED_FROM_START) ids.push_back(row->ID);
    return ids;
  }
  // The state and the file differ on purpose here. The state has levels 1 to 200 and the shop's
  // starting skins, while the file holds the plain new record, whose LevelsUnlockId is just "1".
  // The extra unlocks are granted in memory after loading.
  void ExpectNewPlayer() {
    const UserData& data = cache->userData;
    std::vector<int32_t> all;
    for (int level = 1; level <= 200; ++level) all.push_back(level);
    EXPECT_EQ(data.IdLevelsUnlocked(), all);
    for (int32_t skin : OwnedFromStart())
      EXPECT_NE(std::find(data.IdSkinsUnlock().begin(), data.IdSkinsUnlock().end(), skin), data.IdSkinsUnlock().end())
          << "skin " << skin << " is owned from the start";
    EXPECT_EQ(data.HintSkillNumber(), 5);
    EXPECT_EQ(data.ShadowBallSkillNumber(), 5);
    EXPECT_EQ(data.SkipTurnSkillNumber(), 5);
    EXPECT_EQ(data.StarNumber(), 0);
    EXPECT_EQ(File(ProfilePath()), UserProfile{}.ToJson() + "\n");
  }
};

TEST_F(UserProfileManagerTest, AFirstStartCreatesTheProfileFileAndANewPlayerWithEverythingOwnedFromTheStart) {
  // The capture has to be in place before Start, because the path is logged while the manager
  // starts.
  vn::LogCapture log;
  UserProfileManager* manager = Start();
  EXPECT_TRUE(log.Contains("TempFilePath ==> " + ProfilePath()));
  EXPECT_TRUE(manager->DoneInit);
  // With an empty list, the skin loop in ExpectNewPlayer would pass without checking anything.
  ASSERT_FALSE(OwnedFromStart().empty()) << "the packaged shop has skins owned from the start";
  ExpectNewPlayer();
}

TEST_F(UserProfileManagerTest, AProfileOnTheDeviceIsReadIntoThePlayerStateAndLeftAsItWas) {
  // Most keys are left out, so comparing the file with this text at the end also shows that
  // loading doesn't write it back with the missing keys filled in.
  const std::string stored =
      R"({"SkinUnlockedId":["1","9"],"LevelsUnlockId":["1","2"],"LevelsCompleteId":["1","1","2"],"TotalStar":7,)"
      R"("NumberHint":2,"WorldAds":["2,3"],"IsRated":true})"
      "\n";
  WriteProfile(stored);
  Start();
  const UserData& data = cache->userData;
  EXPECT_EQ(data.StarNumber(), 7);
  EXPECT_EQ(data.HintSkillNumber(), 2);
  EXPECT_EQ(data.IdLevelsComplete(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(data.IdLevelsUnlocked().size(), 200u) << "every level is unlocked whatever the file says";
  EXPECT_EQ(data.WolrdAds().at(2), 3);
  EXPECT_TRUE(data.IsRated());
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
  // The rounds share one folder and the files set aside stay there, so the expected count rises by
  // one per case, from 1 to 5.
  size_t aside = 0;
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.why);
    WriteProfile(c.text + "\n");
    vn::LogCapture log;
    UserProfileManager* manager = Start();
    ASSERT_EQ(SetAside().size(), ++aside);
    bool kept = false;
    // The name given to a file set aside isn't fixed, so each one is compared by content. The
    // whole broken text must survive, including the line end.
    for (const std::string& name : SetAside()) kept = kept || File(Path(name)) == c.text + "\n";
    EXPECT_TRUE(kept) << "the broken profile was not kept";
    EXPECT_TRUE(log.Contains("does not parse"));
    ExpectNewPlayer();
    // Both objects go before the next round, which creates a new pair; otherwise the old manager
    // would still be in the scene with the new one.
    scene.DestroyImmediate(manager->gameObject());
    scene.DestroyImmediate(cache->gameObject());
  }
}

TEST_F(UserProfileManagerTest, APauseWritesThePlayerStateWholeAndAResumeWritesNothing) {
  UserProfileManager* manager = Start();
  // A reference, not a copy: the changes below reach the state that the manager saves.
  UserData& data = cache->userData;
  data.SetStarNumber(12);
  data.IdLevelsComplete().push_back(5);
  data.IdLevelsComplete().push_back(5);  // repeats are removed on save

  manager->OnApplicationPause(true);
  // Built from the same state after the pause, so the check holds whatever the packaged shop adds
  // to the player's skins.
  UserProfile expected;
  expected.ToUserProfile(data);
  const std::string saved = File(ProfilePath());
  EXPECT_EQ(saved, expected.ToJson() + "\n");
  EXPECT_EQ(manager->userProfileLocal, expected);
  // The write goes through a temporary file, and none may remain once the save is done.
  for (const std::string& name : persistent.folder.List())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file was left: " << name;

  // The star count changes before the resume so that a write would show: the file must still say
  // 12, and the quit then stores 13.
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
  // Without a cache nothing was loaded, so DoneInit stays false. A save at this point would
  // replace the stored 9 stars with an empty state.
  UserProfileManager* manager = Start(false);
  EXPECT_FALSE(manager->DoneInit);
  manager->OnApplicationPause(true);
  EXPECT_EQ(File(ProfilePath()), stored) << "an unloaded state overwrote the player's progress";
  EXPECT_GE(log.Count(vn::LogLevel::Error), 1);
}

TEST_F(UserProfileManagerTest, ReInitLoadsTheFileAgainAndSyncChangesNothing) {
  UserProfileManager* manager = Start();
  // Replaces the file while the manager is running; the 3 stars can reach the state only by
  // reading the file again.
  WriteProfile(R"({"TotalStar":3})" "\n");
  manager->ReInit();
  EXPECT_TRUE(manager->DoneInit);
  EXPECT_EQ(cache->userData.StarNumber(), 3);

  vn::LogCapture log;
  const std::string before = File(ProfilePath());
  manager->SyncUserProfile(true);
  // Leaves time for work that the sync might put off to later frames before the file and the state
  // are compared.
  RunFor(0.2);
  EXPECT_TRUE(log.Contains("no cloud database"));
  EXPECT_EQ(File(ProfilePath()), before);
  EXPECT_EQ(cache->userData.StarNumber(), 3);
}

}  // namespace
