#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/player_songs_infomation.h"

class UserData;

/// The player's progress as it is stored: in the profile file and in the cloud record. Plain data; the
/// running game works on UserData and converts at load (UserData::ToUserData) and save (ToUserProfile).
///
/// JSON form: one object, keys exactly the field names below in this order, no white space; lists of ids
/// as arrays of decimal texts, map entries as "key,value" texts.
class UserProfile {
 public:
  int32_t Version = 0;  ///< loaded into UserData::Id; a saved record always has 0
  std::vector<std::string> SkinUnlockedId{"1"};
  std::vector<std::string> LevelsUnlockId{"1"};
  std::vector<std::string> LevelsCompleteId;
  std::vector<std::string> AchievementDoneId;
  std::vector<std::string> GiftReceivedId;  ///< not part of the player state
  std::vector<std::string> WorldAds{"2,0", "5,0", "8,0", "11,0", "14,0", "17,0"};
  std::vector<std::string> LevelsUnlockSpecialId;
  std::vector<std::string> LevelsCompleteSpecialId;
  std::vector<std::string> AchievementWin_World = DefaultAchievementWinWorld();
  std::vector<std::string> PlayerUnlockLevel;
  std::vector<PlayerSongsInfomation> dictSongStatus;  ///< not filled by the game
  int32_t TotalStar = 0;
  int32_t IdSkinSelected = 1;
  int32_t NumberHint = 5;
  int32_t NumberShadow = 5;
  int32_t NumberSkipBall = 5;
  int32_t Win_WithOut_Rivive_Number = 0;
  int32_t ID_Level_Win_WithOut_Rivive = 1;
  int32_t ID_Level_Win_World = 1;
  bool IsFbShared = false;
  bool IsRated = false;

  /// TotalStar = the sum of `star` over dictSongStatus, held to the int32 range rather than wrapping.
  void UpdateTotalStar();

  /// Fills this record from the player state. The state's skin, level-complete, level-unlock and
  /// player-unlock lists are first replaced by their repeat-free copies. Version and dictSongStatus stay.
  void ToUserProfile(UserData& userData);

  /// Keeps the progress of `other` that this record lacks: its owned skins, completed levels and done
  /// achievements are appended (this record's order first), and TotalStar becomes the larger of the two
  /// and never less than the number of completed levels. Every other field stays as it is. Used when the
  /// cloud record wins a sync, so that wins made on this device while offline are not lost.
  void KeepProgressOf(const UserProfile& other);

  std::string ToJson() const;
  /// Applies `text` onto this record: keys present replace their field (lists wholesale), absent keys leave
  /// it, unknown keys are ignored. Throws std::invalid_argument when the text is not a JSON object or a
  /// known key holds a value of the wrong type; the record is then left exactly as it was.
  void FromJsonOverlay(const std::string& text);

  bool operator==(const UserProfile&) const = default;

 private:
  static std::vector<std::string> DefaultAchievementWinWorld();
};
