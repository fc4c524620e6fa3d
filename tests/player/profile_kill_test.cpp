/*
 * Checks that a profile save interrupted by a kill leaves a whole record on disk. The save
 * callback stamps the star count with a generation number, and the load callback reads that number
 * back, so the helper can tell the previous record from the new one.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "player/full_profile_record.h"
#include "player/profile_manager_fixture.h"
#include "support/kill_during_saves.h"

namespace {

using vntest::FillFullRecord;
using vntest::UserProfileManagerTest;

TEST_F(UserProfileManagerTest, ASaveKilledAtRandomMomentsLeavesThePreviousRecordOrTheNewOneNeverATornOne) {
  UserProfileManager* manager = Start();
  UserData& data = cache->userData;
  FillFullRecord(data);
  auto save = [&](int generation) {
    data.SetStarNumber(generation);
    manager->SaveData();
  };
  // What the next start would load: the file's first line as a whole record, or -1.
  auto load = [&]() -> int {
    std::string text;
    // A complete save ends in a newline, so a file without one counts as torn.
    if (!vn::AtomicFile::ReadFile(ProfilePath(), text) || text.empty() || text.back() != '\n') return -1;
    UserProfile record;
    try {
      record.FromJsonOverlay(text.substr(0, text.find('\n')));
    } catch (const std::invalid_argument&) {
      return -1;
    }
    // The level count must match what FillFullRecord put in, so a record that parses but has lost
    // levels is rejected too.
    return record.LevelsCompleteId.size() == 200 ? record.TotalStar : -1;
  };
  // Gives the first kill a previous record to fall back on.
  save(0);
  const vntest::KillCounts counts = vntest::KillDuringSaves(1000, 4000, 30.0, save, load, 0);
  EXPECT_TRUE(counts.failure.empty()) << counts.failure;
  EXPECT_GE(counts.rounds, 100) << "too few rounds ran in the time given";
  EXPECT_GT(counts.next, 0) << "no kill came late enough for a save to finish: the test proves nothing";
  std::cout << "[ kills    ] " << counts.rounds << " kills: previous record " << counts.previous << ", new record "
            << counts.next << "\n";

  manager->ReInit();  // the next start: tidies what the killed savers left and loads the last record
  EXPECT_EQ(data.StarNumber(), load());
  for (const std::string& name : persistent.folder.List())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "left behind: " << name;
}

}  // namespace
