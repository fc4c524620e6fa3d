#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_resources.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_2d.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/preferences.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"
#include "support/engine_fixture.h"

namespace vntest {

/// A game-like setup for level play on the virtual clock: tweens, physics, silent audio, the game and sound
/// controllers, a shaking camera, beat templates from tests/fixtures/beats and levels from tests/fixtures/levels.
/// Preferences live in a temporary file.
class LevelFixture : public EngineTest {
 protected:
  std::unique_ptr<vn::TweenEngine> tweens;
  std::unique_ptr<vn::Physics2D> physics;
  std::unique_ptr<vn::AudioSystem> audio;
  std::unique_ptr<vn::ResourceStore> store;
  std::string prefsFile;
  GameController* game = nullptr;
  SoundController* sound = nullptr;
  CameraController* camera = nullptr;
  std::shared_ptr<vn::GameObject> levelTemplate;
  LevelController* level = nullptr;

  void SetUp() override {
    prefsFile = (std::filesystem::temp_directory_path() /
                 ("vornelle_level_prefs_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json"))
                    .string();
    std::remove(prefsFile.c_str());
    vn::Preferences::Instance().Open(prefsFile);
    tweens = std::make_unique<vn::TweenEngine>(loop);
    physics = std::make_unique<vn::Physics2D>(loop);
    audio = std::make_unique<vn::AudioSystem>(loop, nullptr);
    store = std::make_unique<vn::ResourceStore>(VORNELLE_FIXTURES_DIR);
    GameResources::Instance().Clear();
    LevelTemplateFile::LoadBeatTemplates(*store, "beats");

    vn::GameObject* root = scene.CreateObject("Game");
    game = root->AddComponent<GameController>();
    sound = root->AddComponent<SoundController>();
    vn::GameObject* cam = scene.CreateObject("Camera");
    cam->transform.localPosition = {0, 0, -10};
    camera = cam->AddComponent<CameraController>();
    Frame();  // starts run: the camera remembers its place
  }

  void TearDown() override {
    while (!scene.roots().empty()) scene.DestroyImmediate(scene.roots().front().get());
    GameResources::Instance().Clear();
    audio.reset();
    physics.reset();
    tweens.reset();
    store.reset();
    std::remove(prefsFile.c_str());
  }

  /// Instantiates a fixture level and prepares it as a battle start does; the stage becomes PLAYING.
  /// `edit` may change the template before it is instantiated.
  LevelController* StartLevel(const std::string& name, EGameMode mode = EGameMode::NORMAL, int skin = 1,
                              const std::function<void(LevelController&)>& edit = {}) {
    LevelTemplateFile::Loaded loaded =
        LevelTemplateFile::Load(std::string(VORNELLE_FIXTURES_DIR) + "/levels/" + name + ".json", store.get());
    EXPECT_TRUE(loaded.level) << loaded.error;
    if (!loaded.level) return nullptr;
    levelTemplate = loaded.level;
    if (edit) edit(*levelTemplate->GetComponent<LevelController>());
    game->gameMode = mode;
    game->SetCurrentIdBall(skin);
    game->SetCurrentGameStage(EGameStage::PLAYING);
    vn::GameObject* go = vn::Instantiate(*levelTemplate);
    level = go->GetComponent<LevelController>();
    game->SetObjLevel(level);
    level->OnCustomStart(GameResources::Instance().GetBallTemplate(game->CurrentIdBall()));
    return level;
  }

  void Tap() { game->TouchInScreenToSpawnNextBall(); }
  /// Frames of exactly one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Frame(loop.time().fixedDeltaTime);
  }
  double Now() const { return loop.time().time; }
  /// Runs 1/60 s frames until the stage is END_GAME or `seconds` pass; returns the time it ended, or -1.
  double RunUntilEnd(double seconds) {
    double end = Now() + seconds;
    while (Now() < end - 1e-9) {
      Frame();
      if (game->CurrentGameStage() == EGameStage::END_GAME) return Now();
    }
    return -1;
  }
};

}  // namespace vntest
