/*
 * Checks how UserData::ToUserData turns a stored UserProfile into the player state: string lists
 * become integer lists without repeats, "key,value" strings become maps, and counters are copied.
 * Each test fills a record, loads it into a state and reads the result through the accessors. One
 * test sends the state back through ToUserProfile, and the last expects std::invalid_argument for
 * content that can't be converted. Everything happens in memory, with no scene or file.
 */
#include "player/user_data.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/user_profile.h"

namespace {

using Ints = std::vector<int32_t>;

TEST(UserDataTest, LoadingDropsRepeatsKeepingFirstPositions) {
  UserProfile record;
  record.SkinUnlockedId = {"1", "3", "1", "2", "3"};
  record.LevelsCompleteId = {"5", "5"};
  UserData state;
  state.ToUserData(record);
  // The order is that of first appearance, not sorted: 1, 3, 1, 2, 3 keeps 1 and 3, skips the
  // second 1, adds 2 and skips the second 3.
  EXPECT_EQ(state.IdSkinsUnlock(), (Ints{1, 3, 2}));
  EXPECT_EQ(state.IdLevelsComplete(), (Ints{5}));
  EXPECT_EQ(UserData::Distinct({4, 4, 1, 4, 2, 1}), (Ints{4, 1, 2}));
}

TEST(UserDataTest, SkillSettersClampAtZeroButLoadingCopiesAsStored) {
  // Member-function pointers let one loop run the same checks on three setter and getter pairs;
  // the name tells which pair failed.
  struct Setter {
    const char* name;
    void (UserData::*set)(int32_t);
    int32_t (UserData::*get)() const;
  };
  const Setter setters[] = {
      {"hint", &UserData::SetHintSkillNumber, &UserData::HintSkillNumber},
      {"shadow", &UserData::SetShadowBallSkillNumber, &UserData::ShadowBallSkillNumber},
      {"skip", &UserData::SetSkipTurnSkillNumber, &UserData::SkipTurnSkillNumber},
  };
  for (const Setter& s : setters) {
    UserData state;
    (state.*s.set)(-3);
    EXPECT_EQ((state.*s.get)(), 0) << s.name;
    (state.*s.set)(4);
    // A valid value after the clamped one shows that -3 left nothing behind that affects later
    // calls.
    EXPECT_EQ((state.*s.get)(), 4) << s.name;
  }

  UserProfile record;
  // Three different negative values, so that two counters swapped during loading would fail the
  // test.
  record.NumberHint = -3;
  record.NumberShadow = -1;
  record.NumberSkipBall = -7;
  UserData state;
  state.ToUserData(record);
  EXPECT_EQ(state.HintSkillNumber(), -3);
  EXPECT_EQ(state.ShadowBallSkillNumber(), -1);
  EXPECT_EQ(state.SkipTurnSkillNumber(), -7);
}

TEST(UserDataTest, WorldAdsPairLoadsAndSavesBackTheSameEntry) {
  UserProfile record;
  record.WorldAds = {"2,3", "5,0"};
  UserData state;
  state.ToUserData(record);
  EXPECT_EQ(state.WolrdAds().at(2), 3);
  EXPECT_EQ(state.WolrdAds().at(5), 0);
  EXPECT_EQ(state.AchievementWin_World().size(), 20u);  // from the new record's 20 entries

  UserProfile saved;
  saved.ToUserProfile(state);
  // The new record starts with its own default entries, so finding just these two shows that
  // saving replaces the list instead of adding to it.
  EXPECT_EQ(saved.WorldAds, (std::vector<std::string>{"2,3", "5,0"}));
}

TEST(UserDataTest, LoadingTwiceFromOneRecordGivesTheSameState) {
  UserProfile record;
  record.Version = 4;
  record.LevelsUnlockId = {"1", "2", "3"};
  record.PlayerUnlockLevel = {"2", "3"};
  record.AchievementDoneId = {"0"};
  record.LevelsUnlockSpecialId = {"21"};
  record.LevelsCompleteSpecialId = {"21"};
  record.TotalStar = 9;
  record.IsRated = true;
  UserData state;
  state.ToUserData(record);
  // The copy is taken between the loads, so anything the second load appends or accumulates makes
  // the two states differ.
  UserData once = state;
  state.ToUserData(record);
  EXPECT_EQ(state, once);
  EXPECT_EQ(state.PlayerUnlockLevel(), (Ints{2, 3}));
  EXPECT_EQ(state.Id(), 4);
  EXPECT_EQ(state.StarNumber(), 9);
}

TEST(UserDataTest, LoadingLeavesTheSelectedSkinAndWinWorldAlone) {
  UserData state;
  // 7 and 33 differ from the record's 2 and 5, so a load that copied either field would be
  // noticed.
  state.SetIdSkinSelected(7);
  state.SetID_Level_Win_World(33);
  UserProfile record;
  record.IdSkinSelected = 2;
  record.ID_Level_Win_World = 5;
  state.ToUserData(record);
  EXPECT_EQ(state.IdSkinSelected(), 7);
  EXPECT_EQ(state.ID_Level_Win_World(), 33);
}

TEST(UserDataTest, PairsReadTheirFirstTwoValuesAsTheAchievementTableDoes) {
  UserProfile record;
  // "2,3,4" gives 2 -> 3 and drops the third value; " 5 , 1" gives 5 -> 1 because spaces around a
  // number are accepted.
  record.WorldAds = {"2,3,4", " 5 , 1"};
  record.AchievementWin_World = {"0,2,9"};
  UserData state;
  state.ToUserData(record);
  EXPECT_EQ(state.WolrdAds(), (std::map<int32_t, int32_t>{{2, 3}, {5, 1}}));
  EXPECT_EQ(state.AchievementWin_World(), (std::map<int32_t, int32_t>{{0, 2}}));
}

TEST(UserDataTest, BadRecordContentRaises) {
  // Each row spoils one list of a new record, so the exception can come from that list alone. A
  // repeated key is refused even where both values agree, as in "0,0" twice. 4294967296 is 2 to
  // the power of 32, too large for an int32_t.
  struct Case {
    const char* why;
    void (*spoil)(UserProfile&);
  };
  const Case cases[] = {
      {"a skin id that is not a number", [](UserProfile& r) { r.SkinUnlockedId = {"1", "x2"}; }},
      {"a level id with trailing text", [](UserProfile& r) { r.LevelsCompleteId = {"3a"}; }},
      {"an id beyond 32 bits", [](UserProfile& r) { r.AchievementDoneId = {"4294967296"}; }},
      {"a world-ads entry without a comma", [](UserProfile& r) { r.WorldAds = {"2"}; }},
      {"a world-ads count that is not a number", [](UserProfile& r) { r.WorldAds = {"2,a"}; }},
      {"a world-ads key given twice", [](UserProfile& r) { r.WorldAds = {"2,0", "2,1"}; }},
      {"a world-run key given twice", [](UserProfile& r) { r.AchievementWin_World = {"0,0", "0,0"}; }},
  };
  for (const Case& c : cases) {
    UserProfile record;
    c.spoil(record);
    UserData state;
    EXPECT_THROW(state.ToUserData(record), std::invalid_argument) << c.why;
  }
}

}  // namespace
