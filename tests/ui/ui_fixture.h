#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "flow/game_controller.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween_engine.h"
#include "support/engine_fixture.h"

namespace vntest {

/// A scene with tweens, its own input and a game controller, for the screens; preferences in a file of
/// their own.
class UiTest : public EngineTest {
 protected:
  std::unique_ptr<vn::TweenEngine> tweens;
  vn::Input& input = systems.input();
  GameController* controller = nullptr;
  std::string prefsFile;

  void SetUp() override {
    prefsFile = (std::filesystem::temp_directory_path() /
                 ("vornelle_ui_prefs_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json"))
                    .string();
    std::remove(prefsFile.c_str());
    vn::Preferences::Instance().Open(prefsFile);
    tweens = std::make_unique<vn::TweenEngine>(loop);
    controller = scene.CreateObject("GameController")->AddComponent<GameController>();
  }
  void TearDown() override {
    for (const auto& root : scene.roots()) scene.Destroy(root.get());
    scene.FlushDestroyed();
    tweens.reset();
    std::remove(prefsFile.c_str());
  }
  /// An inactive object, so that components added to it wait for their Awake.
  vn::GameObject* Inactive(const std::string& name, vn::GameObject* parent = nullptr) {
    vn::GameObject* go = scene.CreateObject(name, parent);
    go->SetActive(false);
    return go;
  }
};

}  // namespace vntest
