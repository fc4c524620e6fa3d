#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/sound_controller.h"
#include "config/m_cache_data.h"
#include "flow/game_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/preferences.h"
#include "platform/time/frame_loop.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace vntest {

/// A game-like setup for level play on the virtual clock: every engine system (audio silent), the game and
/// sound controllers, a shaking camera, beat templates from tests/fixtures/beats and levels from
/// tests/fixtures/levels. Preferences live in a temporary folder of the test's own.
class LevelFixture : public EngineTest {
 protected:
  LevelFixture() : EngineTest(nullptr, vn::GameSystems::EParts::ALL) {}

  TempFolder prefsFolder;
  std::unique_ptr<vn::ResourceStore> store;
  MCacheData registry;  ///< what level play looks up: the fixture beats and the levels' songs
  GameController* game = nullptr;
  SoundController* sound = nullptr;
  CameraController* camera = nullptr;
  std::shared_ptr<vn::GameObject> levelTemplate;
  LevelController* level = nullptr;

  void SetUp() override {
    ASSERT_FALSE(prefsFolder.Path().empty()) << "no temporary folder for the preferences";
    vn::Preferences::Instance().Open(prefsFolder / "prefs.json");
    store = std::make_unique<vn::ResourceStore>(VORNELLE_FIXTURES_DIR);
    LevelTemplateFile::LoadBeatTemplates(*store, "beats", registry);

    vn::GameObject* root = scene.CreateObject("Game");
    game = root->AddComponent<GameController>();
    game->resources = &registry;
    sound = root->AddComponent<SoundController>();
    sound->resources = &registry;
    vn::GameObject* cam = scene.CreateObject("Camera");
    cam->transform.SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<CameraController>();
    Frame();  // starts run: the camera remembers its place
  }

  void TearDown() override {
    scene.Clear();
    store.reset();
  }

  /// Builds a fixture level under the game controller as a battle start does; the stage becomes PLAYING.
  /// `edit` may change the template before it is copied.
  LevelController* StartLevel(const std::string& name, EGameMode mode = EGameMode::NORMAL, int skin = 1,
                              const std::function<void(LevelController&)>& edit = {}) {
    LevelTemplateFile::Loaded loaded =
        LevelTemplateFile::Load(std::string(VORNELLE_FIXTURES_DIR) + "/levels/" + name + ".json", store.get(), registry);
    EXPECT_TRUE(loaded.level) << loaded.error;
    if (!loaded.level) return nullptr;
    levelTemplate = loaded.level;
    LevelController* original = levelTemplate->GetComponent<LevelController>();  // the loader checked it is there
    if (edit) edit(*original);
    game->gameMode = mode;
    game->SetCurrentIdBall(skin);
    game->SetCurrentGameStage(EGameStage::PLAYING);
    level = game->BuildLevelObject(*original, registry.GetBallTemplate(game->CurrentIdBall()));
    EXPECT_TRUE(level);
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
