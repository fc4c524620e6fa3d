/*
 * Downloads music packs for the loading screen, shows the progress and reports a download that
 * stalls. LoadMusicPack starts a numbered batch, counts cached packs at once and requests the
 * others; each stored arrival moves the batch towards completion. A watch started shortly
 * afterwards polls the completion flag and speaks to the player through the shared notices. The
 * batch number ties progress, watch and completion to the newest call. LoadMusic is the
 * single-pack path, with no batch and no watch.
 */
#include "ui/loading_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "config/m_cache.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/scene/field_table.h"
#include "platform/services/asset_bundle_manager.h"
#include "platform/storage/preferences.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "player/save_data_manager.h"
#include "ui/zefa_game_manager.h"

void LoadingController::Reflect(vn::FieldTable<LoadingController>& f) {
  f.Field("txtPercentPro", &LoadingController::txtPercentPro).Field("txtPercent", &LoadingController::txtPercent);
}
VN_DEFINE_COMPONENT(LoadingController)

LoadingController::StallNotices& LoadingController::Notices() {
  static StallNotices notices;
  return notices;
}

namespace {
constexpr const char* kDownloadFailed = "Download Failed! \nPlease check your internet connection.";
constexpr const char* kConnectionPoor = "Your internet connection is poor, do you want to continue downloading?";
// The watch starts after 0.2 s and settles for 1 s before its timer runs, so the 15, 20 and 30 s
// limits fall roughly 1.2 s later when counted from LoadMusicPack.
constexpr float kWatchDelay = 0.2f;
constexpr float kWatchSettle = 1.0f;
constexpr float kNoProgressSeconds = 15.0f;
constexpr float kAskSeconds = 20.0f;
constexpr float kGiveUpSeconds = 30.0f;
// A batch this long is the whole catalogue, whose completion ends the forced download.
constexpr size_t kWholeCatalogue = 200;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The manager, when it is ready to take requests.
vn::AssetBundleManager* ReadyManager() {
  ZefaGameManager* zefa = ZefaGameManager::InstanceOrNull();
  return zefa && zefa->IsInit ? zefa->GetABM() : nullptr;
}

// Puts an arrived pack into the cache. False when it came back empty: such a pack does not count.
bool StorePack(const std::shared_ptr<vn::AssetBundleManager::Bundle>& bundle, int32_t id, const std::string& name) {
  if (!bundle) {
    vn::Log::Warning("Music pack '" + vn::QuoteForLog(name) + "' came back empty");
    return false;
  }
  std::string error;
  const auto& clips = bundle->LoadAllAudioClips(&error);
  if (clips.empty()) {
    vn::Log::Warning("Music pack '" + vn::QuoteForLog(name) + "' has no playable tracks: " + vn::QuoteForLog(error, 400));
    return false;
  }
  if (MCache* cache = MCache::Instance())
    cache->UpdateMusicLevel(id, clips);
  else
    vn::Log::Error("Music pack '" + vn::QuoteForLog(name) + "' arrived with no resource cache to keep it");
  // True even without a cache: the pack did arrive, so the batch can still finish.
  return true;
}

void BackToMainMenu() {
  if (auto& toMainMenu = LoadingController::Notices().toMainMenu)
    toMainMenu();
  else
    vn::Log::Warning("Loading: nothing wired to return to the main menu");
}

void ShowDownloadFailed() {
  if (auto& notify = LoadingController::Notices().notify)
    notify(kDownloadFailed, BackToMainMenu);
  else
    vn::Log::Warning(std::string("Loading: no popup wired for \"") + vn::QuoteForLog(kDownloadFailed) + "\"");
}

void AskToContinue() {
  // One answer returns to the main menu. The other does nothing, which leaves the download and its
  // watch running.
  if (auto& ask = LoadingController::Notices().ask)
    ask(kConnectionPoor, BackToMainMenu, [] {});
  else
    vn::Log::Warning(std::string("Loading: no popup wired for \"") + kConnectionPoor + "\"");
}
}  // namespace

// One LoadMusicPack call. Arrivals are counted per batch, so packs of an earlier batch that arrive late never
// complete a newer one.
struct LoadingController::Batch {
  vn::Ref<LoadingController> screen;
  uint64_t serial = 0;
  size_t total = 0;
  size_t loaded = 0;
  std::function<void()> callBack;

  void CountOne() {
    // Equality makes completion fire once. With three packs, one of them cached, the count starts
    // at 1 and the second arrival makes it 3. A pack that fails to store is not counted, so the
    // batch stays short and the watch reports it.
    if (++loaded == total) Complete();
  }
  void Complete() {
    LoadingController* owner = screen.Get();
    // An older batch must not mark the newer one as done, yet its own callBack still runs.
    if (owner && owner->currentBatch_ == serial) owner->isMusicPackDownDone = true;
    if (callBack) vn::Dispatch(owner, "LoadMusicPack callBack", callBack);
    vn::Preferences& prefs = vn::Preferences::Instance();
    // A batch of 200 or more clears the forced-download preference; one of 199 leaves it set.
    if (total >= kWholeCatalogue && prefs.GetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 0) == 1)
      prefs.SetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 0);
  }
};

void LoadingController::UpdatePercent(int current) {
  if (vn::ui::Text* text = txtPercentPro.Get()) text->text = std::to_string(current) + "%";
}

void LoadingController::LoadMusicPack(const std::vector<std::string>& musicPackName, const std::vector<int32_t>& ids,
                                      std::function<void()> loading, std::function<void()> callBack) {
  // Names and ids are paired by index, so unequal lengths are refused before the running batch is
  // touched.
  if (musicPackName.size() != ids.size()) {
    vn::Log::Error("LoadMusicPack: " + std::to_string(musicPackName.size()) + " pack names but " +
                   std::to_string(ids.size()) + " music ids; nothing loaded");
    return;
  }
  auto batch = std::make_shared<Batch>();
  batch->screen = this;
  batch->serial = ++currentBatch_;
  batch->total = musicPackName.size();
  batch->callBack = std::move(callBack);
  percent = 0;
  UpdatePercent(0);
  // Cleared before the loop, because a batch of cached packs completes inside this very call and
  // sets it to true.
  isMusicPackDownDone = false;
  if (loading) loading();
  // Below zero, so that a first report of 0 still counts as progress and is drawn.
  cachPercent = -1;
  Tweens().DelayedCall(kWatchDelay, [self = vn::Ref<LoadingController>(this), serial = batch->serial] {
    if (LoadingController* screen = self.Get()) screen->StartWatch(serial);
  }, true).SetTag(this);

  MCache* cache = MCache::Instance();
  for (size_t i = 0; i < musicPackName.size(); ++i) {
    const int32_t id = ids[i];
    if (cache && cache->IsMusicLevelLoaded(id)) {
      // When all packs are cached, the last of these calls completes the batch, and callBack is
      // dispatched before LoadMusicPack returns.
      batch->CountOne();
      continue;
    }
    vn::AssetBundleManager* abm = ReadyManager();
    if (!abm) continue;  // not requested: the stall watch reports the batch
    std::string name = Lower(musicPackName[i]);
    vn::Log::Info("GetBundle" + vn::QuoteForLog(name));
    vn::Ref<LoadingController> self(this);
    abm->GetBundle(
        name, true,
        [self, serial = batch->serial](float progress) {
          if (LoadingController* screen = self.Get()) screen->OnBatchProgress(serial, progress);
        },
        // The pack is kept even when this screen is gone: a later level needs it all the same.
        [batch, id, name](std::shared_ptr<vn::AssetBundleManager::Bundle> bundle) {
          if (StorePack(bundle, id, name)) batch->CountOne();
        });
  }
  if (batch->total == 0) batch->Complete();  // nothing to load is loaded
}

void LoadingController::OnBatchProgress(uint64_t batch, float progress) {
  // Late reports of an older batch are dropped. So is NaN, which std::clamp would let through.
  if (batch != currentBatch_ || !std::isfinite(progress)) return;
  percent = std::clamp(progress, 0.0f, 1.0f) * 100.0f;
  // The packs report separately, so the best value is shown and the number never runs backwards
  // within a batch: after 0.42 from one pack, 0.10 from another leaves 42% on screen.
  if (percent > cachPercent) {
    cachPercent = percent;
    UpdatePercent(static_cast<int>(cachPercent));
  }
}

// callBack runs at once for a cached pack, otherwise after the pack is stored. It does not run
// when the manager is not ready or the pack comes back empty.
void LoadingController::LoadMusic(const std::string& musicPackName, int32_t id, std::function<void()> actionLoading,
                                  std::function<void()> callBack) {
  MCache* cache = MCache::Instance();
  if (cache && cache->IsMusicLevelLoaded(id)) {
    if (callBack) callBack();
    return;
  }
  vn::AssetBundleManager* abm = ReadyManager();
  if (!abm) return;
  if (actionLoading) actionLoading();
  std::string name = Lower(musicPackName);
  vn::Ref<LoadingController> self(this);
  abm->GetBundle(
      name, true,
      [self](float progress) {
        if (LoadingController* screen = self.Get(); screen && std::isfinite(progress))
          screen->UpdatePercent(static_cast<int>(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
      },
      [id, name, callBack = std::move(callBack)](std::shared_ptr<vn::AssetBundleManager::Bundle> bundle) {
        if (StorePack(bundle, id, name) && callBack) callBack();
      });
}

void LoadingController::StartWatch(uint64_t batch) {
  if (batch != currentBatch_) return;  // a newer batch has its own watch coming
  // A batch that is already complete has nothing to watch (its screen is usually hidden again by then).
  if (isMusicPackDownDone) return;
  // Ends the watch of an earlier batch, so two of them never raise popups for the same screen.
  StopCoroutine(watch_);
  watch_ = StartCoroutine(WaitingInternet());
}

vn::Routine LoadingController::WaitingInternet() {
  co_await vn::WaitForSeconds(kWatchSettle);
  isPopupContinueShow = false;
  float timer = 0;
  while (!isMusicPackDownDone) {
    // Counts the whole wait, and progress does not reset it. A batch stuck at 40% brings the
    // question after 20 s and the failure notice after 30 s.
    timer += Time().deltaTime;
    // Judged by the best progress of the batch: a pack that has just started reports 0 while others move.
    if (timer > kNoProgressSeconds && cachPercent <= 0) {
      ShowDownloadFailed();
      co_return;
    }
    if (timer > kAskSeconds && !isPopupContinueShow) {
      isPopupContinueShow = true;
      AskToContinue();
    } else if (timer > kGiveUpSeconds) {
      // Ends the watch, not the requests: packs that arrive later are still cached and counted.
      ShowDownloadFailed();
      co_return;
    }
    co_await vn::NextFrame();
  }
}
