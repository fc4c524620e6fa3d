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
#include "platform/services/database_key.h"
#include "platform/services/i_realtime_database.h"
#include "platform/services/realtime_database_factory.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "player/cloud_user_profile.h"
#include "player/user_data.h"
#include "services/google_play_game_manager.h"
#include "services/tracking_log.h"
#include "ui/skin_item_controller.h"

namespace {

constexpr const char* CLOUD_ROOT = "up/";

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

GooglePlayGameManager* SignedInGames() {
  GooglePlayGameManager* games = GooglePlayGameManager::InstanceOrNull();
  return games && games->isAuthenticated ? games : nullptr;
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
  TempFilePath = vn::PersistentData::Path() + "/UserProfile.data";
  vn::Log::Info("TempFilePath ==> " + vn::QuoteForLog(TempFilePath, 4096));
  MCache* cache = MCache::Instance();
  if (!cache) {
    // The player state lives in the cache; loading into nothing would mark a profile loaded that is not.
    vn::Log::Error("UserProfileManager: no resource cache holds the player state; the profile is not loaded");
    return;
  }
  vn::AtomicFile::RemoveStaleTemporaries(TempFilePath);
  userProfileLocal = ReadOrCreate();
  cache->userData.ToUserData(userProfileLocal);  // checked by ReadOrCreate: it does not throw here
  CompleteOwnedContent(*cache);
  UpdateDataLocal(userProfileLocal);
  ShowOwnedContent();
  DoneInit = true;
  StartCoroutine(DelayStart());
}

bool UserProfileManager::ReadRecord(const std::string& text, UserProfile& record, std::string& error) {
  try {
    if (vn::JsonNestsDeeperThan(text)) throw std::invalid_argument("the profile text nests too deeply");
    UserProfile next = record;
    next.FromJsonOverlay(text);
    UserData scratch;  // a record that does not load would leave the real state half loaded
    scratch.ToUserData(next);
    record = std::move(next);
    return true;
  } catch (const std::invalid_argument& e) {
    error = e.what();
    return false;
  }
}

UserProfile UserProfileManager::ReadOrCreate() {
  if (vn::AtomicFile::Exists(TempFilePath)) {
    std::string text, error;
    if (!vn::AtomicFile::ReadFile(TempFilePath, text, &error)) {
      // Unreadable (a folder, no permission): keep whatever is there and play on a new record in memory.
      vn::Log::Error("UserProfileManager: cannot read the profile (" + vn::QuoteForLog(error, 400) +
                     "); playing on a new profile that is saved when the file can be written");
      return UserProfile{};
    }
    UserProfile record = userProfileLocal;
    if (ReadRecord(text.substr(0, text.find('\n')), record, error)) return record;
    if (vn::AtomicFile::SetAside(TempFilePath, error, "started a new profile").empty()) {
      // Not moved: the bad file stays where it is and is not overwritten until the player saves.
      return UserProfile{};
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
  // The world cards need nothing here: filling a card hides its top area, and every card is filled as the map
  // is built.
}

void UserProfileManager::UpdateDataLocal(const UserProfile& _UserProfileRemoteCache) {
  const UserProfile& record = _UserProfileRemoteCache;
  GameController* game = GameController::Instance();
  MCache* cache = MCache::Instance();
  if (!game) return;
  game->UpdateShowStar(record.TotalStar);
  const int levelItems = cache ? static_cast<int>(cache->LevelsUI().size()) : 0;
  for (int level = 1; level <= levelItems; ++level) game->ReShowLockLevel(level);
  ForEachId(record.LevelsUnlockId, [game](int id) { game->ReUpdateUnlockLevel(id); });
  ForEachId(record.LevelsCompleteId, [game](int id) { game->ReUpdateLevelComplete(id); });
  // A skin the record owns shows as owned in a shop that is already built (a cloud record may bring it).
  if (cache)
    ForEachId(record.SkinUnlockedId, [cache](int id) {
      auto item = cache->SkinItemsUI().find(id);
      if (item != cache->SkinItemsUI().end() && item->second) item->second->UnlockSkin();
    });
}

bool UserProfileManager::WriteFile(const UserProfile& record) {
  std::string error;
  if (vn::AtomicFile::WriteAtomic(TempFilePath, record.ToJson() + "\n", &error)) return true;
  vn::Log::Error("UserProfileManager: profile not written, the previous file is kept: " + vn::QuoteForLog(error, 400));
  return false;
}

bool UserProfileManager::CanPush() const { return reference && SignedInGames(); }

bool UserProfileManager::UsableId(const std::string& userID) {
  std::string why;
  if (vn::DatabaseKey::IsValid(userID, &why)) return true;
  vn::Log::Error("UserProfileManager: the player id " + vn::QuoteForLog(userID) + " cannot name a database record (" +
                 why + "); cloud sync is off for this player");
  return false;
}

void UserProfileManager::SaveData() {
  if (TempFilePath.empty()) return;
  MCache* cache = MCache::Instance();
  if (!cache || !DoneInit) {
    // Saving an unloaded state would overwrite the player's file with an empty profile.
    vn::Log::Warning("UserProfileManager: the profile was not loaded, so it is not saved");
    return;
  }
  UserProfile record;
  record.ToUserProfile(cache->userData);
  userProfileLocal = record;
  WriteFile(userProfileLocal);
  if (CanPush()) PushUserProfile(SignedInGames()->userID, userProfileLocal);
}

void UserProfileManager::ResetData() {
  userProfileLocal.SkinUnlockedId.clear();
  userProfileLocal.AchievementDoneId.clear();
  userProfileLocal.GiftReceivedId.clear();
  userProfileLocal.dictSongStatus.clear();
  userProfileLocal.TotalStar = 0;
  SaveData();  // rebuilds the held record from the player state, and pushes it when signed in
}

void UserProfileManager::SyncUserProfile(bool isAutoSync) { StartCoroutine(SyncRoutine(isAutoSync)); }

vn::Routine UserProfileManager::SyncRoutine(bool isAutoSync) {
  co_await vn::WaitUntil([this] { return DoneAuth; });
  co_await vn::NextFrame();
  if (!isAuth) co_return;
  GooglePlayGameManager* games = GooglePlayGameManager::InstanceOrNull();
  if (!games) co_return;
  if (!games->DoneInit) {
    vn::Ref<GooglePlayGameManager> ref(games);
    co_await vn::WaitUntil([ref] {
      GooglePlayGameManager* g = ref.Get();
      return !g || g->DoneInit;
    });
    co_await vn::NextFrame();
    games = ref.Get();
    if (!games) co_return;
  }
  if (games->isAuthenticated) LoadUserProfile(games->userID, isAutoSync);
}

void UserProfileManager::LoadUserProfile(const std::string& userID, bool isAutoSync) {
  if (!reference || !UsableId(userID)) return;
  vn::Ref<UserProfileManager> self(this);
  reference->Get(CLOUD_ROOT + userID, [self, userID, isAutoSync](vn::IRealtimeDatabase::ReadResult result) {
    UserProfileManager* manager = self.Get();
    if (!manager) return;
    if (!result.ok) {
      vn::Log::Error("LoadUserProfile IEnumerator error " + result.error);
      return;
    }
    std::string remote;
    const nlohmann::json& node = result.value;
    if (node.is_object() && !node.empty()) {
      auto data = node.find("data");
      if (data != node.end() && data->is_string()) {
        remote = data->get<std::string>();
      } else {
        // Not a record this game wrote: kept on the device, and the phone's record takes its place.
        manager->SetAsideCloudRecord(node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                     "the cloud node holds no record text under \"data\"");
      }
    } else if (!node.is_null() && !node.is_object()) {
      manager->SetAsideCloudRecord(node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                   "the cloud node is not an object");
    }
    manager->LoadUserProfileCallback(userID, remote, isAutoSync);
  });
}

void UserProfileManager::LoadUserProfileCallback(const std::string& userID, const std::string& _UserProfileStrRemote,
                                                 bool isAutoSync) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  const std::string& remoteText = _UserProfileStrRemote;
  if (!remoteText.empty() && isAutoSync) {
    UserProfile cloud;
    std::string error;
    if (ReadRecord(remoteText, cloud, error)) {
      // The cloud wins, but what this device won while offline stays: skins, completions, achievements, stars.
      UserProfile phone;
      phone.ToUserProfile(cache->userData);
      cloud.KeepProgressOf(phone);
      cache->userData.ToUserData(cloud);
      CompleteOwnedContent(*cache);
      userProfileLocal = cloud;
      WriteFile(cloud);
      StartCoroutine(RefreshLater(cloud));
      return;
    }
    // A cloud record that is not a profile is kept on the device and the phone's record replaces it.
    SetAsideCloudRecord(remoteText, error);
  } else if (!remoteText.empty()) {
    userProfileLocal.ToUserProfile(cache->userData);
    PushUserProfile(userID, userProfileLocal);
    return;
  }
  userProfileLocal.ToUserProfile(cache->userData);
  WriteFile(userProfileLocal);
  PushUserProfile(userID, userProfileLocal);
}

vn::Routine UserProfileManager::RefreshLater(UserProfile record) {
  co_await vn::WaitForSeconds(0.2f);
  UpdateDataLocal(record);
  ShowOwnedContent();
}

void UserProfileManager::PushUserProfile(const std::string& userID, const UserProfile& _UserProfile) {
  if (!reference || !UsableId(userID)) return;
  const cloudUserProfile wrapped(_UserProfile.ToJson());
  // One update at the root: the player's whole node is replaced, so nothing of an older record lingers.
  reference->Update({{"/" + std::string(CLOUD_ROOT) + userID, wrapped.ToMap()}}, [](bool ok, const std::string& error) {
    if (!ok) vn::Log::Warning("UserProfileManager: the profile was not stored in the cloud: " + error);
  });
}

void UserProfileManager::SetAsideCloudRecord(const std::string& text, const std::string& reason) {
  const std::string path = vn::PersistentData::Path() + "/CloudUserProfile.data";
  std::string error;
  if (!vn::AtomicFile::WriteAtomic(path, text + "\n", &error)) {
    vn::Log::Error("UserProfileManager: a cloud record that is not a profile (" + vn::QuoteForLog(reason, 400) +
                   ") could not be kept on the device: " + vn::QuoteForLog(error, 400) + "; the cloud keeps it");
    return;
  }
  vn::AtomicFile::SetAside(path, "cloud record: " + reason, "the phone's record takes its place");
}

vn::Routine UserProfileManager::DelayStart() {
  co_await vn::WaitUntil([] {
    TrackingLog* log = TrackingLog::InstanceOrNull();
    return log && log->DoneInit;
  });
  co_await vn::NextFrame();
  co_await vn::WaitUntil([this] { return DoneInit; });
  co_await vn::NextFrame();
  TrackingLog* log = TrackingLog::InstanceOrNull();
  // Without the hosted services the database is never set up: DoneAuth stays false and syncs wait.
  if (!log || !log->analyticsReady) co_return;
  vn::FrameLoop* loop = Loop();
  if (!loop) co_return;
  // A re-initialisation keeps the database it has: a second client of the same file would load it while
  // the first may still be writing, and the first's last update would be lost.
  std::string why;
  if (!reference) {
    const std::string url = vn::Settings::Instance().GetString(
        "DATABASE_URL", "file://" + vn::PersistentData::Path() + "/RealtimeDatabase.json");
    reference = vn::RealtimeDatabaseFactory::Open(url, loop->mainThread(), &why);
  }
  if (!reference) {
    vn::Log::Error("UserProfileManager: no realtime database (" + why + "); the profile stays on this device");
    DoneAuth = true;  // syncs end at once instead of waiting for a sign-in that cannot come
    co_return;
  }
  vn::Ref<UserProfileManager> self(this);
  reference->SignInAnonymously([self](bool ok, const std::string& error) {
    UserProfileManager* manager = self.Get();
    if (!manager) return;
    if (!ok) vn::Log::Warning("UserProfileManager: anonymous sign-in to the database failed: " + error);
    manager->isAuth = ok;
    manager->DoneAuth = true;
  });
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
