#pragma once
#include <string>
#include <string_view>
#include <vector>

/// The preference keys of the game, with their types and read defaults, and the two switches this class
/// owns. Booleans are stored as ints (1 true, 0 false). Every property reads or writes the store at once.
class SaveDataManager {
 public:
  // Keys owned here.
  static constexpr const char* kCloudSave = "kCloudSave";
  static constexpr const char* kPushNotifi = "kPushNotifi";
  // Keys used directly by other parts of the game and not named in ConfigVariables.
  static constexpr const char* FORCE_DOWNLOAD_ASSET_BUNDLE = "FORCE_DOWNLOAD_ASSET_BUNDLE";
  static constexpr const char* LocalPushPermissionRequested = "LocalPushPermissionRequested";
  static constexpr const char* sessionCount = "sessionCount";
  static constexpr const char* lastSessionDay = "lastSessionDay";
  static constexpr const char* lastSessionPauseTime = "lastSessionPauseTime";

  enum class EPreferenceType {
    INT,
    BOOL,  ///< an int, 1 or 0; "on" means above 0
    FLOAT,
    STRING,
    DAY_TEXT,  ///< "MM/dd"; the default is today
    DATE_TEXT  ///< a date and time as text
  };
  struct PreferenceKey {
    const char* key;
    EPreferenceType type;
    bool hasDefault;  ///< false: readers pass their own (the key is only written, or read where it is set)
    float defaultValue;
  };

  static SaveDataManager& Instance();
  /// Prepares the in-memory state; always succeeds.
  bool Init();

  /// The cloud-save switch of the settings screen (default on).
  bool isCloudSave() const;
  void SetIsCloudSave(bool on);
  /// Daily notifications are scheduled only when this is on: the stored value is exactly 1 (default 1).
  bool PushNotification() const;
  void SetPushNotification(bool on);

  /// Every key the game keeps in the preferences store.
  static const std::vector<PreferenceKey>& Keys();
  /// Null for a key the game does not use.
  static const PreferenceKey* FindKey(std::string_view key);

  /// An int or bool key read with its default from Keys() (0 for a key without one).
  static int GetInt(const std::string& key);
  /// A bool key: on when the stored int is above 0.
  static bool GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool on);
  static float GetFloat(const std::string& key);
  /// "DAY_RATE_CANCEL" as stored, or today's "MM/dd" when absent.
  static std::string GetDayRateCancel();
  static void SetDayRateCancelToday();
  /// "MM/dd" with two digits each, e.g. "03/03" for 3 March.
  static std::string MonthDayText(int month, int day);
};
