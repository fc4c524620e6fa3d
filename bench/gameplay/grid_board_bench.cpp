// The grid board of tools/perf/make_grid_board.py: N auto beats, each on a path of its own (circles,
// squares, every 8th an open line), laid out as the Godot 3.2 anchor scene. One 1/60 s frame per
// iteration; the cost per beat should stay flat in N. Instruction counts: tools/perf/beat_cost.sh.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "config/m_cache_data.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/core/log.h"
#include "platform/engine/game_systems.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace {

void BM_GridBoardFrame(benchmark::State& state) {
  const int beats = static_cast<int>(state.range(0));
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  vn::ResourceStore store{VORNELLE_FIXTURES_DIR};
  MCacheData registry;
  LevelTemplateFile::LoadBeatTemplates(store, "beats", registry);
  const std::string file = std::string(VORNELLE_FIXTURES_DIR) + "/levels/grid_" + std::to_string(beats) + ".json";
  std::shared_ptr<vn::GameObject> levelTemplate = LevelTemplateFile::Load(file, &store, registry).level;
  if (!levelTemplate) throw std::runtime_error(file + " does not load");
  {
    vn::GameSystems systems;  // silent
    vn::GameObject* root = systems.scene().CreateObject("Game");
    auto* game = root->AddComponent<GameController>();
    game->resources = &registry;
    root->AddComponent<SoundController>()->resources = &registry;
    game->gameMode = EGameMode::NORMAL;
    game->SetCurrentGameStage(EGameStage::PLAYING);
    game->BuildLevelObject(*levelTemplate->GetComponent<LevelController>(),
                           registry.GetBallTemplate(game->CurrentIdBall()));
    systems.loop().RunFor(2.0);  // warm-up, as the anchor's first 120 frames
    for (auto _ : state) systems.loop().Advance(1.0 / 60);
    if (game->CurrentGameStage() != EGameStage::PLAYING) state.SkipWithError("the board ended");
    state.counters["beats"] = beats;
    state.counters["per_beat_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * beats, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
    systems.scene().Clear();  // before the beat templates the level was built from
  }
}
BENCHMARK(BM_GridBoardFrame)->Arg(24)->Arg(96)->Arg(384)->Unit(benchmark::kMicrosecond);

}  // namespace
