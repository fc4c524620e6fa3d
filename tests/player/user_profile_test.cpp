/*
 * Pins the JSON form of the profile record and the rules for moving data through it: laying text
 * over a record, filling it from the player state, adding up song stars and merging two records.
 * The tests work on plain objects, without a scene or files. Text from ToJson must load back to an
 * equal record, and text that is refused must change nothing.
 */
#include "player/user_profile.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/user_data.h"

namespace {

using Ints = std::vector<int32_t>;

TEST(UserProfileTest, NewRecordJsonHasEveryKeyInOrderWithoutWhiteSpace) {
  // The whole text is compared, so a renamed key, a changed default or a moved field fails here.
  const std::string expected =
      R"({"Version":0,"SkinUnlockedId":["1"],"LevelsUnlockId":["1"],"LevelsCompleteId":[],"AchievementDoneId":[],)"
      R"("GiftReceivedId":[],"WorldAds":["2,0","5,0","8,0","11,0","14,0","17,0"],"LevelsUnlockSpecialId":[],)"
      R"("LevelsCompleteSpecialId":[],"AchievementWin_World":["0,0","1,0","2,0","3,0","4,0","5,0","6,0","7,0",)"
      R"("8,0","9,0","10,0","11,0","12,0","13,0","14,0","15,0","16,0","17,0","18,0","19,0"],"PlayerUnlockLevel":[],)"
      R"("dictSongStatus":[],"TotalStar":0,"IdSkinSelected":1,"NumberHint":5,"NumberShadow":5,"NumberSkipBall":5,)"
      R"("Win_WithOut_Rivive_Number":0,"ID_Level_Win_WithOut_Rivive":1,"ID_Level_Win_World":1,"IsFbShared":false,)"
      R"("IsRated":false})";
  EXPECT_EQ(UserProfile().ToJson(), expected);
}

TEST(UserProfileTest, ReadingOverlaysPresentKeysOnly) {
  UserProfile record;
  // Set to values other than the defaults, so a field that was kept can be told from one that was
  // reset.
  record.TotalStar = 12;
  record.LevelsCompleteId = {"1", "2"};
  record.FromJsonOverlay(
      R"({"LevelsCompleteId":["7"],"NumberHint":2,"IsRated":true,"NoSuchField":[1,2],)"
      R"("dictSongStatus":[{"Order":3,"isUnLock":true,"star":2}]})");
  EXPECT_EQ(record.LevelsCompleteId, (std::vector<std::string>{"7"}));  // replaced wholesale
  EXPECT_EQ(record.NumberHint, 2);
  EXPECT_TRUE(record.IsRated);
  EXPECT_EQ(record.TotalStar, 12);  // absent: kept
  EXPECT_EQ(record.NumberShadow, 5);
  ASSERT_EQ(record.dictSongStatus.size(), 1u);
  EXPECT_EQ(record.dictSongStatus[0].Order, 3);
  EXPECT_TRUE(record.dictSongStatus[0].isUnLock);
  EXPECT_EQ(record.dictSongStatus[0].star, 2);

  // The unknown key is not part of the record, and the fields laid over it, songs included, must
  // survive being written and read into a new record.
  UserProfile copy;
  copy.FromJsonOverlay(record.ToJson());
  EXPECT_EQ(copy, record);
}

TEST(UserProfileTest, BadTextRaisesAndLeavesTheRecordAsItWas) {
  // Under a key the record does not know: accepted whole before, now refused before parsing.
  const std::string deep = "{\"Later\":" + std::string(1000, '[') + std::string(1000, ']') + "}";
  // The texts fail at different depths: syntax, the outer type, a field's type, its range, or an
  // element inside a list. 4294967296 is 2^32, which would become 0 if it were cut to 32 bits. In
  // the text with NumberHint 9 a good field comes before the bad one, so a reader that assigns as
  // it goes would leave the 9 behind.
  const std::string texts[] = {
      deep,
      "",
      "{\"TotalStar\":",
      "[1,2]",
      R"({"TotalStar":"12"})",
      R"({"TotalStar":1.5})",
      R"({"TotalStar":4294967296})",
      R"({"IsRated":1})",
      R"({"SkinUnlockedId":[1]})",
      R"({"NumberHint":9,"WorldAds":"2,0"})",
      R"({"dictSongStatus":[{"star":"x"}]})",
  };
  for (const std::string& text : texts) {
    // A new record for each text keeps one failure from hiding another. Its 3 stars appear in none
    // of the texts, so any change to them shows.
    UserProfile record;
    record.TotalStar = 3;
    const UserProfile before = record;
    EXPECT_THROW(record.FromJsonOverlay(text), std::invalid_argument) << text;
    EXPECT_EQ(record, before) << text;
  }
}

TEST(UserProfileTest, TotalStarSaturatesInsteadOfWrapping) {
  const int32_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
  // Sums are taken in a wider type and then held to the int32_t range. Three times top is
  // 6442450941 and gives top, while top + bottom is 2147483647 - 2147483648 = -1, which fits and
  // stays as it is.
  struct Case {
    std::vector<int32_t> stars;
    int32_t total;
    const char* why;
  } cases[] = {
      {{1, 2, 3}, 6, "plain sum"},
      {{top, 1}, top, "one past the top stays at the top"},
      {{top, top, top}, top, "far past the top"},
      {{bottom, -1}, bottom, "below the bottom"},
      {{top, bottom}, -1, "the wide sum is exact before it is clamped"},
  };
  for (const Case& c : cases) {
    UserProfile record;
    for (int32_t star : c.stars) {
      PlayerSongsInfomation song;
      song.star = star;
      record.dictSongStatus.push_back(song);
    }
    record.UpdateTotalStar();
    EXPECT_EQ(record.TotalStar, c.total) << c.why;
  }
}

TEST(UserProfileTest, SavingTwiceWritesTheSameTextAndDropsRepeatsFromTheState) {
  UserData state;
  // Repeats are put in on purpose, next to each other and apart, to show that both kinds are
  // removed.
  state.SetIdSkinsUnlock({1, 4, 1});
  state.SetIdLevelsUnlocked({1, 2, 2, 3});
  state.SetPlayerUnlockLevel({2, 2});
  state.SetIdAchiementDoned({0});
  state.WolrdAds() = {{2, 1}, {5, 0}};
  state.SetStarNumber(6);

  UserProfile first;
  first.ToUserProfile(state);
  // The copy starts with full lists. If they were not emptied first, its skins would come out as
  // "1","4","1","4".
  UserProfile second = first;  // a held record is refilled in place
  second.ToUserProfile(state);
  EXPECT_EQ(first.ToJson(), second.ToJson());
  EXPECT_EQ(first.SkinUnlockedId, (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(first.TotalStar, 6);
  // ToUserProfile also tidies the state it reads: levels {1, 2, 2, 3} become {1, 2, 3} there too,
  // so callers must expect their state to change.
  EXPECT_EQ(state.IdLevelsUnlocked(), (Ints{1, 2, 3}));
  EXPECT_EQ(state.PlayerUnlockLevel(), (Ints{2}));
}

TEST(UserProfileTest, KeepingTheProgressOfAnotherRecordUnitesItsWinsAndNeverLowersTheStars) {
  using Texts = std::vector<std::string>;
  // The stars expected are the largest of both star counts and the number of levels after the
  // merge. The third case gives max(0, 1, 4) = 4, the first max(5, 12, 3) = 12.
  struct Case {
    int32_t stars, otherStars;
    Texts levels, otherLevels;
    int32_t expectStars;
    Texts expectLevels;
    const char* why;
  };
  const Case cases[] = {
      {5, 12, {"1", "2"}, {"1", "2", "3"}, 12, {"1", "2", "3"}, "the other's stars are more"},
      {9, 2, {"4"}, {"1"}, 9, {"4", "1"}, "this record's stars are more; its order comes first"},
      {0, 1, {"1", "2"}, {"3", "4"}, 4, {"1", "2", "3", "4"}, "at least one star per completed level"},
      {3, 3, {"1", "2", "3"}, {}, 3, {"1", "2", "3"}, "nothing to keep"},
  };
  for (const Case& c : cases) {
    UserProfile record, other;
    record.TotalStar = c.stars;
    record.LevelsCompleteId = c.levels;
    record.NumberHint = 2;
    record.SkinUnlockedId = {"1", "5"};
    other.TotalStar = c.otherStars;
    other.LevelsCompleteId = c.otherLevels;
    // Higher than the record's own 2, so taking the larger value here would be noticed: hints are
    // not progress and are not merged.
    other.NumberHint = 9;
    other.SkinUnlockedId = {"7", "1"};
    other.AchievementDoneId = {"3"};
    record.KeepProgressOf(other);
    EXPECT_EQ(record.TotalStar, c.expectStars) << c.why;
    EXPECT_EQ(record.LevelsCompleteId, c.expectLevels) << c.why;
    // "1" is already held and is not added again; "7" goes behind the record's own entries.
    EXPECT_EQ(record.SkinUnlockedId, (Texts{"1", "5", "7"})) << c.why;
    EXPECT_EQ(record.AchievementDoneId, Texts{"3"}) << c.why;
    EXPECT_EQ(record.NumberHint, 2) << "other fields stay";
  }
}

}  // namespace
