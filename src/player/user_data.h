#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class UserProfile;

/// The player's progress as the running game sees it. One instance lives in the resource cache
/// (MCache::userData); it is filled from the profile record at start-up and whenever the cloud copy wins a
/// sync, and copied back into a record at every save. Main thread only.
///
/// The lists may hold repeats while the game runs (some writers append without a test); readers test
/// membership only. Loading and saving remove the repeats.
class UserData {
 public:
  int32_t Id() const { return id; }
  void SetId(int32_t value) { id = value; }
  int32_t IdSkinSelected() const { return idSkinSelected; }
  void SetIdSkinSelected(int32_t value) { idSkinSelected = value; }

  std::vector<int32_t>& IdSkinsUnlock() { return idSkins; }
  const std::vector<int32_t>& IdSkinsUnlock() const { return idSkins; }
  void SetIdSkinsUnlock(std::vector<int32_t> value) { idSkins = std::move(value); }
  std::vector<int32_t>& IdLevelsUnlocked() { return idLevelsUnlocked; }
  const std::vector<int32_t>& IdLevelsUnlocked() const { return idLevelsUnlocked; }
  void SetIdLevelsUnlocked(std::vector<int32_t> value) { idLevelsUnlocked = std::move(value); }
  std::vector<int32_t>& IdLevelsComplete() { return idLevelsComplete; }
  const std::vector<int32_t>& IdLevelsComplete() const { return idLevelsComplete; }
  void SetIdLevelsComplete(std::vector<int32_t> value) { idLevelsComplete = std::move(value); }
  std::vector<int32_t>& IdAchiementDoned() { return idAchiementDoned; }
  const std::vector<int32_t>& IdAchiementDoned() const { return idAchiementDoned; }
  void SetIdAchiementDoned(std::vector<int32_t> value) { idAchiementDoned = std::move(value); }
  std::vector<int32_t>& LevelsUnlockSpecialId() { return levelsUnlockSpecialId; }
  const std::vector<int32_t>& LevelsUnlockSpecialId() const { return levelsUnlockSpecialId; }
  void SetLevelsUnlockSpecialId(std::vector<int32_t> value) { levelsUnlockSpecialId = std::move(value); }
  std::vector<int32_t>& LevelsCompleteSpecialId() { return levelsCompleteSpecialId; }
  const std::vector<int32_t>& LevelsCompleteSpecialId() const { return levelsCompleteSpecialId; }
  void SetLevelsCompleteSpecialId(std::vector<int32_t> value) { levelsCompleteSpecialId = std::move(value); }
  std::vector<int32_t>& PlayerUnlockLevel() { return playerUnlockLevel; }
  const std::vector<int32_t>& PlayerUnlockLevel() const { return playerUnlockLevel; }
  void SetPlayerUnlockLevel(std::vector<int32_t> value) { playerUnlockLevel = std::move(value); }

  int32_t StarNumber() const { return starNumber; }
  void SetStarNumber(int32_t value) { starNumber = value; }
  /// The three skill counts never go below 0 through their setters.
  int32_t HintSkillNumber() const { return hintSkillNumber; }
  void SetHintSkillNumber(int32_t value) { hintSkillNumber = value < 0 ? 0 : value; }
  int32_t ShadowBallSkillNumber() const { return shadowBallSkillNumber; }
  void SetShadowBallSkillNumber(int32_t value) { shadowBallSkillNumber = value < 0 ? 0 : value; }
  int32_t SkipTurnSkillNumber() const { return skipSkillNumber; }
  void SetSkipTurnSkillNumber(int32_t value) { skipSkillNumber = value < 0 ? 0 : value; }

  int32_t Win_WithOut_Rivive_Number() const { return win_WithOut_Rivive_Number; }
  void SetWin_WithOut_Rivive_Number(int32_t value) { win_WithOut_Rivive_Number = value; }
  int32_t ID_Level_win_WithOut_Rivive() const { return iD_Level_win_WithOut_Rivive; }
  void SetID_Level_win_WithOut_Rivive(int32_t value) { iD_Level_win_WithOut_Rivive = value; }
  int32_t ID_Level_Win_World() const { return iD_Level_Win_World; }
  void SetID_Level_Win_World(int32_t value) { iD_Level_Win_World = value; }

  /// World index -> rewarded videos watched towards opening that special world.
  std::map<int32_t, int32_t>& WolrdAds() { return worldAds; }
  const std::map<int32_t, int32_t>& WolrdAds() const { return worldAds; }
  void SetWolrdAds(std::map<int32_t, int32_t> value) { worldAds = std::move(value); }
  /// World index -> current run of consecutive wins in that world.
  std::map<int32_t, int32_t>& AchievementWin_World() { return achievementWin_World; }
  const std::map<int32_t, int32_t>& AchievementWin_World() const { return achievementWin_World; }
  void SetAchievementWin_World(std::map<int32_t, int32_t> value) { achievementWin_World = std::move(value); }

  bool IsFbShared() const { return isFbShared; }
  void SetIsFbShared(bool value) { isFbShared = value; }
  bool IsRated() const { return isRated; }
  void SetIsRated(bool value) { isRated = value; }

  /// Replaces the whole state by the record's content (numbers copied as they are, without clamping).
  /// `idSkinSelected` and `iD_Level_Win_World` are left alone. Throws std::invalid_argument on a list
  /// element that is not a decimal integer, a map entry that is not "key,value", or a map key given twice;
  /// the state is then loaded up to the bad element, so callers keep a copy when they need to go back.
  void ToUserData(const UserProfile& userProfile);

  /// A new list of the elements of `origi` without repeats, each at its first position.
  static std::vector<int32_t> Distinct(const std::vector<int32_t>& origi);

  bool operator==(const UserData&) const = default;

 private:
  int32_t id = 0;
  int32_t idSkinSelected = 0;
  std::vector<int32_t> idSkins;
  std::vector<int32_t> idLevelsUnlocked;
  std::vector<int32_t> idLevelsComplete;
  std::vector<int32_t> idAchiementDoned;
  std::vector<int32_t> levelsUnlockSpecialId;
  std::vector<int32_t> levelsCompleteSpecialId;
  std::vector<int32_t> playerUnlockLevel;
  int32_t starNumber = 0;
  int32_t hintSkillNumber = 0;
  int32_t shadowBallSkillNumber = 0;
  int32_t skipSkillNumber = 0;
  int32_t win_WithOut_Rivive_Number = 0;
  int32_t iD_Level_win_WithOut_Rivive = 0;
  int32_t iD_Level_Win_World = 0;
  std::map<int32_t, int32_t> worldAds;
  std::map<int32_t, int32_t> achievementWin_World;
  bool isFbShared = false;
  bool isRated = false;
};
