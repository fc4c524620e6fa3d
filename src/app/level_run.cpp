/*
 * Chains packaged levels into a continuous run inside the host's frame loop. Start builds the
 * first level and adds one hook, which calls Watch after every frame. Watch plays the stored taps,
 * counts the result, waits, and then builds the next level through the same Build. The host must
 * stay alive until Stop, because both the player and the hook are removed from its loop there.
 */
#include "app/level_run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/level_player.h"
#include "config/config_variables.h"
#include "config/av_config_manager.h"
#include "config/list_music_config.h"
#include "config/m_cache.h"
#include "platform/resources/music_pack.h"
#include "platform/backend/game_host.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"

namespace app {

namespace {
// The result stays on screen this long before the next level is built.
constexpr double kPauseAfterResult = 1.5;
// Until the loading screen exists, a level whose song is a music pack reads it from the local pack folder
// (a file:// asset-bundle address), checked like any download.
void LoadLocalPackFor(int levelId) {
  MCache* cache = MCache::Instance();
  if (!cache || !AvConfigManager::S_ListMusicConfig) return;
  auto level = cache->MusicLevelsData().find(levelId);
  if (level == cache->MusicLevelsData().end() || cache->IsMusicLevelLoaded(level->second.idMusic)) return;
  auto row = AvConfigManager::S_ListMusicConfig->GetItem(level->second.idMusic);
  const std::string& base = ConfigVariables::LINK_ASSET_BUNDLE();
  if (!row || base.rfind("file://", 0) != 0) return;
  std::string name = row->NAME;
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string path = base.substr(7) + ConfigVariables::VERSION_ASSET_BUNDLE + "AssetBundles/" + name;
  std::string error;
  auto pack = vn::MusicPack::LoadFile(path, &error);
  auto clips = pack ? pack->LoadClips(&error) : std::vector<std::shared_ptr<vn::AudioClip>>{};
  if (clips.empty()) {
    vn::Log::Warning("Music pack " + name + " not loaded: " + error);
    return;
  }
  // Replaces the tones LevelPlayer put in for a song that was not loaded. If the pack fails, the
  // level plays on with those tones.
  cache->UpdateMusicLevel(level->second.idMusic, std::move(clips));
}

}  // namespace

LevelRun::LevelRun(int firstLevel) : level_(firstLevel) {}

LevelRun::~LevelRun() { Stop(); }

// The player goes first, while the loop is still there, because its destructor removes its own
// hooks from it. A second call does nothing, so the destructor can call this after an explicit
// Stop.
void LevelRun::Stop() {
  player_.reset();
  if (host_ && hook_) host_->loop().RemoveHook(hook_);
  hook_ = 0;
  host_ = nullptr;
}

std::string LevelRun::LevelFile(int id) {
  return vn::Settings::DataPath() + "/Resources/Prefabs/Levels/Level_" + std::to_string(id) + ".json";
}

bool LevelRun::Start(vn::GameHost& host, std::string* error) {
  host_ = &host;
  if (!Build(error)) return false;
  // Added once, after the first build; later levels are built from inside this hook and reuse it.
  hook_ = host.loop().AddHook(vn::FrameLoop::Phase::AfterLateUpdate, [this] { Watch(); });
  return true;
}

// The old player is dropped before the scene is cleared so that its hooks no longer point at
// objects of the removed level.
bool LevelRun::Build(std::string* error) {
  // A fresh scene content per level: the cache reloads from the packaged resources, as at start-up.
  player_.reset();
  vn::Scene& scene = host_->scene();
  scene.Clear();
  LevelPlayer::Options options;
  options.levelFile = LevelFile(level_);
  options.useCache = true;
  if (!std::filesystem::exists(options.levelFile)) {
    *error = "no packaged level " + std::to_string(level_) + " (" + options.levelFile + ")";
    return false;
  }
  player_ = std::make_unique<LevelPlayer>();
  if (!player_->Build(scene, host_->loop(), options, error)) return false;
  LoadLocalPackFor(level_);
  player_->ListenForTaps(host_->loop(), host_->input());
  // Watch reads a negative value as "no result yet", so each level must start with it.
  endedAt_ = -1;
  preparedAt_ = host_->loop().time().time;
  autoTaps_.clear();
  nextAutoTap_ = 0;
  if (autoPlay_ && MCache::Instance()) {
    // A hint row holds, per turn, the pause since the previous tap (the first since the level was prepared).
    auto& hints = MCache::Instance()->HintsSkillData();
    auto row = hints.find(level_);
    // Pauses of 0.5 and 1.25 become taps at 0.5 and 1.75. A turn without entries adds no tap.
    double at = 0;
    if (row != hints.end())
      for (const auto& turn : row->second.turns)
        if (!turn.empty()) autoTaps_.push_back(at += turn.front());
  }
  vn::Log::Info("Level " + std::to_string(level_) + ": tap, click or press Enter to release each turn");
  return true;
}

void LevelRun::Watch() {
  if (!player_) return;
  // At most one tap per frame. The 1e-9 keeps a summed frame time that lands a hair below the
  // target from delaying the tap by a frame.
  if (nextAutoTap_ < autoTaps_.size() && host_->loop().time().time - preparedAt_ + 1e-9 >= autoTaps_[nextAutoTap_]) {
    ++nextAutoTap_;
    player_->Tap();
  }
  if (!player_->Ended()) return;
  // Unscaled time, so the pause after the result does not depend on the game's time scale.
  double now = host_->loop().time().unscaledTime;
  // The first frame with a result counts the win or loss once and starts the pause.
  if (endedAt_ < 0) {
    endedAt_ = now;
    bool win = player_->Result() == EEndGameStage::WIN;
    (win ? won_ : lost_) += 1;
    return;
  }
  if (now - endedAt_ < kPauseAfterResult) return;
  vn::Log::Info("Level " + std::to_string(level_) + ": " + player_->Summary());
  bool win = player_->Result() == EEndGameStage::WIN;
  // A win on the last level wraps round to level 1; a loss leaves the number unchanged.
  if (win) level_ = level_ >= ConfigVariables::MAX_LEVEL ? 1 : level_ + 1;
  std::string error;
  // This runs inside a loop hook, so Build removes and adds hooks while the loop is calling them,
  // and FrameLoop has to allow that.
  if (!Build(&error)) {
    vn::Log::Error("Level " + std::to_string(level_) + " cannot start: " + error);
    level_ = 1;
    if (!Build(&error)) vn::Log::Error("Level 1 cannot start either: " + error);
  }
}

std::string LevelRun::Summary() const {
  char line[160];
  // The joined string is a temporary, but it lives until the snprintf statement ends, so its
  // c_str() stays valid for the call.
  std::snprintf(line, sizeof line, "level %d, %d won, %d lost%s", level_, won_, lost_,
                player_ ? (", now " + player_->Summary()).c_str() : "");
  return line;
}

}  // namespace app
