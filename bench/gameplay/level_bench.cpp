// Level play: one step of a board of 24 live beats in each movement mode, and a whole minute of play headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "gameplay/game_resources.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/physics/physics_2d.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"

namespace {

/// The 24 concentric circles of bench_24, all released by the first tap.
struct Board {
  vn::Scene scene;
  vn::FrameLoop loop{scene};
  vn::TweenEngine tweens{loop};
  vn::Physics2D physics{loop};
  vn::AudioSystem audio{loop, nullptr};
  vn::ResourceStore store{VORNELLE_FIXTURES_DIR};
  std::shared_ptr<vn::GameObject> levelTemplate;
  GameController* game = nullptr;
  LevelController* level = nullptr;

  explicit Board(EGameMode mode, const char* file = "bench_24", bool releaseAll = true) {
    vn::Log::SetConsoleLevel(vn::LogLevel::Error);
    GameResources::Instance().Clear();
    LevelTemplateFile::LoadBeatTemplates(store, "beats");
    levelTemplate = LevelTemplateFile::Load(std::string(VORNELLE_FIXTURES_DIR) + "/levels/" + std::string(file) + ".json", &store).level;
    vn::GameObject* root = scene.CreateObject("Game");
    game = root->AddComponent<GameController>();
    root->AddComponent<SoundController>();
    game->gameMode = mode;
    game->SetCurrentGameStage(EGameStage::PLAYING);
    level = vn::Instantiate(*levelTemplate)->GetComponent<LevelController>();
    game->SetObjLevel(level);
    level->OnCustomStart(GameResources::Instance().GetBallTemplate(1));
    loop.Advance(1.0 / 60);
    if (!releaseAll) return;
    game->TouchInScreenToSpawnNextBall();
    loop.RunFor(1.0);  // past the worms' set-up and the first rests
  }
  ~Board() {
    while (!scene.roots().empty()) scene.DestroyImmediate(scene.roots().front().get());
    GameResources::Instance().Clear();
  }
};

// Movement of the fixed step and the trigger pass over 24 beats.
void BM_LevelFixedStep(benchmark::State& state) {
  Board board(static_cast<EGameMode>(state.range(0)));
  const float dt = board.loop.time().fixedDeltaTime;
  for (auto _ : state) {
    board.scene.RunFixedUpdate();
    board.physics.Step(dt);
  }
  state.counters["beats"] = static_cast<double>(board.level->ballsActive.size());
  state.SetLabel(state.range(0) == 0 ? "NORMAL" : state.range(0) == 1 ? "WORM_V1" : "WORM_V2");
}
BENCHMARK(BM_LevelFixedStep)->Arg(0)->Arg(1)->Arg(2);

// A whole frame lasting one fixed step: steps, updates, tweens (the stepped modes move here), cursors.
void BM_LevelFrameOfOneStep(benchmark::State& state) {
  Board board(static_cast<EGameMode>(state.range(0)));
  const double dt = board.loop.time().fixedDeltaTime;
  for (auto _ : state) board.loop.Advance(dt);
  state.SetLabel(state.range(0) == 0 ? "NORMAL" : state.range(0) == 1 ? "WORM_V1" : "WORM_V2");
}
BENCHMARK(BM_LevelFrameOfOneStep)->Arg(0)->Arg(1)->Arg(2);

// 60 s of a 24-beat level in 1/60 s frames, from preparing it to the end; reported as a multiple of real time.
void BM_LevelMinuteHeadless(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Board board(static_cast<EGameMode>(state.range(0)));
    board.loop.RunFor(59.0);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += 60.0;
  }
  state.counters["x_realtime"] = simulated / wall;
  state.SetLabel(state.range(0) == 0 ? "NORMAL" : state.range(0) == 1 ? "WORM_V1" : "WORM_V2");
}
BENCHMARK(BM_LevelMinuteHeadless)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 60 s of a small board (three beats, released at 0.5, 1.7 and 2.9 s) as autoplay runs it.
void BM_LevelMinuteHeadlessSmall(benchmark::State& state) {
  static const char* const files[] = {"mode_normal", "mode_worm_v1", "mode_worm_v2"};
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Board board(static_cast<EGameMode>(state.range(0)), files[state.range(0)], false);
    for (double tap : {0.5, 1.7, 2.9}) {
      board.loop.RunFor(tap - board.loop.time().time);
      board.game->TouchInScreenToSpawnNextBall();
    }
    board.loop.RunFor(60.0 - board.loop.time().time);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += 60.0;
  }
  state.counters["x_realtime"] = simulated / wall;
  state.SetLabel(files[state.range(0)]);
}
BENCHMARK(BM_LevelMinuteHeadlessSmall)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
