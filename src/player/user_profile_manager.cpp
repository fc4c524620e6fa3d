/*
 * Loads the profile file into MCache::userData and writes that state back on pause and quit.
 * StartUp reads a record, converts it into the player state, adds the content owned from the
 * start, refreshes the screens and sets DoneInit, which SaveData demands before it writes. Loading
 * goes from record to state and saving from state to record, so userProfileLocal is a copy that
 * SaveData replaces.
 */
#include "player/user_profile_manager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "config/config_variables.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/scene/field_table.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"
#include "player/user_data.h"
#include "services/tracking_log.h"
#include "ui/skin_item_controller.h"

namespace {

// The whole text must be one decimal number: "12" gives 12, while "12a", " 12", "+12", an empty
// text and a number beyond int all fail. `out` is meaningful only on true, since "12a" still
// leaves 12 in it.
bool ParseId(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Each id of `ids` to `show`; ids were checked when the record was loaded, so a bad one is only skipped.
template <class Show>
void ForEachId(const std::vector<std::string>& ids, Show show) {
  for (const std::string& text : ids) {
    int id = 0;
    if (ParseId(text, id)) show(id);
    else vn::Log::Warning("UserProfileManager: id " + vn::QuoteForLog(text) + " is not a number; not shown");
  }
}

}  // namespace

void UserProfileManager::Reflect(vn::FieldTable<UserProfileManager>&) {}
VN_DEFINE_COMPONENT(UserProfileManager)

void UserProfileManager::Start() { StartUp(); }

// The flags drop before StartUp, so if it leaves early for want of a cache, DoneInit stays false
// and SaveData refuses to write.
void UserProfileManager::ReInit() {
  DoneInit = false;
  DoneAuth = false;
  isAuth = false;
  StartUp();
}

void UserProfileManager::StartUp() {
  // Set before the cache test, so that after an early return SaveData gets past its empty-path
  // test and logs why it does not save.
  TempFilePath = vn::PersistentData::Path() + "/UserProfile.data";
  vn::Log::Info("TempFilePath ==> " + vn::QuoteForLog(TempFilePath, 4096));
  MCache* cache = MCache::Instance();
  if (!cache) {
    // The player state lives in the cache; loading into nothing would mark a profile loaded that is not.
    vn::Log::Error("UserProfileManager: no resource cache holds the player state; the profile is not loaded");
    return;
  }
  userProfileLocal = ReadOrCreate();
  cache->userData.ToUserData(userProfileLocal);  // checked by ReadOrCreate: it does not throw here
  // This changes the player state but not userProfileLocal. UpdateDataLocal therefore shows the
  // record as it was read, and ShowOwnedContent must follow it to show the additions over the
  // locks drawn there.
  CompleteOwnedContent(*cache);
  UpdateDataLocal(userProfileLocal);
  ShowOwnedContent();
  DoneInit = true;
  StartCoroutine(DelayStart());
}

// Converts into a scratch UserData, so a record that throws halfway leaves the real player state
// alone. `error` is written only on false.
bool UserProfileManager::Loads(const UserProfile& record, std::string& error) {
  try {
    UserData scratch;
    scratch.ToUserData(record);
    return true;
  } catch (const std::invalid_argument& e) {
    error = e.what();
    return false;
  }
}

// A missing file gives a default record that is written at once. An unreadable file gives a
// default record in memory only. Bad content is set aside first, and the default is written only
// if that move worked.
UserProfile UserProfileManager::ReadOrCreate() {
  if (vn::AtomicFile::Exists(TempFilePath)) {
    std::string text, error;
    if (!vn::AtomicFile::ReadFile(TempFilePath, text, &error)) {
      // Unreadable (a folder, no permission): keep whatever is there and play on a new record in memory.
      vn::Log::Error("UserProfileManager: cannot read the profile (" + vn::QuoteForLog(error, 400) +
                     "); playing on a new profile that is saved when the file can be written");
      return UserProfile{};
    }
    // WriteFile ends the record with a line break, and only the text before the first one is
    // parsed. Without a line break, find gives npos and the whole text is taken. An empty file
    // gives an empty line, which is no JSON object and so is set aside.
    const std::string line = text.substr(0, text.find('\n'));
    // The overlay starts from the held record, so a key absent from the file keeps the held value:
    // at a first start the field default, such as 5 for NumberHint.
    UserProfile record = userProfileLocal;
    try {
      // Tested before the overlay, so text nested too deeply never reaches the parser; throwing
      // sends it down the same path as other bad text.
      if (vn::JsonNestsDeeperThan(line)) throw std::invalid_argument("the profile text nests too deeply");
      record.FromJsonOverlay(line);
      // Well-formed JSON can still hold values that do not convert. Finding that here lets StartUp
      // call ToUserData without a try block.
      if (!Loads(record, error)) throw std::invalid_argument(error);
      return record;
    } catch (const std::invalid_argument& e) {
      if (vn::AtomicFile::SetAside(TempFilePath, e.what()).empty()) {
        // Not moved: the bad file stays where it is and is not overwritten until the player saves.
        return UserProfile{};
      }
    }
  }
  UserProfile record;
  WriteFile(record);
  return record;
}

// The level list is replaced outright: a MAX_LEVEL of 3 gives 1, 2, 3 whatever the file held.
// Skins are merged instead, each added only when missing, so bought skins stay and repeated loads
// add no duplicates.
void UserProfileManager::CompleteOwnedContent(MCache& cache) {
  UserData& data = cache.userData;
  std::vector<int32_t> levels;
  for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) levels.push_back(level);
  data.SetIdLevelsUnlocked(std::move(levels));
  std::vector<int32_t>& skins = data.IdSkinsUnlock();
  for (const auto& [id, row] : cache.ItemsShopData())
    if (row && row->OWNED_FROM_START && std::find(skins.begin(), skins.end(), row->ID) == skins.end())
      skins.push_back(row->ID);
}

void UserProfileManager::ShowOwnedContent() {
  if (GameController* game = GameController::Instance())
    for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) game->ReUpdateUnlockLevel(level);
  MCache* cache = MCache::Instance();
  if (!cache) return;
  for (const auto& [id, row] : cache->ItemsShopData()) {
    if (!row || !row->OWNED_FROM_START) continue;
    auto item = cache->SkinItemsUI().find(row->ID);
    if (item != cache->SkinItemsUI().end() && item->second) item->second->UnlockSkin();
  }
}

// Locks come first, then unlocks, then completions, so the last call for a level is its furthest
// state: an id in both lists gets ReUpdateUnlockLevel and then ReUpdateLevelComplete.
void UserProfileManager::UpdateDataLocal(const UserProfile& record) {
  GameController* game = GameController::Instance();
  MCache* cache = MCache::Instance();
  if (!game) return;
  game->UpdateShowStar(record.TotalStar);
  const int levelItems = cache ? static_cast<int>(cache->LevelsUI().size()) : 0;
  for (int level = 1; level <= levelItems; ++level) game->ReShowLockLevel(level);
  ForEachId(record.LevelsUnlockId, [game](int id) { game->ReUpdateUnlockLevel(id); });
  ForEachId(record.LevelsCompleteId, [game](int id) { game->ReUpdateLevelComplete(id); });
}

bool UserProfileManager::WriteFile(const UserProfile& record) {
  std::string error;
  if (vn::AtomicFile::WriteAtomic(TempFilePath, record.ToJson() + "\n", &error)) return true;
  vn::Log::Error("UserProfileManager: profile not written, the previous file is kept: " + vn::QuoteForLog(error, 400));
  return false;
}

// The path is empty until StartUp has run, so a pause before that returns without a log line.
void UserProfileManager::SaveData() {
  if (TempFilePath.empty()) return;
  MCache* cache = MCache::Instance();
  if (!cache || !DoneInit) {
    // Saving an unloaded state would overwrite the player's file with an empty profile.
    vn::Log::Warning("UserProfileManager: the profile was not loaded, so it is not saved");
    return;
  }
  UserProfile record;
  // This also removes repeats from lists in the player state itself, so a save can change
  // cache->userData.
  record.ToUserProfile(cache->userData);
  userProfileLocal = record;
  WriteFile(userProfileLocal);
}

void UserProfileManager::SyncUserProfile(bool isAutoSync) {
  vn::Log::Info(std::string("SyncUserProfile(") + (isAutoSync ? "auto" : "manual") +
                "): no cloud database in this build; the profile stays in its file on this device");
}

// Both waits poll, and the log is looked up anew each time, so one that appears late is still
// found and one that has gone is not used.
vn::Routine UserProfileManager::DelayStart() {
  co_await vn::WaitUntil([] {
    TrackingLog* log = TrackingLog::InstanceOrNull();
    return log && log->DoneInit;
  });
  co_await vn::NextFrame();
  co_await vn::WaitUntil([this] { return DoneInit; });
  co_await vn::NextFrame();
  // Without a database client the hosted sign-in is never made: DoneAuth stays false and no sync reads
  // or writes a cloud copy.
  if (TrackingLog* log = TrackingLog::InstanceOrNull(); log && log->analyticsReady)
    vn::Log::Info("UserProfileManager: hosted services ready; no cloud database is configured in this build");
}

// Mobile systems may end a paused application without a quit call, so the pause is the dependable
// moment to save.
void UserProfileManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void UserProfileManager::OnApplicationQuit() { SaveData(); }

void UserProfileManager::UnLockSkin(const std::string& _skinID) {
  auto& ids = userProfileLocal.SkinUnlockedId;
  if (std::find(ids.begin(), ids.end(), _skinID) == ids.end()) ids.push_back(_skinID);
}

void UserProfileManager::UnLockAchievement(const std::string& _AchievementID) {
  auto& ids = userProfileLocal.AchievementDoneId;
  if (std::find(ids.begin(), ids.end(), _AchievementID) == ids.end()) ids.push_back(_AchievementID);
}

// `value` is a skin id. It is passed on even when the gift is already listed; UnLockSkin does its
// own duplicate test.
void UserProfileManager::UnLockGift(const std::string& _giftID, const std::string& value) {
  auto& ids = userProfileLocal.GiftReceivedId;
  if (std::find(ids.begin(), ids.end(), _giftID) == ids.end()) ids.push_back(_giftID);
  UnLockSkin(value);
}
