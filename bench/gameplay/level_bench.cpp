// Level play: one step of a board of 24 live beats in each movement mode, and whole minutes of play headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/sound_controller.h"
#include "config/m_cache_data.h"
#include "flow/game_controller.h"
#include "config/hint_skill_data.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/engine/game_systems.h"
#include "platform/physics/physics_2d.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "levels/game_level_data.h"
#include "levels/level_solver.h"

namespace {

/// The 24 concentric circles of bench_24, all released by the first tap. A second turn is held back, so the
/// level never fills and cannot end: every frame timed on it is a frame of play.
struct Board {
  vn::GameSystems systems;  // silent
  vn::Scene& scene = systems.scene();
  vn::FrameLoop& loop = systems.loop();
  vn::Physics2D& physics = *systems.physics();
  vn::ResourceStore store{VORNELLE_FIXTURES_DIR};
  MCacheData registry;
  std::shared_ptr<vn::GameObject> levelTemplate;
  GameController* game = nullptr;
  LevelController* level = nullptr;

  explicit Board(EGameMode mode, const char* file = "bench_24", bool releaseAll = true) {
    vn::Log::SetConsoleLevel(vn::LogLevel::Error);
    LevelTemplateFile::LoadBeatTemplates(store, "beats", registry);
    levelTemplate = LevelTemplateFile::Load(std::string(VORNELLE_FIXTURES_DIR) + "/levels/" + std::string(file) + ".json", &store, registry).level;
    if (!levelTemplate) throw std::runtime_error(std::string(file) + " does not load");
    vn::GameObject* root = scene.CreateObject("Game");
    game = root->AddComponent<GameController>();
    game->resources = &registry;
    root->AddComponent<SoundController>()->resources = &registry;
    game->gameMode = mode;
    game->SetCurrentGameStage(EGameStage::PLAYING);
    level = game->BuildLevelObject(*levelTemplate->GetComponent<LevelController>(),
                                   registry.GetBallTemplate(game->CurrentIdBall()));
    loop.Advance(1.0 / 60);
    if (!releaseAll) return;
    game->TouchInScreenToSpawnNextBall();
    loop.RunFor(1.0);  // past the worms' set-up and the first rests
  }
  ~Board() {
    scene.Clear();  // before the beat templates the level was built from
  }
  bool Playing() const { return game->CurrentGameStage() == EGameStage::PLAYING; }
};

const char* ModeName(int64_t mode) { return mode == 0 ? "NORMAL" : mode == 1 ? "WORM_V1" : "WORM_V2"; }

// A benchmark of play whose level ended while the clock ran would report frames after the result.
void RequirePlaying(benchmark::State& state, const Board& board) {
  if (!board.Playing()) state.SkipWithError("the level ended inside the timed span");
}

// Movement of the fixed step and the trigger pass over 24 beats.
void BM_LevelFixedStep(benchmark::State& state) {
  Board board(static_cast<EGameMode>(state.range(0)));
  const float dt = board.loop.time().fixedDeltaTime;
  for (auto _ : state) {
    board.scene.RunFixedUpdate();
    board.physics.Step(dt);
  }
  RequirePlaying(state, board);
  state.counters["beats"] = static_cast<double>(board.level->ballsActive.size());
  state.SetLabel(ModeName(state.range(0)));
}
BENCHMARK(BM_LevelFixedStep)->Arg(0)->Arg(1)->Arg(2);

// A whole frame lasting one fixed step: steps, updates, tweens (the stepped modes move here), cursors.
void BM_LevelFrameOfOneStep(benchmark::State& state) {
  Board board(static_cast<EGameMode>(state.range(0)));
  const double dt = board.loop.time().fixedDeltaTime;
  for (auto _ : state) board.loop.Advance(dt);
  RequirePlaying(state, board);
  state.SetLabel(ModeName(state.range(0)));
}
BENCHMARK(BM_LevelFrameOfOneStep)->Arg(0)->Arg(1)->Arg(2);

// The packaged level with the most beats, held as the game holds it after start-up: its template, the beat
// templates, its music row (silent tracks: nothing is heard headless) and the taps of its stored hint pauses.
struct PackagedLevel {
  vn::ResourceStore store{VORNELLE_DATA_DIR "/Resources"};
  MCacheData registry;
  std::shared_ptr<vn::GameObject> levelTemplate;
  std::vector<double> taps;
  int id = 0;
  int beats = 0;

  PackagedLevel() {
    vn::Log::SetConsoleLevel(vn::LogLevel::Error);
    levels::GameLevelData data;
    std::string error;
    if (!data.Load(VORNELLE_DATA_DIR, &error)) throw std::runtime_error(error);
    MusicLevelsData busiest;
    for (const auto& [level, row] : data.musicRows) {
      MusicLevelsData parsed;
      parsed.ConverToTurns(row.turns);
      int count = 0;
      for (const auto& turn : parsed.turns) count += static_cast<int>(turn.size());
      if (count > beats && data.levelFiles.count(level) && data.hintRows.count(level)) {
        beats = count;
        id = level;
        busiest = parsed;
        busiest.id = level;
        busiest.idMusic = row.idMusic;
      }
    }
    MCacheData scratch;  // the packaged files carry no song of their own; the music row is filed below
    levelTemplate = LevelTemplateFile::Load(data.levelFiles.at(id), &store, scratch).level;
    if (!levelTemplate) throw std::runtime_error("level " + std::to_string(id) + " does not load");
    HintSkillData hint;
    hint.ConverToTurns(data.hintRows.at(id));
    std::vector<float> pauses;
    for (const auto& turn : hint.turns) pauses.push_back(turn.at(0));
    taps = levels::LevelSolver::TapsFromPauses(pauses);
    MCacheData& resources = registry;
    LevelTemplateFile::LoadBeatTemplates(store, levels::GameLevelData::BeatsFolder(), registry);
    const levels::SongCatalog::Song* song = data.songs.Find(busiest.idMusic);
    MusicData silent;
    silent.id = busiest.idMusic;
    silent.audios.assign(static_cast<size_t>(song ? song->tracks : 0),
                         std::make_shared<vn::AudioClip>("silence", std::vector<float>(2, 0.0f)));
    resources.musicsData[silent.id] = std::move(silent);
    resources.musicLevelsData[id] = std::move(busiest);
  }
};

// A whole minute of that level as the game plays it without a display, from building it out of its template
// to tearing it down: its turns released at the stored hint pauses, then its beats going round behind the
// result until 60 s (they keep moving after a win). 1/60 s frames; reported as a multiple of real time.
// The packaged levels are made and proven for NORMAL movement, the mode the game plays them in; the
// stepped modes are measured on their own boards below.
void BM_LevelMinuteHeadless(benchmark::State& state) {
  PackagedLevel packaged;
  double simulated = 0, wall = 0;
  std::string outcome;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      vn::GameSystems systems;  // silent; its end tears the scene down
      vn::FrameLoop& loop = systems.loop();
      vn::GameObject* root = systems.scene().CreateObject("Game");
      auto* game = root->AddComponent<GameController>();
      game->resources = &packaged.registry;
      root->AddComponent<SoundController>()->resources = &packaged.registry;
      game->gameMode = EGameMode::NORMAL;
      game->SetCurrentGameStage(EGameStage::PLAYING);
      game->BuildLevelObject(*packaged.levelTemplate->GetComponent<LevelController>(),
                             packaged.registry.GetBallTemplate(game->CurrentIdBall()));
      size_t next = 0;
      double resultAt = -1;
      while (loop.time().time < 60.0 - 1e-9) {
        if (next < packaged.taps.size() && loop.time().time >= packaged.taps[next] - 1e-9) {
          game->TouchInScreenToSpawnNextBall();
          ++next;
        }
        loop.Advance(1.0 / 60);
        if (resultAt < 0 && game->CurrentGameStage() == EGameStage::END_GAME) resultAt = loop.time().time;
      }
      char text[64];
      const char* result = game->EEndGame() == EEndGameStage::WIN ? "WIN" : "LOSE";
      if (resultAt < 0)
        std::snprintf(text, sizeof text, "no result");
      else
        std::snprintf(text, sizeof text, "%s at %.1f s", result, resultAt);
      outcome = text;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += 60.0;
  }
  state.counters["x_realtime"] = simulated / wall;
  state.SetLabel("NORMAL, level " + std::to_string(packaged.id) + " (" + std::to_string(packaged.beats) +
                 " beats): " + outcome);
}
BENCHMARK(BM_LevelMinuteHeadless)->Unit(benchmark::kMillisecond);

// The 24-beat board kept going for a minute: far more beats than any level has at once, all of them moving
// from the first second; the board is built before the clock starts.
void BM_LevelMinuteOf24Beats(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    Board board(static_cast<EGameMode>(state.range(0)));
    auto start = std::chrono::steady_clock::now();
    board.loop.RunFor(59.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    wall += seconds;
    simulated += 59.0;
    RequirePlaying(state, board);
  }
  state.counters["x_realtime"] = simulated / wall;
  state.SetLabel(ModeName(state.range(0)));
}
BENCHMARK(BM_LevelMinuteOf24Beats)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// A small board per movement mode (three beats, released at 0.5, 1.7 and 2.9 s) played as autoplay plays it,
// in 1/60 s frames up to its result; the board is read from its files and prepared before the clock starts.
void BM_LevelHeadlessSmallToResult(benchmark::State& state) {
  static const char* const files[] = {"mode_normal", "mode_worm_v1", "mode_worm_v2"};
  double simulated = 0, wall = 0, resultAfter = -1;
  for (auto _ : state) {
    Board board(static_cast<EGameMode>(state.range(0)), files[state.range(0)], false);
    const double from = board.loop.time().time;
    auto start = std::chrono::steady_clock::now();
    for (double tap : {0.5, 1.7, 2.9}) {
      board.loop.RunFor(tap - board.loop.time().time);
      board.game->TouchInScreenToSpawnNextBall();
    }
    while (board.Playing() && board.loop.time().time < 60.0) board.loop.Advance(1.0 / 60);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    wall += seconds;
    resultAfter = board.loop.time().time - from;
    simulated += resultAfter;
    if (board.Playing()) state.SkipWithError("no result within 60 s");
  }
  state.counters["x_realtime"] = simulated / wall;
  char label[64];
  std::snprintf(label, sizeof label, "%s, result after %.2f s", files[state.range(0)], resultAfter);
  state.SetLabel(label);
}
BENCHMARK(BM_LevelHeadlessSmallToResult)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
