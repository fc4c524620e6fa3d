// Saving the profile: what a pause or a quit costs the frame it happens in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <string>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/m_cache.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "player/user_data.h"
#include "player/user_profile_manager.h"

#include "../../tests/player/full_profile_record.h"

namespace {

// SaveData of a player far into the game (every level won, every skin and achievement owned) into the
// profile file: the record is built from the player state, written to a temporary file, flushed to disk
// with fsync and renamed over the file; the signed-in player's record is also handed to the realtime database
// (the embedded one, which writes its own file on its writer thread). The folder is a temporary one on the system's temp disk. Goal
// under 2 ms (median).
void BM_SaveDataFullRecord(benchmark::State& state) {
  vn::Log::SetConsoleLevel(vn::LogLevel::Error);
  app::PlayerFolder player;
  vn::HeadlessBackend headless;
  vn::GameHost host(headless);
  app::FlowDriver driver(host);
  std::string error;
  if (!driver.StartGame(30, &error)) throw std::runtime_error(error);
  UserProfileManager* profiles = UserProfileManager::Instance();
  MCache* cache = MCache::Instance();
  if (!profiles || !cache) throw std::runtime_error("the game has no profile manager");
  UserData& data = cache->userData;
  vntest::FillFullRecord(data);
  data.SetStarNumber(200);
  for (auto _ : state) {
    profiles->SaveData();
    // A save happens once per pause: the cloud copy's own write (the embedded database's writer thread)
    // finishes before the next one instead of competing with it for the disk.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.Step(1.0 / 60.0, false);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(profiles->userProfileLocal.ToJson().size() + 1);
}
BENCHMARK(BM_SaveDataFullRecord)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
