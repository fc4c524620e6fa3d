#pragma once
#include <functional>
#include <memory>
#include <string>

#include "player/user_profile.h"
#include "ui/singleton_mono_awake.h"

class MCache;

namespace vn {
class IRealtimeDatabase;
}

/// The player's progress on the device and in the cloud. The profile file "/UserProfile.data" in the
/// persistent folder is loaded into the player state (MCache::userData) when the manager starts and
/// written back, whole and atomically, whenever the application is paused or quits. After the sign-ins, the
/// record is synchronised with the realtime database (setting DATABASE_URL) at "up/<player id>".
///
/// A file or cloud record that cannot be read as a profile is set aside (kept in the persistent folder,
/// with a log line), so the game never starts without a player state and nothing is overwritten unseen.
class UserProfileManager : public SingletonMonoAwake<UserProfileManager> {
  VN_COMPONENT(UserProfileManager, SingletonMonoAwake<UserProfileManager>)

  UserProfile userProfileLocal;  ///< the record held
  std::string TempFilePath;      ///< the profile file, set at start
  bool DoneInit = false;         ///< the file has been loaded into the player state
  bool DoneAuth = false;         ///< the anonymous sign-in to the hosted services has finished
  bool isAuth = false;           ///< that sign-in succeeded
  /// The database root; set once the hosted services are ready (DelayStart).
  std::shared_ptr<vn::IRealtimeDatabase> reference;
  std::function<void()> OnSyncUserProfile;  ///< not used

  /// Starts the sync routine: once both sign-ins are through, reads the cloud record of the signed-in
  /// player and lets the phone or the cloud win (automatic syncs: the cloud; manual ones: the phone).
  void SyncUserProfile(bool isAutoSync);
  /// Reads "up/<userID>" once; the answer goes to LoadUserProfileCallback on the main thread.
  void LoadUserProfile(const std::string& userID, bool isAutoSync);
  /// The sync decision for the record text read from the cloud (empty: the player has no cloud record).
  void LoadUserProfileCallback(const std::string& userID, const std::string& _UserProfileStrRemote, bool isAutoSync);
  /// Writes `_UserProfile` over the player's whole cloud node, in one multi-path update; not awaited.
  void PushUserProfile(const std::string& userID, const UserProfile& _UserProfile);
  /// Shows `record` on the screens: its star count, then the level map's locks, unlocks and completions.
  void UpdateDataLocal(const UserProfile& _UserProfileRemoteCache);
  /// Writes the player state to the profile file (rewritten whole, atomically), holds it as the record and,
  /// when the player is signed in and the database is set up, pushes it.
  void SaveData();
  /// Loads the profile again, as at start.
  void ReInit();
  /// Empties the held record's skins, achievements, gifts and song states and its stars, then saves.
  void ResetData();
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
  /// `text` overlaid onto `record`, checked to load into a player state; false and `error` otherwise
  /// (`record` is then unchanged).
  static bool ReadRecord(const std::string& text, UserProfile& record, std::string& error);
  /// Every level unlocked, and the skins owned from the start added.
  static void CompleteOwnedContent(MCache& cache);
  static void ShowOwnedContent();
  bool WriteFile(const UserProfile& record);
  /// True when the player is signed in to the game services and the database is set up.
  bool CanPush() const;
  /// The player's id is used in a database path only when it is a valid key.
  static bool UsableId(const std::string& userID);
  /// Keeps a cloud record that is not a profile in the persistent folder, beside the profile file.
  void SetAsideCloudRecord(const std::string& text, const std::string& reason);
  vn::Routine DelayStart();
  vn::Routine SyncRoutine(bool isAutoSync);
  vn::Routine RefreshLater(UserProfile record);
};
