/*
 * Gives profile tests a resource root of their own, holding a copy of the packaged data tables
 * inside the test's persistent folder. Start builds the cache and then the profile manager and
 * runs one frame, after which a test works on `cache` and on the profile file.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/m_cache.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/atomic_file.h"
#include "player/user_data.h"
#include "player/user_profile.h"
#include "player/user_profile_manager.h"
#include "services/services_fixture.h"

namespace vntest {

namespace fs = std::filesystem;

// A resource cache over the packaged data tables only, and the profile manager of the game scene.
class UserProfileManagerTest : public ServicesTest {
 protected:
  // The resource store is shared by the whole process, so its root is put back after a test;
  // otherwise the next one would look in this test's folder.
  std::string previousRoot;
  MCache* cache = nullptr;

  void SetUp() override {
    // Must run first, because the persistent folder is used just below.
    ServicesTest::SetUp();
    previousRoot = vn::ResourceStore::Instance().Root();
    const fs::path resources = fs::path(persistent.folder.Path()) / "resources";
    fs::create_directories(resources);
    fs::copy(fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources" / "Datas", resources / "Datas",
             fs::copy_options::recursive);
    vn::ResourceStore::Instance().SetRoot(resources.string());
  }
  void TearDown() override {
    ServicesTest::TearDown();
    vn::ResourceStore::Instance().SetRoot(previousRoot);
  }

  // Without the cache, `cache` stays null, and OwnedFromStart and ExpectNewPlayer, which read
  // through it, must not be called.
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
  std::vector<int32_t> OwnedFromStart() const {
    std::vector<int32_t> ids;
    for (const auto& [id, row] : cache->ItemsShopData())
      if (row->OWNED_FROM_START) ids.push_back(row->ID);
    return ids;
  }
  // Memory and file differ on purpose: the cache holds the unlocked levels and starting skins,
  // while the file holds a default record and a newline.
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

}  // namespace vntest
