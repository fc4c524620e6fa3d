#include "app/level_run.h"

#include <cstdio>
#include <filesystem>

#include "app/level_player.h"
#include "config/config_variables.h"
#include "platform/backend/game_host.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"

namespace app {

namespace {
// The result stays on screen this long before the next level is built.
constexpr double kPauseAfterResult = 1.5;
}  // namespace

LevelRun::LevelRun(int firstLevel) : level_(firstLevel) {}

LevelRun::~LevelRun() { Stop(); }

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
  hook_ = host.loop().AddHook(vn::FrameLoop::Phase::AfterLateUpdate, [this] { Watch(); });
  return true;
}

bool LevelRun::Build(std::string* error) {
  // A fresh scene content per level: the cache reloads from the packaged resources, as at start-up.
  player_.reset();
  vn::Scene& scene = host_->scene();
  while (!scene.roots().empty()) scene.DestroyImmediate(scene.roots().back().get());
  LevelPlayer::Options options;
  options.levelFile = LevelFile(level_);
  options.useCache = true;
  if (!std::filesystem::exists(options.levelFile)) {
    *error = "no packaged level " + std::to_string(level_) + " (" + options.levelFile + ")";
    return false;
  }
  player_ = std::make_unique<LevelPlayer>();
  if (!player_->Build(scene, host_->loop(), options, error)) return false;
  player_->ListenForTaps(host_->loop(), host_->input());
  endedAt_ = -1;
  vn::Log::Info("Level " + std::to_string(level_) + ": tap, click or press Enter to release each turn");
  return true;
}

void LevelRun::Watch() {
  if (!player_ || !player_->Ended()) return;
  double now = host_->loop().time().unscaledTime;
  if (endedAt_ < 0) {
    endedAt_ = now;
    bool win = player_->Result() == EEndGameStage::WIN;
    (win ? won_ : lost_) += 1;
    vn::Log::Info("Level " + std::to_string(level_) + ": " + player_->Summary());
    return;
  }
  if (now - endedAt_ < kPauseAfterResult) return;
  bool win = player_->Result() == EEndGameStage::WIN;
  if (win) level_ = level_ >= ConfigVariables::MAX_LEVEL ? 1 : level_ + 1;
  std::string error;
  if (!Build(&error)) {
    vn::Log::Error("Level " + std::to_string(level_) + " cannot start: " + error);
    level_ = 1;
    if (!Build(&error)) vn::Log::Error("Level 1 cannot start either: " + error);
  }
}

std::string LevelRun::Summary() const {
  char line[160];
  std::snprintf(line, sizeof line, "level %d, %d won, %d lost%s", level_, won_, lost_,
                player_ ? (", now " + player_->Summary()).c_str() : "");
  return line;
}

}  // namespace app
