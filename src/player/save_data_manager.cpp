/*
 * Reads and writes the game's settings in the preferences store. Keys() lists the known keys with
 * their types and defaults; GetInt and GetFloat look a key up there and hand its default to the
 * store, while GetBool and SetBool map switches onto ints. Nothing is cached here, so no separate
 * save or reload step is needed between a setter and a getter.
 */
#include "player/save_data_manager.h"

#include <cstdio>

#include "config/config_variables.h"
#include "platform/device/device.h"
#include "platform/storage/preferences.h"

namespace {

vn::Preferences& Store() { return vn::Preferences::Instance(); }

}  // namespace

SaveDataManager& SaveDataManager::Instance() {
  static SaveDataManager instance;
  return instance;
}

bool SaveDataManager::Init() { return true; }

bool SaveDataManager::isCloudSave() const { return GetBool(kCloudSave); }

void SaveDataManager::SetIsCloudSave(bool on) { SetBool(kCloudSave, on); }

// Stricter than GetBool, which accepts anything above 0: a stored 2 reads as off here but would
// read as on there.
bool SaveDataManager::PushNotification() const { return Store().GetInt(kPushNotifi, 1) == 1; }

void SaveDataManager::SetPushNotification(bool on) { SetBool(kPushNotifi, on); }

const std::vector<SaveDataManager::PreferenceKey>& SaveDataManager::Keys() {
  using T = EPreferenceType;
  using C = ConfigVariables;
  // Built once and never changed afterwards, so the pointers that FindKey returns stay valid.
  static const std::vector<PreferenceKey> keys = {
      {kCloudSave, T::BOOL, true, 1},
      {kPushNotifi, T::INT, true, 1},
      {C::SETTING_SOUND, T::BOOL, true, 1},
      {C::SETTING_MUSIC, T::BOOL, true, 1},
      {C::SETTING_VIBRATION, T::BOOL, true, 1},
      {C::SETTING_NOTIFICATION, T::BOOL, true, 1},
      {C::ID_SKIN_SELECTED, T::INT, true, 1},  // the shop's re-selection on opening reads it with 0
      {C::POS_SKIN_SELECTED, T::FLOAT, true, 0},
      {C::CURRENT_LEVEL_DOWNLOADED, T::INT, false, 0},
      {C::IS_RATE_CANCEL, T::BOOL, true, 0},
      {C::USER_OLD, T::BOOL, true, 0},
      {C::DAY_RATE_CANCEL, T::DAY_TEXT, true, 0},
      {FORCE_DOWNLOAD_ASSET_BUNDLE, T::BOOL, true, 0},
      {LocalPushPermissionRequested, T::INT, false, 0},
      {sessionCount, T::INT, false, 0},
      {lastSessionDay, T::DATE_TEXT, false, 0},
      {lastSessionPauseTime, T::DATE_TEXT, false, 0},
  };
  return keys;
}

const SaveDataManager::PreferenceKey* SaveDataManager::FindKey(std::string_view key) {
  for (const auto& k : Keys())
    if (key == k.key) return &k;
  return nullptr;
}

int SaveDataManager::GetInt(const std::string& key) {
  const PreferenceKey* info = FindKey(key);
  // Defaults are held as floats for both number kinds, hence the cast.
  return Store().GetInt(key, info ? static_cast<int>(info->defaultValue) : 0);
}

bool SaveDataManager::GetBool(const std::string& key) { return GetInt(key) > 0; }

void SaveDataManager::SetBool(const std::string& key, bool on) { Store().SetInt(key, on ? 1 : 0); }

float SaveDataManager::GetFloat(const std::string& key) {
  const PreferenceKey* info = FindKey(key);
  return Store().GetFloat(key, info ? info->defaultValue : 0.0f);
}

// The fallback is not stored, so while no day is saved the answer moves on with the date.
std::string SaveDataManager::GetDayRateCancel() {
  vn::LocalTime now = vn::Device::LocalNow();
  return Store().GetString(ConfigVariables::DAY_RATE_CANCEL, MonthDayText(now.month, now.day));
}

void SaveDataManager::SetDayRateCancelToday() {
  vn::LocalTime now = vn::Device::LocalNow();
  Store().SetString(ConfigVariables::DAY_RATE_CANCEL, MonthDayText(now.month, now.day));
}

std::string SaveDataManager::MonthDayText(int month, int day) {
  char text[16];
  // Pads to two digits but does not check the range; snprintf keeps longer numbers within the
  // buffer.
  std::snprintf(text, sizeof text, "%02d/%02d", month, day);
  return text;
}
