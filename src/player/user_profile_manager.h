#pragma once
#include <string>

#include "player/user_profile.h"
#include "ui/singleton_mono_awake.h"

class MCache;

/// The player's progress on the device: the profile file "/UserProfile.data" in the persistent folder is
/// loaded into the player state (MCache::userData) when the manager starts and written back, whole and
/// atomically, whenever the application is paused or quits.
///
/// A file that cannot be read as a profile is set aside (kept next to it, with a log line) and a new
/// profile is started, so the game never starts without a player state and nothing is overwritten.
/// The cloud copy is not part of this build: SyncUserProfile only says so, and saves stay on the device.
class UserProfileManager : public SingletonMonoAwake<UserProfileManager> {
  VN_COMPONENT(UserProfileManager, SingletonMonoAwake<UserProfileManager>)

  UserProfile userProfileLocal;  ///< the record held
  std::string TempFilePath;      ///< the profile file, set at start
  bool DoneInit = false;         ///< the file has been loaded into the player state
  bool DoneAuth = false;         ///< the sign-in to the hosted services has finished
  bool isAuth = false;           ///< that sign-in succeeded

  /// Would bring the cloud copy and the device's together; there is no cloud database in this build, so
  /// it logs that and changes nothing.
  void SyncUserProfile(bool isAutoSync);
  /// Shows `record` on the screens: its star count, then the level map's locks, unlocks and completions.
  void UpdateDataLocal(const UserProfile& record);
  /// Writes the player state to the profile file (rewritten whole, atomically) and holds it as the record.
  void SaveData();
  /// Loads the profile again, as at start.
  void ReInit();
  void UnLockSkin(const std::string& _skinID);
  void UnLockAchievement(const std::string& _AchievementID);
  void UnLockGift(const std::string& _giftID, const std::string& value);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  /// Start steps: read or create the file, load the player state, show it, start DelayStart.
  void StartUp();
  /// The file's record when it holds a valid one; otherwise the file is set aside and a new record made.
  UserProfile ReadOrCreate();
  /// True when `record` loads into the player state; the state is not touched either way.
  static bool Loads(const UserProfile& record, std::string& error);
  /// Every level unlocked, and the skins owned from the start added.
  static void CompleteOwnedContent(MCache& cache);
  static void ShowOwnedContent();
  bool WriteFile(const UserProfile& record);
  vn::Routine DelayStart();
};
