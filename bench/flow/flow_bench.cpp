// The game's flow: start-up into the main menu, a battle start of the busiest level, the whole campaign.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/config_variables.h"
#include "flow/game_controller.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/process_memory.h"

namespace {

// The level with the most beats among the packaged ones.
constexpr int kBusiestLevel = 150;


void StartOrThrow(app::FlowDriver& driver) {
  std::string error;
  if (!driver.StartGame(30, &error)) throw std::runtime_error(error);
}

// From an empty process state to the main menu shown. The start-up's own waits (the cache's 0.18 s, the
// 2 s percent and the second after it) pass in simulated time; what is timed is the work of every frame.
void BM_StartupToMainMenu(benchmark::State& state) {
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  for (auto _ : state) {
    app::PlayerFolder player;  // every start a first start
    vn::HeadlessBackend headless;
    vn::GameHost host(headless);
    app::FlowDriver driver(host);
    StartOrThrow(driver);
    benchmark::DoNotOptimize(driver.Game());
  }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// GotoBattleGame of the busiest level up to its first frame of play (the 0.2 s build delay runs in
// simulated frames, as above).
void BM_GotoBattleGameToFirstFrame(benchmark::State& state) {
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  app::PlayerFolder player;  // every start a first start
  vn::HeadlessBackend headless;
  vn::GameHost host(headless);
  app::FlowDriver driver(host);
  StartOrThrow(driver);
  driver.Run(3);  // the start-up's request for every song is served before the timing starts
  GameController* game = driver.Game();
  for (auto _ : state) {
    game->SetCurrentIDLevel(kBusiestLevel);
    game->GotoBattleGame();
    while (!game->ObjLevel() || game->ObjLevel()->gameObject()->IsDestroying()) host.Step(1.0 / 60.0, false);
    host.Step(1.0 / 60.0, false);
    state.PauseTiming();
    game->ShowUIMainMenu();
    host.Step(1.0 / 60.0, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GotoBattleGameToFirstFrame)->Unit(benchmark::kMillisecond);

// Levels 1..200 through the flow from their stored hint pauses, on to each next level by the win popup.
void BM_CampaignHeadless(benchmark::State& state) {
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  vn::ProcessMemory::ReturnLargeBlocksWhenFreed();  // as the game's main() does
  int wins = 0;
  double firstResident = 0, lastResident = 0, peakResident = 0;
  for (auto _ : state) {
    app::PlayerFolder player;  // every start a first start
    vn::HeadlessBackend headless;
    vn::GameHost host(headless);
    app::FlowDriver driver(host);
    StartOrThrow(driver);
    app::FlowDriver::LevelResult result = driver.PlayLevel(1);
    wins = 0;
    while (result.ended && result.result == EEndGameStage::WIN) {
      ++wins;
      // Resident size after each level: the largest, and the last against the first (memory stays flat).
      const double resident = static_cast<double>(vn::ProcessMemory::ResidentBytes()) / (1 << 20);
      if (wins == 1) firstResident = resident;
      peakResident = std::max(peakResident, resident);
      lastResident = resident;
      if (result.level >= ConfigVariables::MAX_LEVEL) break;
      result = driver.PlayNextLevel();
    }
  }
  state.counters["wins"] = wins;
  state.counters["resident_MB_first_level"] = firstResident;
  state.counters["resident_MB_last_level"] = lastResident;
  state.counters["resident_MB_peak_level"] = peakResident;
}
BENCHMARK(BM_CampaignHeadless)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
